// The player's clock and timelines driven by explicit times: frame order, event order, the action
// queue, backward gotos that rebuild children, intervals and the script limits.
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

TEST(PlayerTimelineTest, FramesAdvanceOncePerPeriodAndLoop)
{
    TestMovie movie(3);
    for (int frame = 0; frame < 3; ++frame)
        TestMovie::Trace(movie.root, frame, "f" + std::to_string(frame + 1));
    RecordingPlayer host;
    host.Load(movie);
    KVRenderer& player = host.player;
    EXPECT_EQ(player.GetTickInterval(), 10u); // 32000 / 3072

    player.Tick(0, false); // the first tick fires the frame timer
    player.Tick(40, false); // not due yet
    player.Tick(83, false);
    player.Tick(83 + 300, false); // late: one frame only, the ones in between are dropped
    player.Tick(415, false);      // due again at the next multiple of 83 after 383
    player.Tick(416, false);
    EXPECT_EQ(host.Take(), (Lines{"f1", "f2", "f3", "f1"}));
    player.Tick(500, false);
    EXPECT_EQ(host.Take(), Lines{"f2"});
}

TEST(PlayerTimelineTest, ChildEventsAndScriptsRunBeforeTheParentsAndQueueInOrder)
{
    TestMovie movie(2);
    KVRenderSpriteDef* child = movie.NewSprite(1, 2);
    TestMovie::Trace(child, 0, "child f1");
    TestMovie::Trace(child, 1, "child f2");
    TestMovie::Place(movie.root, 0, 1, 1, "kid");
    // Root frame 1 gives the child an onEnterFrame handler.
    ActionAssembler body;
    body.Trace(Str("kid enterFrame"));
    ActionAssembler setup;
    setup.Trace(Str("root f1"));
    setup.Push({Str("kid")}).Op("GetVariable").Push({Str("onEnterFrame")}).DefineFunction("", {}, body).Op("SetMember");
    TestMovie::Script(movie.root, 0, setup);
    TestMovie::Trace(movie.root, 1, "root f2");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(2);
    // The child was placed (its frame queued) before the root's own script of that frame; on the
    // next tick the newest clip steps first: its handler, then its frame, then the root's frame.
    EXPECT_EQ(host.Take(), (Lines{"child f1", "root f1", "kid enterFrame", "child f2", "root f2"}));
}

TEST(PlayerTimelineTest, GotoInsideAScriptRunsTheTargetFramesScriptInTheSamePass)
{
    TestMovie movie(4);
    ActionAssembler jump;
    jump.Trace(Str("f1"));
    jump.Push({Int(3), Int(1), Str("_root")}).Op("GetVariable").Push({Str("gotoAndStop")}).Op("CallMethod").Op("Pop");
    jump.Trace(Str("after goto"));
    TestMovie::Script(movie.root, 0, jump);
    TestMovie::Trace(movie.root, 1, "f2 (skipped)");
    TestMovie::Trace(movie.root, 2, "f3");
    TestMovie::Trace(movie.root, 3, "f4");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(3);
    // Frame 2 is passed over without its script; the clip stays stopped on frame 3.
    EXPECT_EQ(host.Take(), (Lines{"f1", "after goto", "f3"}));
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetCurrentFrame(), 2);
    EXPECT_TRUE(root->IsStopped());
}

TEST(PlayerTimelineTest, AGotoQueuesTheTargetFramesScriptBeforeTheClipsItPlaces)
{
    TestMovie movie(3);
    KVRenderSpriteDef* child = movie.NewSprite(1, 1);
    TestMovie::Trace(child, 0, "child f1");
    TestMovie::Place(movie.root, 1, 1, 1, "kid");
    TestMovie::Trace(movie.root, 1, "root f2");
    TestMovie::Remove(movie.root, 2, 1);
    ActionAssembler back;
    back.Push({Int(2), Int(1), Str("_root")}).Op("GetVariable").Push({Str("gotoAndStop")}).Op("CallMethod").Op("Pop");
    back.Trace(Str("after goto"));
    TestMovie::Script(movie.root, 2, back);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(3);
    // Played, the frame's tags run in order; reached by a goto, its script comes first.
    EXPECT_EQ(host.Take(), (Lines{"child f1", "root f2", "after goto", "root f2", "child f1"}));
}

