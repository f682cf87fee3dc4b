// The media prefix of the variation shown: while the stage marks where media can be dropped, a
// container's clip named with the prefix gets no placeholder, drawn or picked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"
#include "player/shape/KVRenderShapeDef.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tools/as2c/As2MovieWriter.h"
#include "tests/support/PlaceholderShapes.h"

namespace kvtest {
namespace {

void Place(KVRenderSpriteDef* sprite, int32_t id, int32_t depth, const char16_t* name, int32_t x, int32_t y)
{
    auto* place = new KVRenderPlaceObject(id, depth, KVRenderMatrix(0x10000, 0, 0, 0x10000, x, y));
    place->EnableUndo();
    place->m_flags |= KVRenderPlaceObject::kHasName;
    place->m_instanceName = name;
    place->UpdateUnnamedFlag();
    sprite->GetFrame(0)->AddTag(place);
}

class MediaPrefixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(kvtest::LoadProgramPlaceholderShapes(), 2);

        std::string error;
        theme = kvtools::As2BuildMovie(kvtools::As2CompiledScript(), kvtools::As2MovieOptions(), error);
        ASSERT_TRUE(theme) << error;
        // A card whose holder is a media container with a picture clip "Photo1" in it.
        const int32_t squareId = theme->GetMaxId() + 1;
        auto* square = new KVRenderShapeDef(squareId, KVRect(0, 0, 400, 400), theme.get());
        square->EnableUndo();
        square->BeginFill(0xCC3333FF);
        square->MoveTo(KVPoint(0, 0));
        square->LineTo(KVPoint(400, 0));
        square->LineTo(KVPoint(400, 400));
        square->LineTo(KVPoint(0, 400));
        square->LineTo(KVPoint(0, 0));
        square->RefreshStyleState();
        theme->SetAt(squareId, square);
        auto* picture = new KVRenderSpriteDef(squareId + 1, 1, theme.get());
        picture->EnableUndo();
        theme->SetAt(picture->GetCharacterId(), picture);
        Place(picture, squareId, 1, u"square", 0, 0);
        auto* holder = new KVRenderSpriteDef(squareId + 2, 1, theme.get());
        holder->EnableUndo();
        holder->SetContentContainer(true);
        theme->SetAt(holder->GetCharacterId(), holder);
        Place(holder, picture->GetCharacterId(), 1, u"Photo1", 1000, 1000);
        auto* card = new KVRenderSpriteDef(squareId + 3, 1, theme.get());
        card->EnableUndo();
        theme->SetAt(card->GetCharacterId(), card);
        Place(card, holder->GetCharacterId(), 1, u"mHolder", 0, 0);
        card->SetExportName(u"Card");
        theme->SetName(KVString(u"Card"), card->GetCharacterId());

        player.SetViewRect(KVRect(0, 0, 550, 400));
        ASSERT_NE(player.LoadThemeMovie(theme.get(), 20 << 8), nullptr);
        ASSERT_NE(player.AttachMovie(KVString(u"Card"), KVString(u"card"), 1), nullptr);
        player.Tick(1100, false);
        KVRenderActionMovieClip* clip = player.GetPresentationClip();
        for (const char16_t* name : {u"card", u"mHolder"}) {
            KVRenderActionDisplayObject* child = clip ? clip->FindChildByName(KVString(name)) : nullptr;
            clip = child ? child->AsMovieClip() : nullptr;
        }
        photo = clip ? clip->FindChildByName(KVString(u"Photo1")) : nullptr;
        ASSERT_NE(photo, nullptr);
        player.SetFlag(KVRenderer::kPlaceholderPass, true);
    }

    void TearDown() override { KVRenderer::ReleasePlaceholderShapes(); }

    // Whether a window point near the photo's registration point picks it through its placeholder.
    bool PicksPhoto()
    {
        const KVRenderMatrix world = photo->GetWorldMatrix();
        const KVRect at = player.StageRectToWindow(KVRect(world.tx, world.ty, world.tx + 20, world.ty + 20));
        for (int32_t dy = -8; dy <= 8; dy += 2)
            for (int32_t dx = -8; dx <= 8; dx += 2) {
                KVRect bounds;
                if (player.HitTestWithBounds(at.left + dx, at.top + dy, bounds) == photo)
                    return true;
            }
        return false;
    }

    std::vector<uint32_t> Drawn()
    {
        player.RedrawAll();
        const KVMemoryDIB& output = player.GetRasterizer().GetOutput();
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < output.GetHeight(); y += 2)
            for (int32_t x = 0; x < output.GetWidth(); x += 2)
                pixels.push_back(*reinterpret_cast<const uint32_t*>(output.GetPixelPtr32(y << 16, x << 16)));
        return pixels;
    }

    KVRef<KVRenderDictionary> theme;
    KVPresentationRenderer player{1000};
    KVRenderActionDisplayObject* photo = nullptr;
};

TEST_F(MediaPrefixTest, AContainerNamedWithThePrefixShowsNoPlaceholder)
{
    player.SetMediaPrefix(KVString());
    const std::vector<uint32_t> shown = Drawn();
    const struct {
        const char16_t* prefix;
        bool placeholder;
    } cases[] = {{u"", true}, {u"Photo", false}, {u"Photo1", false}, {u"Video", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(KVString(c.prefix).ToUtf8());
        player.SetMediaPrefix(KVString(c.prefix));
        EXPECT_EQ(PicksPhoto(), c.placeholder);
        EXPECT_EQ(Drawn() == shown, c.placeholder);
    }
}

} // namespace
} // namespace kvtest
