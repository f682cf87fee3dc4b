// What the authoring views use of the player and its clips: placing characters from outside
// scripts, finding clips and ancestors, coordinates, hit lists, masks and host-driven drags.
#include <gtest/gtest.h>

#include "core/pixels/KVMemoryDIB.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

// A 100-twip square shape 5, a sprite 10 showing it exported as "box", and a root with a clip "a"
// at (200, 100) holding a clip "b" at (100, 100): b's square covers stage (300, 200)-(400, 300).
class PlayerAuthoringServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        movie.NewSquare(5, 100);
        KVRenderSpriteDef* box = movie.NewSprite(10, 1);
        TestMovie::Place(box, 0, 5, 1, "");
        movie.GetDictionary()->SetName(KVString(u"box"), 10);
        KVRenderSpriteDef* outer = movie.NewSprite(11, 1);
        TestMovie::Place(outer, 0, 10, 1, "b", 100, 100);
        TestMovie::Place(movie.root, 0, 11, 1, "a", 200, 100);
        host.Load(movie);
        host.Frames(1);
        root = host.player.GetLevelClip(0);
    }

    TestMovie movie{1};
    RecordingPlayer host;
    KVRenderActionMovieClip* root = nullptr;
};

TEST_F(PlayerAuthoringServicesTest, ClipsAreFoundByPathAndAncestorsByMember)
{
    KVRenderActionMovieClip* a = root->FindClipByPath(KVString(u"a"));
    KVRenderActionMovieClip* b = root->FindClipByPath(KVString(u"a.b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(root->FindClipByPath(KVString(u"a.missing")), nullptr);
    EXPECT_EQ(root->FindClipByPath(KVString(u"a..b")), nullptr);
    EXPECT_TRUE(b->IsDescendantOf(a));
    EXPECT_TRUE(b->IsDescendantOf(b));
    EXPECT_FALSE(a->IsDescendantOf(b));

    root->SetMember(KVString(u"KVActor"), KVRenderActionObject(true));
    a->SetMember(KVString(u"KVActor"), KVRenderActionObject(true));
    EXPECT_EQ(b->FindAncestorWithMember(KVString(u"KVActor"), true, false), a);
    EXPECT_EQ(b->FindAncestorWithMember(KVString(u"KVActor"), true, true), root);
    EXPECT_EQ(a->FindAncestorWithMember(KVString(u"KVActor"), false, false), root);
    EXPECT_EQ(b->FindAncestorWithMember(KVString(u"KVNone"), true, false), nullptr);
}

TEST_F(PlayerAuthoringServicesTest, CoordinatesAndPropertySettersFollowTheParentChain)
{
    KVRenderActionMovieClip* b = root->FindClipByPath(KVString(u"a.b"));
    ASSERT_NE(b, nullptr);
    KVPoint point(10, 20);
    EXPECT_EQ(b->LocalToGlobal(point), KVPoint(310, 220));
    b->GlobalToLocal(point);
    EXPECT_EQ(point, KVPoint(10, 20));
    EXPECT_EQ(b->GetWorldBounds(), KVRect(300, 200, 400, 300));
    // The view shows 800 x 600 twips in 40 x 30 pixels.
    EXPECT_EQ(host.player.StageRectToWindow(b->GetWorldBounds()), KVRect(15, 10, 20, 15));

    b->SetX(10);    // pixels: 200 twips in a
    b->SetAlpha(150);
    KVRenderActionObject alpha;
    ASSERT_TRUE(b->GetPropertyByIndex(6, alpha));
    EXPECT_EQ(alpha.ToNumber(8), 100);
    EXPECT_EQ(b->GetWorldBounds(), KVRect(400, 200, 500, 300));
}

TEST_F(PlayerAuthoringServicesTest, CharactersAreAttachedFromOutsideScripts)
{
    KVRenderActionDisplayObject* byName = root->AttachCharacterByName(KVString(u"box"), 5);
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->HasDisplayFlag(KVRenderActionDisplayObject::kCreatedByScript));
    EXPECT_EQ(root->AttachCharacterByName(KVString(u"box"), 0), nullptr);
    EXPECT_EQ(root->AttachCharacterByName(KVString(u"nothing"), 6), nullptr);
    // A shape replaces what stood at the depth; an unknown id places nothing.
    KVRenderActionDisplayObject* shape = root->AttachCharacterById(5, 5);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(root->GetChildren().FindDepth(5), shape);
    EXPECT_TRUE(byName->IsRemoved());
    EXPECT_EQ(root->AttachCharacterById(99, 7), nullptr);

    // Through the script method, which also names the clip.
    KVRenderActionMovieClip* attached =
        KVRenderActionMovieClip::CallAttachMovie(*root, KVString(u"box"), KVString(u"c"), 8, nullptr);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(root->FindClipByPath(KVString(u"c")), attached);
    EXPECT_EQ(KVRenderActionMovieClip::CallAttachMovie(*root, KVString(u"nothing"), KVString(u"d"), 9, nullptr),
              nullptr);
}

TEST_F(PlayerAuthoringServicesTest, HitListsHostDragsAndMasks)
{
    KVRenderActionMovieClip* a = root->FindClipByPath(KVString(u"a"));
    KVRenderActionMovieClip* b = root->FindClipByPath(KVString(u"a.b"));
    std::vector<KVRenderActionDisplayObject*> hits;
    // Window pixel (17, 12) is stage (340, 240): the square, b, a and the root, topmost first.
    ASSERT_EQ(host.player.HitTestObject(17, 12, hits), 4);
    EXPECT_EQ(hits[1], b);
    EXPECT_EQ(hits[2], a);
    EXPECT_EQ(hits[3], root);
    EXPECT_EQ(host.player.HitTestObject(2, 2, hits), 0);

    // Dragged by the host from (17, 12) to (19, 12): two pixels, 40 twips to the right.
    host.player.StartDrag(b, 17, 12, KVRect());
    EXPECT_EQ(host.player.GetDragTarget(), b);
    const KVRect drawn = host.player.DragTo(19, 12);
    EXPECT_NE(drawn.left, kKVRectUnset);
    EXPECT_EQ(b->GetWorldBounds(), KVRect(340, 200, 440, 300));
    b->StopDrag();
    EXPECT_EQ(host.player.GetDragTarget(), nullptr);

    // A mask at depth 2 with clip depth 6 masks the objects at depths 3 to 5 only.
    KVRenderDisplayList& list = root->GetChildren();
    KVRenderActionDisplayObject* mask = root->AttachCharacterById(5, 2);
    for (int32_t depth : {3, 4, 5, 6})
        root->AttachCharacterById(5, depth);
    KVRenderPlaceObject clipping = mask->GetPlacement();
    clipping.m_flags |= KVRenderPlaceObject::kHasClipDepth;
    clipping.m_clipDepth = KVRenderActionDisplayObject::ToPlacementDepth(6);
    mask->ApplyPlacement(clipping, nullptr);
    for (int32_t depth : {3, 4, 5})
        EXPECT_EQ(list.FindDepth(depth)->GetMask(), mask) << depth;
    EXPECT_EQ(list.FindDepth(6)->GetMask(), nullptr);
    EXPECT_EQ(mask->GetMask(), nullptr);
}

TEST_F(PlayerAuthoringServicesTest, OverlayDrawsAboveTheLevelsAndRootsFollowTheMovie)
{
    KVRenderActionMovieClip* b = root->FindClipByPath(KVString(u"a.b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetRoot(), root);
    EXPECT_EQ(b->GetDefinition(5), movie.GetDictionary()->Lookup(5));
    EXPECT_EQ(b->GetDefinition(77), nullptr);

    // A blue square of the host's at the stage origin, drawn over a red level square there.
    TestMovie extra(1);
    extra.NewSquare(6, 200, 0x0000FFFF);
    root->AttachCharacterById(5, 1)->SetMember(KVString(u"_xscale"), KVRenderActionObject(200.0));
    KVRenderPlaceObject placement(6, 1, KVRenderMatrix());
    KVRef<KVRenderActionDisplayObject> overlay = host.player.GetRuntime().Create<KVRenderActionDisplayObject>(
        &host.player, nullptr, &placement, extra.GetDictionary());
    overlay->SetDefinition(extra.GetDictionary()->Lookup(6));
    auto pixelAt = [&](int32_t x, int32_t y) {
        host.player.RedrawAll();
        const KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
        const uint8_t* p = output.GetPixelPtr32((output.GetHeight() - 1 - y) << 16, x << 16);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> red{0, 0, 255}, blue{255, 0, 0};
    EXPECT_EQ(pixelAt(2, 2), red);
    host.player.SetOverlayObject(overlay.get());
    EXPECT_EQ(pixelAt(2, 2), blue);
    // Not on any level: hit tests look through it.
    EXPECT_NE(host.player.HitTest(40, 40), overlay.get());
    host.player.SetOverlayObject(nullptr);
    EXPECT_EQ(pixelAt(2, 2), red);
}

// The highlight darkens the clip's area; a player that suppresses highlights draws it as it is.
TEST_F(PlayerAuthoringServicesTest, HighlightsShowUnlessThePlayerSuppressesThem)
{
    KVRenderActionMovieClip* a = root->FindClipByPath(KVString(u"a"));
    ASSERT_NE(a, nullptr);
    auto pixelAt = [&](int32_t x, int32_t y) {
        host.player.RedrawAll();
        const KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
        const uint8_t* p = output.GetPixelPtr32((output.GetHeight() - 1 - y) << 16, x << 16);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> red{0, 0, 255}, white{255, 255, 255};
    host.player.SetBackgroundColor(0xFFFFFFFF, true);
    ASSERT_EQ(pixelAt(17, 12), red);
    a->DrawHighlight();
    const std::vector<int> darkened = pixelAt(17, 12);
    EXPECT_EQ(darkened[0], 0);
    EXPECT_LT(darkened[2], 255);
    EXPECT_EQ(pixelAt(2, 2), white); // outside the clip
    host.player.SetFlag(KVRenderer::kSuppressHighlights, true);
    EXPECT_EQ(pixelAt(17, 12), red);
    host.player.SetFlag(KVRenderer::kSuppressHighlights, false);
    EXPECT_EQ(pixelAt(17, 12), darkened);
}

} // namespace
} // namespace kvtest