TEST(PlayerTimelineTest, AGotoPastTheLastFrameShowsItWithoutItsScripts)
{
    TestMovie movie(1);
    KVRenderSpriteDef* child = movie.NewSprite(1, 3);
    ActionAssembler stop;
    stop.Op("Stop");
    TestMovie::Script(child, 0, stop);
    TestMovie::Trace(child, 2, "kid f3");
    TestMovie::Place(movie.root, 0, 1, 1, "kid");
    ActionAssembler jumps;
    auto gotoAndStop = [&](int32_t frame) {
        jumps.Push({Int(frame), Int(1), Str("kid")}).Op("GetVariable").Push({Str("gotoAndStop")}).Op("CallMethod").Op("Pop");
    };
    gotoAndStop(9);
    jumps.Push({Str("kid")}).Op("GetVariable").Push({Str("_currentframe")}).Op("GetMember").Op("Trace");
    gotoAndStop(1);
    gotoAndStop(3);
    TestMovie::Script(movie.root, 0, jumps);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    // Only the goto that names frame 3 runs its script.
    EXPECT_EQ(host.Take(), (Lines{"3", "kid f3"}));
}

TEST(PlayerTimelineTest, AMoveWithAnotherCharacterKeepsTheClipAtTheDepth)
{
    TestMovie movie(2);
    KVRenderSpriteDef* red = movie.NewSprite(1, 1);
    KVRenderSpriteDef* blue = movie.NewSprite(2, 1);
    TestMovie::Trace(red, 0, "red f1");
    TestMovie::Trace(blue, 0, "blue f1");
    TestMovie::Place(movie.root, 0, 1, 1, "r");
    KVRenderPlaceObject* move = TestMovie::Place(movie.root, 1, 2, 1, "", 600, 0);
    move->m_flags |= KVRenderPlaceObject::kMove;
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionDisplayObject* clip = root->GetChildren().FindDepth(1 - 16384);
    ASSERT_NE(clip, nullptr);
    host.Frames(1);
    // The clip stays itself, named as it was; the move's other fields apply.
    EXPECT_EQ(root->GetChildren().FindDepth(1 - 16384), clip);
    EXPECT_EQ(clip->GetName().ToUtf8(), "r");
    EXPECT_EQ(clip->GetMatrix().tx, 600);
    EXPECT_EQ(host.Take(), Lines{"red f1"});
}

TEST(PlayerTimelineTest, LoopingBackKeepsChildrenThatStayAndUnloadsThoseThatGo)
{
    TestMovie movie(3);
    KVRenderSpriteDef* stays = movie.NewSprite(1, 1);
    KVRenderSpriteDef* goes = movie.NewSprite(2, 1);
    (void)stays;
    (void)goes;
    TestMovie::Place(movie.root, 0, 1, 1, "keeper");
    TestMovie::Place(movie.root, 1, 2, 2, "visitor");
    // The first pass marks the keeper and gives the visitor an onUnload handler.
    ActionAssembler mark;
    mark.Push({Str("keeper")}).Op("GetVariable").Push({Str("mark"), Str("kept")}).Op("SetMember");
    TestMovie::Script(movie.root, 0, mark);
    ActionAssembler unload;
    unload.Trace(Str("visitor unloaded"));
    ActionAssembler arm;
    arm.Push({Str("visitor")}).Op("GetVariable").Push({Str("onUnload")}).DefineFunction("", {}, unload).Op("SetMember");
    TestMovie::Script(movie.root, 1, arm);
    ActionAssembler check;
    check.Push({Str("keeper")}).Op("GetVariable").Push({Str("mark")}).Op("GetMember").Op("Trace");
    TestMovie::Script(movie.root, 2, check);
    TestMovie::Trace(movie.root, 0, "root f1");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(3);
    EXPECT_EQ(host.Take(), (Lines{"root f1", "kept"}));
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionDisplayObject* keeper = root->GetChildren().FindDepth(1 - 16384);
    host.Frames(1); // back to frame 1: a rebuild
    EXPECT_EQ(root->GetCurrentFrame(), 0);
    EXPECT_EQ(root->GetChildren().FindDepth(1 - 16384), keeper);
    EXPECT_EQ(root->GetChildren().FindDepth(2 - 16384), nullptr);
    // The clip that goes hears its unload event before the frame the loop reaches runs its script.
    EXPECT_EQ(host.Take(), (Lines{"visitor unloaded", "root f1"}));
}

