// The authoring views' layers on top of a movie: content placeholders (drawn and picked) and the
// highlight of a clip.
#include <gtest/gtest.h>


#include "core/pixels/KVMemoryDIB.h"
#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/support/PlaceholderShapes.h"

namespace kvtest {
namespace {

// A holder clip at the origin whose sprite is a content container, with a red 100-twip square
// clip "content" at (300, 300) inside it: pixel (15, 15) of the 40 x 30 view.
class PlayerContentPlaceholderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(kvtest::LoadProgramPlaceholderShapes(), 2);

        movie.NewSquare(5, 100);
        KVRenderSpriteDef* content = movie.NewSprite(21, 1);
        TestMovie::Place(content, 0, 5, 1, "");
        KVRenderSpriteDef* holder = movie.NewSprite(20, 1);
        holder->SetContentContainer(true);
        TestMovie::Place(holder, 0, 21, 1, "content", 300, 300);
        TestMovie::Place(movie.root, 0, 20, 1, "holder");
        host.Load(movie);
        host.player.SetBackgroundColor(0xFFFFFFFF, true);
        host.Frames(1);
    }

    void TearDown() override { KVRenderer::ReleasePlaceholderShapes(); }

    KVRenderActionMovieClip* Clip(const char16_t* path)
    {
        KVRenderActionMovieClip* clip = host.player.GetLevelClip(0);
        KVString rest(path);
        while (clip && !rest.IsEmpty()) {
            const int dot = rest.Find(u'.');
            const KVString name = dot < 0 ? rest : rest.Left(dot);
            rest = dot < 0 ? KVString() : rest.Mid(dot + 1);
            KVRenderActionDisplayObject* child = clip->FindChildByName(name);
            clip = child ? child->AsMovieClip() : nullptr;
        }
        return clip;
    }

    // Blue, green, red of a pixel from the top left (the surface stores its rows bottom up).
    std::vector<int> Pixel(int32_t x, int32_t y)
    {
        host.player.RedrawAll();
        const KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
        const uint8_t* p = output.GetPixelPtr32((output.GetHeight() - 1 - y) << 16, x << 16);
        return {p[0], p[1], p[2]};
    }

    TestMovie movie{1};
    RecordingPlayer host;
};

const std::vector<int> kWhite{255, 255, 255};
const std::vector<int> kRed{0, 0, 255};

TEST_F(PlayerContentPlaceholderTest, PlaceholdersShowOnlyWhenTheViewAsksForThem)
{
    // Left of and below the registration point only the centred placeholder reaches.
    EXPECT_EQ(Pixel(12, 17), kWhite);
    EXPECT_EQ(Pixel(16, 16), kRed);
    host.player.SetFlag(KVRenderer::kPlaceholderPass, true);
    EXPECT_NE(Pixel(12, 17), kWhite);
    // A clip of another name prefix, or one outside any container, shows none.
    host.player.SetExcludedNamePrefix(KVString(u"cont"));
    EXPECT_EQ(Pixel(12, 17), kWhite);
    host.player.SetExcludedNamePrefix(KVString());
    // Sound mode shows only the placeholders of sound containers.
    host.player.SetFlag(KVRenderer::kPlaceholderSound, true);
    EXPECT_EQ(Pixel(12, 17), kWhite);
    Clip(u"holder")->SetMember(KVString(u"KVSoundContainer"), KVRenderActionObject(true));
    EXPECT_NE(Pixel(12, 17), kWhite);
}

TEST_F(PlayerContentPlaceholderTest, PickingFindsTheContentClipByItsPlaceholder)
{
    KVRenderer& player = host.player;
    KVRenderActionMovieClip* content = Clip(u"holder.content");
    ASSERT_NE(content, nullptr);
    // Off the placeholder's square nothing is picked; on it the content clip is, even hidden.
    KVRect bounds;
    EXPECT_EQ(player.HitTestWithBounds(2, 2, bounds), nullptr);
    EXPECT_EQ(bounds.left, kKVRectUnset);
    EXPECT_EQ(player.HitTestWithBounds(12, 17, bounds), content);
    EXPECT_EQ(bounds, KVRect(15, 15, 20, 20));
    content->SetMember(KVString(u"_visible"), KVRenderActionObject(false));
    EXPECT_EQ(player.HitTestWithBounds(12, 17, bounds), content);

    // Hit tests pick placeholders in sound mode, where only sound containers have one.
    player.SetFlag(KVRenderer::kPlaceholderSound, true);
    EXPECT_EQ(player.HitTest(240, 340), nullptr);
    Clip(u"holder")->SetMember(KVString(u"KVSoundContainer"), KVRenderActionObject(true));
    EXPECT_EQ(player.HitTest(240, 340), content);
    player.SetExcludedNamePrefix(KVString(u"content"));
    EXPECT_EQ(player.HitTest(240, 340), nullptr);
}

TEST_F(PlayerContentPlaceholderTest, HighlightDarkensTheClipUntilCleared)
{
    KVRenderActionMovieClip* content = Clip(u"holder.content");
    ASSERT_NE(content, nullptr);
    content->DrawHighlight();
    EXPECT_TRUE(host.player.IsDirty());
    // Black at a quarter opacity over red and nothing beyond the clip.
    const std::vector<int> darkened = Pixel(16, 16);
    EXPECT_EQ(darkened[0], 0);
    EXPECT_EQ(darkened[1], 0);
    EXPECT_NEAR(darkened[2], 255 * 191 / 255, 2);
    EXPECT_EQ(Pixel(22, 16), kWhite);
    content->ClearHighlight();
    EXPECT_EQ(Pixel(16, 16), kRed);
}

} // namespace
} // namespace kvtest
