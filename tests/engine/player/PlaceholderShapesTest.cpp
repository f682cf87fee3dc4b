// The built-in placeholder movies: present in the program's resources, and the player takes the
// first shape of each as its placeholder.
#include <gtest/gtest.h>

#include <span>

#include "core/util/KVModule.h"
#include "player/core/KVRenderer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "resources/OstrandWalkResources.h"
#include "tools/placeholders/PlaceholderMovie.h"

namespace {

class ProgramResources {
public:
    ProgramResources() : m_saved(GetInstanceHandle()) { SetInstanceHandle(&OstrandWalkResources()); }
    ~ProgramResources() { SetInstanceHandle(m_saved); }
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

private:
    KVInstanceHandle m_saved;
};

struct ReleaseAfter {
    ~ReleaseAfter() { KVRenderer::ReleasePlaceholderShapes(); }
};

TEST(PlaceholderShapes, BuiltInMoviesLoadAsTheTwoPlaceholders)
{
    ProgramResources resources;
    ReleaseAfter release;
    const uint32_t ids[2] = {376, 535};
    for (int which = 0; which < 2; ++which) {
        const KVInstanceHandle module = FindResourceHandle(ids[which], u"_______");
        ASSERT_NE(module, nullptr) << ids[which];
        const std::span<const uint8_t> bytes = LoadResourceData(module, u"_______", ids[which]);
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(KVRenderer::LoadPlaceholderShape(bytes.data(), bytes.size(), which), 1);
        auto* shape = dynamic_cast<KVRenderShapeDef*>(KVRenderer::GetPlaceholderShape(which));
        ASSERT_NE(shape, nullptr);
        shape->ParseTagData();
        EXPECT_FALSE(shape->GetEdges().IsEmpty());
        // Both are drawn centred on the clip's registration point.
        KVRect bounds;
        shape->GetBounds(bounds);
        EXPECT_EQ(bounds.left, -bounds.right);
        EXPECT_EQ(bounds.top, -bounds.bottom);
        EXPECT_GE(bounds.right - bounds.left, kvtools::kPlaceholderSide);
    }
    // The two are different drawings.
    EXPECT_NE(dynamic_cast<KVRenderShapeDef*>(KVRenderer::GetPlaceholderShape(0))->GetEdges().GetSize(),
              dynamic_cast<KVRenderShapeDef*>(KVRenderer::GetPlaceholderShape(1))->GetEdges().GetSize());
}

TEST(PlaceholderShapes, BrokenOrEmptyMovieLeavesThePlaceholderUnset)
{
    ReleaseAfter release;
    const uint8_t garbage[] = {'X', 'Y', 'Z', 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(KVRenderer::LoadPlaceholderShape(garbage, sizeof garbage, 0), 0);
    EXPECT_EQ(KVRenderer::GetPlaceholderShape(0), nullptr);
    EXPECT_EQ(KVRenderer::LoadPlaceholderShape(nullptr, 0, 1), 0);
    EXPECT_EQ(KVRenderer::LoadPlaceholderShape(garbage, sizeof garbage, 2), 0);
    EXPECT_EQ(KVRenderer::GetPlaceholderShape(2), nullptr);
}

} // namespace