TEST(PlayerTimelineTest, ABackwardGotoQueuesUnloadEventsAfterEarlierWorkAndBeforeTheTargetsScripts)
{
    TestMovie movie(3);
    movie.NewSprite(1, 1);
    movie.NewSprite(2, 1);
    TestMovie::Place(movie.root, 0, 1, 1, "keeper");
    TestMovie::Place(movie.root, 1, 2, 2, "visitor");
    TestMovie::Trace(movie.root, 0, "root f1");
    // Frame 2 gives the visitor an onUnload handler and the keeper an onEnterFrame handler.
    ActionAssembler unload;
    unload.Trace(Str("visitor unloaded"));
    ActionAssembler enter;
    enter.Trace(Str("keeper enterFrame"));
    ActionAssembler arm;
    arm.Push({Str("visitor")}).Op("GetVariable").Push({Str("onUnload")}).DefineFunction("", {}, unload).Op("SetMember");
    arm.Push({Str("keeper")}).Op("GetVariable").Push({Str("onEnterFrame")}).DefineFunction("", {}, enter).Op("SetMember");
    TestMovie::Script(movie.root, 1, arm);
    // Frame 3 goes back to frame 1 after the keeper's handler was queued.
    ActionAssembler back;
    back.Push({Int(1), Int(1), Str("_root")}).Op("GetVariable").Push({Str("gotoAndStop")}).Op("CallMethod").Op("Pop");
    back.Trace(Str("after goto"));
    TestMovie::Script(movie.root, 2, back);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(2);
    EXPECT_EQ(host.Take(), Lines{"root f1"});
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"keeper enterFrame", "after goto", "visitor unloaded", "root f1"}));
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"keeper enterFrame"});
}

TEST(PlayerTimelineTest, ScriptCreatedClipsSurviveARebuildAndDepthsFollowTheScript)
{
    TestMovie movie(2);
    ActionAssembler create;
    create.Push({Int(5), Str("made"), Int(2)}).Push({Str("_root")}).Op("GetVariable");
    create.Push({Str("createEmptyMovieClip")}).Op("CallMethod").Op("Pop");
    create.Push({Int(0)}).Push({Str("_root")}).Op("GetVariable").Push({Str("getNextHighestDepth")}).Op("CallMethod").Op("Trace");
    TestMovie::Script(movie.root, 1, create);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(3);
    EXPECT_EQ(host.Take(), Lines{"6"});
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionDisplayObject* made = root->GetChildren().FindDepth(5);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPath().ToUtf8(), "_level0.made");
}

// A movie whose first frame gives _global an onTick function that traces "tick".
void ScriptTickFunction(TestMovie& movie)
{
    ActionAssembler body;
    body.Trace(Str("tick"));
    ActionAssembler define;
    define.Push({Str("_global")}).Op("GetVariable").Push({Str("onTick")}).DefineFunction("", {}, body).Op("SetMember");
    TestMovie::Script(movie.root, 0, define);
}

// Runs the first frame of such a movie and answers its onTick function.
KVRenderActionObject StartAndGetTickFunction(KVRenderer& player)
{
    player.Tick(0, false);
    KVRenderActionObject function;
    EXPECT_TRUE(player.GetRuntime().GetGlobal()->GetMember(KVString(u"onTick"), function));
    return function;
}

