// Buttons on the stage: pointer events through the player change a button's state, run its
// condition actions and its script handlers, and the state shows in what is drawn.
#include <gtest/gtest.h>

#include "core/pixels/KVMemoryDIB.h"
#include "script/button/KVRenderActionButton.h"
#include "tests/engine/player/ButtonTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00C000FF, kBlue = 0x0000FFFF;

// A button "btn" at (20, 10) px: red when up, green when over, blue when down; its hit area is
// the 8-pixel square of the up state. Its release condition traces, and the frame script gives
// it handlers for every transition.
void BuildButtonMovie(TestMovie& movie)
{
    movie.NewSquare(1, 160, kRed);
    movie.NewSquare(2, 160, kGreen);
    movie.NewSquare(4, 160, kBlue);
    KVRenderButtonDef* button = NewButtonDef(movie, 3);
    AddButtonRecord(*button, KVRenderButtonRecord::kUp | KVRenderButtonRecord::kHitTest, 1, 1);
    AddButtonRecord(*button, KVRenderButtonRecord::kOver, 2, 1);
    AddButtonRecord(*button, KVRenderButtonRecord::kDown, 4, 1);
    AddTracedCondition(*button, KVRenderButtonDef::kReleaseCondition, "release action");
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);

    ActionAssembler script;
    for (const char* handler : {"onRollOver", "onRollOut", "onPress", "onRelease", "onDragOut", "onDragOver",
                                "onReleaseOutside"}) {
        AddTracedHandler(script, "btn", handler, handler);
    }
    // btn.getDepth() comes from Button.prototype.
    script.Push({Int(0), Str("btn")}).Op("GetVariable").Push({Str("getDepth")}).Op("CallMethod").Op("Trace");
    TestMovie::Script(movie.root, 0, script);
}

KVRenderActionButton* FindButton(KVRenderer& player)
{
    KVRenderActionMovieClip* root = player.GetLevelClip(0);
    return root ? dynamic_cast<KVRenderActionButton*>(root->GetChildren().FindDepth(
                      KVRenderActionDisplayObject::FromPlacementDepth(1)))
                : nullptr;
}

TEST(PlayerButtonTest, PointerTransitionsChangeTheStateAndRunActionsThenHandlers)
{
    TestMovie movie(1);
    BuildButtonMovie(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"-16383"});
    KVRenderer& player = host.player;
    KVRenderActionButton* button = FindButton(player);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetState(), KVRenderActionButton::kStateUp);

    struct Step {
        int32_t x, y;
        int kind; // 3 move, 4 down, 5 up
        int state;
        Lines traces;
    };
    const Step steps[] = {
        {24, 14, 3, KVRenderActionButton::kStateOver, {"onRollOver"}},
        {24, 14, 4, KVRenderActionButton::kStateDown, {"onPress"}},
        {2, 2, 3, KVRenderActionButton::kStateOver, {"onDragOut"}},
        {25, 15, 3, KVRenderActionButton::kStateDown, {"onDragOver"}},
        {25, 15, 5, KVRenderActionButton::kStateOver, {"release action", "onRelease"}},
        {2, 2, 3, KVRenderActionButton::kStateUp, {"onRollOut"}},
        // A press or release away from the last move: the pointer arrives or leaves with the
        // button already changed.
        {24, 14, 4, KVRenderActionButton::kStateDown, {"onDragOver", "onPress"}},
        {2, 2, 5, KVRenderActionButton::kStateUp, {"onRollOut", "onReleaseOutside"}},
        {3, 3, 3, KVRenderActionButton::kStateUp, {}},
    };
    for (const Step& step : steps) {
        player.MouseEvent(step.x, step.y, step.kind);
        EXPECT_EQ(button->GetState(), step.state) << step.x << "," << step.y << " kind " << step.kind;
        EXPECT_EQ(host.Take(), step.traces) << step.x << "," << step.y << " kind " << step.kind;
    }
}

TEST(PlayerButtonTest, TheDrawnStateFollowsThePointer)
{
    TestMovie movie(1);
    BuildButtonMovie(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderer& player = host.player;
    // The pixel at (24, 14), as B, G, R.
    auto pixel = [&] {
        player.RedrawAll();
        const KVMemoryDIB& output = player.GetRasterizer().GetOutput();
        // Rows are stored bottom up.
        const uint8_t* p = output.GetPixelPtr32((output.GetHeight() - 1 - 14) << 16, 24 << 16);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(), (std::vector<int>{0, 0, 255}));
    player.MouseEvent(24, 14, 3);
    EXPECT_EQ(pixel(), (std::vector<int>{0, 192, 0}));
    player.MouseEvent(24, 14, 4);
    EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 0}));
}

TEST(PlayerButtonTest, TheHandCursorShowsOverAButtonUnlessTurnedOff)
{
    TestMovie movie(1);
    BuildButtonMovie(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_FALSE(host.player.MouseEvent(2, 2, 3));
    EXPECT_TRUE(host.player.MouseEvent(24, 14, 3));
    FindButton(host.player)->SetMember(KVString(u"useHandCursor"), KVRenderActionObject(false));
    EXPECT_FALSE(host.player.MouseEvent(25, 14, 3));
}

// The pointer comes over the button's square and presses there.
void PressOverTheButton(KVRenderer& player)
{
    player.MouseEvent(24, 14, 3);
    player.MouseEvent(24, 14, 4);
}

TEST(PlayerButtonTest, ADisabledButtonIgnoresThePointer)
{
    TestMovie movie(1);
    BuildButtonMovie(movie);
    ActionAssembler disable;
    disable.Push({Str("btn")}).Op("GetVariable").Push({Str("enabled"), Bool(false)}).Op("SetMember");
    TestMovie::Script(movie.root, 0, disable);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.Take();
    PressOverTheButton(host.player);
    host.player.MouseEvent(24, 14, 5);
    EXPECT_TRUE(host.Take().empty());
    EXPECT_EQ(FindButton(host.player)->GetState(), KVRenderActionButton::kStateUp);
}

// Disabled while pressed: the release neither changes the drawn state nor runs actions or handlers.
TEST(PlayerButtonTest, AButtonDisabledWhilePressedRunsNothingMore)
{
    TestMovie movie(1);
    BuildButtonMovie(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.Take();
    PressOverTheButton(host.player);
    EXPECT_EQ(host.Take(), (Lines{"onRollOver", "onPress"}));
    KVRenderActionButton* button = FindButton(host.player);
    button->SetMember(KVString(u"enabled"), KVRenderActionObject(int32_t{0}));
    host.player.MouseEvent(24, 14, 5);
    host.player.MouseEvent(2, 2, 3);
    EXPECT_TRUE(host.Take().empty());
    EXPECT_EQ(button->GetState(), KVRenderActionButton::kStateDown);
}

} // namespace
} // namespace kvtest