TEST(PlayerTimelineTest, IntervalsRunByTimeAndCancelFromInside)
{
    TestMovie movie(1);
    ScriptTickFunction(movie);
    RecordingPlayer host;
    host.Load(movie);
    KVRenderer& player = host.player;
    KVRenderActionObject function = StartAndGetTickFunction(player);
    KVActionIntervalRequest request;
    request.function = function;
    request.period = 100;
    EXPECT_EQ(player.NewInterval(std::move(request)), 1);
    player.Tick(100, false); // due at 100: runs only once the clock is past it
    EXPECT_TRUE(host.Take().empty());
    player.Tick(101, false);
    player.Tick(150, false);
    player.Tick(201, false);
    EXPECT_EQ(host.Take(), (Lines{"tick", "tick"}));
    // Ids count up; a cleared one is not given again.
    KVActionIntervalRequest second;
    second.function = function;
    second.period = 1000;
    EXPECT_EQ(player.NewInterval(std::move(second)), 2);
    EXPECT_TRUE(player.CancelIntervalById(1));
    player.Tick(400, false);
    EXPECT_TRUE(host.Take().empty());
    EXPECT_EQ(player.GetIntervalCount(), 1u);
    KVActionIntervalRequest third;
    third.function = function;
    EXPECT_EQ(player.NewInterval(std::move(third)), 3);
    EXPECT_FALSE(player.CancelIntervalById(9));
}

// An interval that fell due several times since the last tick runs each time, but a tick makes
// ten calls at most: the interval clock then falls back to just before the next one due.
TEST(PlayerTimelineTest, IntervalsCatchUpTenCallsATick)
{
    TestMovie movie(1);
    ScriptTickFunction(movie);
    RecordingPlayer host;
    host.Load(movie);
    KVRenderer& player = host.player;
    KVActionIntervalRequest request;
    request.function = StartAndGetTickFunction(player);
    request.period = 0; // periods below 10 ms count as 10
    player.NewInterval(std::move(request));
    const struct {
        uint64_t now;
        size_t calls;
    } kTicks[] = {{55, 5}, {200, 10}, {250, 5}, {255, 1}, {256, 0}};
    for (const auto& tick : kTicks) {
        player.Tick(tick.now, false);
        EXPECT_EQ(host.Take().size(), tick.calls) << tick.now;
    }
}

// A function given to setInterval alone runs without a this; a method named on an object runs
// on that object, whatever kind it is, as the object holds it at each call.
TEST(PlayerTimelineTest, IntervalCallbacksGetTheirThis)
{
    TestMovie movie(1);
    ActionAssembler alone;
    alone.Push({Str("this")}).Op("GetVariable").Op("TypeOf").Op("Trace");
    ActionAssembler method;
    method.Push({Str("this")}).Op("GetVariable").Push({Str("name")}).Op("GetMember").Op("Trace");
    ActionAssembler setup;
    setup.Push({Str("f")}).DefineFunction("", {}, alone).Op("SetVariable");
    setup.Push({Str("o"), Int(0), Str("Object")}).Op("NewObject").Op("SetVariable");
    setup.Push({Str("o")}).Op("GetVariable").Push({Str("name"), Str("obj")}).Op("SetMember");
    setup.Push({Str("o")}).Op("GetVariable").Push({Str("m")}).DefineFunction("", {}, method).Op("SetMember");
    setup.Push({Int(10), Str("f")}).Op("GetVariable").Push({Int(2), Str("setInterval")}).Op("CallFunction").Op("Pop");
    setup.Push({Int(10), Str("m"), Str("o")}).Op("GetVariable").Push({Int(3), Str("setInterval")});
    setup.Op("CallFunction").Op("Pop");
    // The method is looked up when the interval fires: one defined later runs, a missing one is passed over.
    setup.Push({Int(10), Str("later"), Str("o")}).Op("GetVariable").Push({Int(3), Str("setInterval")});
    setup.Op("CallFunction").Op("Pop");
    setup.Push({Int(10), Str("none"), Str("o")}).Op("GetVariable").Push({Int(3), Str("setInterval")});
    setup.Op("CallFunction").Op("Pop");
    setup.Push({Str("o")}).Op("GetVariable").Push({Str("later")}).DefineFunction("", {}, method).Op("SetMember");
    TestMovie::Script(movie.root, 0, setup);
    RecordingPlayer host;
    host.Load(movie);
    host.player.Tick(0, false);
    host.player.Tick(20, false);
    EXPECT_EQ(host.Take(), (Lines{"undefined", "obj", "obj"}));
}

TEST(PlayerTimelineTest, AHangingFrameScriptIsStoppedAndThePlayerGoesOn)
{
    TestMovie movie(2);
    ActionAssembler loop;
    loop.Label("top").Push({Bool(true)}).Branch("If", "top");
    TestMovie::Script(movie.root, 0, loop);
    TestMovie::Trace(movie.root, 1, "still playing");
    RecordingPlayer host;
    host.Load(movie);
    double now = 0;
    host.player.GetRuntime().SetClock([&now] { return now += 1000; });
    host.Frames(2);
    EXPECT_EQ(host.Take(), Lines{"still playing"});
    EXPECT_FALSE(host.player.GetScriptErrors().empty());
}

// The host calls into the movie between ticks, long after the last tick began: its call has the
// whole time limit, not what the tick left of it.
TEST(PlayerTimelineTest, AHostCallAfterALongTickHasTheWholeTimeLimit)
{
    TestMovie movie(1);
    ActionAssembler body;
    body.CountTo("i", 3000);
    body.Trace(Str("counted"));
    ActionAssembler define;
    define.DefineFunction("count", {}, body);
    TestMovie::Script(movie.root, 0, define);
    RecordingPlayer host;
    host.Load(movie);
    double now = 0;
    host.player.GetRuntime().SetClock([&now] { return now; });
    host.Frames(1);
    // The tick began 20 seconds ago; the call runs thousands of actions, so the clock is read.
    now = 20000;
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionObject ignored;
    EXPECT_TRUE(host.player.GetRuntime().CallMethodByName(*root, KVString(u"count"), {}, &ignored));
    EXPECT_EQ(host.Take(), Lines{"counted"});
    EXPECT_TRUE(host.player.GetScriptErrors().empty());
}

// A sound a host call asked for after the last frame is still waiting when the player goes.
TEST(PlayerTimelineTest, APlayerGoesWithASoundLoadStillWaiting)
{
    TestMovie movie(1);
    ActionAssembler body;
    body.Push({Str("pzNoSound.mp3"), Int(1), Int(0), Str("Sound")}).Op("NewObject");
    body.Push({Str("loadSound")}).Op("CallMethod").Op("Pop");
    ActionAssembler define;
    define.DefineFunction("ask", {}, body);
    TestMovie::Script(movie.root, 0, define);
    auto host = std::make_unique<RecordingPlayer>();
    host->Load(movie);
    host->Frames(1);
    KVRenderActionObject ignored;
    EXPECT_TRUE(host->player.GetRuntime().CallMethodByName(*host->player.GetLevelClip(0), KVString(u"ask"), {}, &ignored));
    host.reset();
}

TEST(PlayerTimelineTest, RequestsReachTheHostAndMoviesOutsideTheFolderAreRefused)
{
    TestMovie movie(2);
    ActionAssembler requests;
    requests.Raw("GetURL", {'h', 't', 't', 'p', ':', '/', '/', 'a', '/', 0, '_', 'b', 'l', 'a', 'n', 'k', 0});
    // loadMovieNum("../secret.swf", 1)
    requests.Raw("GetURL", {'.', '.', '/', 's', 'e', 'c', 'r', 'e', 't', '.', 's', 'w', 'f', 0,
                            '_', 'l', 'e', 'v', 'e', 'l', '1', 0});
    TestMovie::Script(movie.root, 0, requests);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(2);
    EXPECT_EQ(host.opened, Lines{"http://a/"});
    EXPECT_EQ(host.player.GetLevel(1), nullptr);
}

} // namespace
} // namespace kvtest
