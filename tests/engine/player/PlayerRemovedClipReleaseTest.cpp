// Removed clips are freed during play once nothing holds them; a clip a variable or a function still
// holds stays alive and readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

size_t LiveObjects(RecordingPlayer& host)
{
    return host.player.GetRuntime().GetObjectCount();
}

// Runs `churn` on every frame but the last (which stops) and answers the live objects after 4
// frames and after 16 more; with `collect` cycles are collected before each count.
std::pair<size_t, size_t> LiveObjectsWhileChurning(const ActionAssembler& churn, bool collect)
{
    constexpr int kFrames = 24;
    TestMovie movie(kFrames);
    for (int frame = 0; frame < kFrames - 1; ++frame)
        TestMovie::Script(movie.root, frame, churn);
    ActionAssembler stop;
    stop.Op("Stop");
    TestMovie::Script(movie.root, kFrames - 1, stop);

    RecordingPlayer host;
    host.Load(movie);
    auto count = [&] {
        if (collect)
            host.player.GetRuntime().CollectCycles();
        return LiveObjects(host);
    };
    host.Frames(4);
    const size_t settled = count();
    host.Frames(16);
    return {settled, count()};
}

TEST(PlayerRemovedClipReleaseTest, ClipCreatedAndRemovedEveryFrameIsFreed)
{
    // Every frame makes a clip with a member and removes it at once: the live objects stay level.
    ActionAssembler churn;
    churn.Push({Str("t"), Int(1), Int(2), Str("_root")}).Op("GetVariable");
    churn.Push({Str("createEmptyMovieClip")}).Op("CallMethod").Op("Pop");
    churn.Push({Str("t")}).Op("GetVariable").Push({Str("tag"), Str("x")}).Op("SetMember");
    churn.Push({Int(0), Str("t")}).Op("GetVariable").Push({Str("removeMovieClip")}).Op("CallMethod").Op("Pop");
    const auto [settled, later] = LiveObjectsWhileChurning(churn, false);
    EXPECT_EQ(later, settled);
}

TEST(PlayerRemovedClipReleaseTest, TextFieldCreatedAndRemovedEveryFrameIsFreed)
{
    // A field lists itself among its own listeners: removed, the pair is still freed.
    ActionAssembler churn;
    churn.Push({Int(20), Int(100), Int(0), Int(0), Int(1), Str("t"), Int(6), Str("_root")}).Op("GetVariable");
    churn.Push({Str("createTextField")}).Op("CallMethod").Op("Pop");
    churn.Push({Str("_root")}).Op("GetVariable").Push({Str("t")}).Op("GetMember");
    churn.Push({Str("htmlText"), Str("<b>x</b>")}).Op("SetMember");
    churn.Push({Int(0), Str("_root")}).Op("GetVariable").Push({Str("t")}).Op("GetMember");
    churn.Push({Str("removeTextField")}).Op("CallMethod").Op("Pop");
    const auto [settled, later] = LiveObjectsWhileChurning(churn, true);
    EXPECT_EQ(later, settled);
}

TEST(PlayerRemovedClipReleaseTest, HeldClipAndItsFunctionOutliveRemoval)
{
    // The clip's first frame hands itself and a function that looks through the clip's scope to the
    // root; the timeline then removes it and the player lets go of it. Both still work (what a
    // reference to the removed clip reaches reads as undefined).
    TestMovie movie(5);
    KVRenderSpriteDef* inner = movie.NewSprite(10, 1);
    ActionAssembler body;
    body.Push({Str("fn ran")}).Op("Trace").Push({Str("secret")}).Op("GetVariable").Op("Return");
    ActionAssembler handOver;
    handOver.Push({Str("secret"), Str("inside")}).Op("SetVariable");
    handOver.Push({Str("_root")}).Op("GetVariable").Push({Str("fn")}).DefineFunction("", {}, body).Op("SetMember");
    handOver.Push({Str("_root")}).Op("GetVariable").Push({Str("keep"), Str("this")}).Op("GetVariable").Op("SetMember");
    TestMovie::Script(inner, 0, handOver);
    TestMovie::Place(movie.root, 0, 10, 1, "a");
    TestMovie::Remove(movie.root, 1, 1);
    ActionAssembler read;
    read.Push({Int(0), Str("fn")}).Op("CallFunction").Op("Trace");
    read.Push({Str("keep")}).Op("GetVariable").Push({Str("_parent")}).Op("GetMember").Op("Trace");
    read.Push({Str("keep")}).Op("GetVariable").Push({Str("_name")}).Op("GetMember").Op("Trace");
    read.Push({Str("keep")}).Op("GetVariable").Push({Str("_target")}).Op("GetMember").Op("Trace");
    TestMovie::Script(movie.root, 3, read);
    ActionAssembler stop;
    stop.Op("Stop");
    TestMovie::Script(movie.root, 4, stop);

    RecordingPlayer host;
    host.Load(movie);
    host.Frames(5);
    EXPECT_EQ(host.Take(), (Lines{"fn ran", "undefined", "undefined", "undefined", "undefined"}));
}

// A two-frame root that loops: frame 0 places a sprite whose first frame defines a function, a
// class with a method and a function defined on _global's side through the clip; frame 1 removes it.
// Each pass leaves a clip that its own functions and their prototypes hold.
TestMovie& ClipsDefiningFunctions(TestMovie& movie)
{
    KVRenderSpriteDef* inner = movie.NewSprite(10, 1);
    ActionAssembler empty;
    ActionAssembler define;
    define.Push({Str("this")}).Op("GetVariable").Push({Str("f")}).DefineFunction("", {}, empty).Op("SetMember");
    define.Push({Str("this")}).Op("GetVariable").Push({Str("C")}).DefineFunction("", {}, empty).Op("SetMember");
    define.Push({Str("this")}).Op("GetVariable").Push({Str("C")}).Op("GetMember").Push({Str("prototype")});
    define.Op("GetMember").Push({Str("m")}).DefineFunction("", {}, empty).Op("SetMember");
    define.Push({Str("o")}).Push({Int(0), Str("this")}).Op("GetVariable").Push({Str("C")}).Op("NewMethod");
    define.Op("DefineLocal");
    // An array on the clip holding the clip and a function, as listener lists do.
    define.Push({Str("this")}).Op("GetVariable").Push({Str("listeners")});
    define.DefineFunction("", {}, empty).Push({Str("this")}).Op("GetVariable").Push({Int(2)}).Op("InitArray");
    define.Op("SetMember");
    TestMovie::Script(inner, 0, define);
    TestMovie::Place(movie.root, 0, 10, 1, "a");
    TestMovie::Remove(movie.root, 1, 1);
    return movie;
}

TEST(PlayerRemovedClipReleaseTest, ClipsThatDefineFunctionsAndClassesAreFreed)
{
    TestMovie movie(2);
    RecordingPlayer host;
    host.Load(ClipsDefiningFunctions(movie));
    KVActionRuntime& runtime = host.player.GetRuntime();
    host.Frames(6);
    runtime.CollectCycles();
    const size_t settled = LiveObjects(host);
    host.Frames(40);
    EXPECT_GT(runtime.CollectCycles(), 0u);
    EXPECT_EQ(LiveObjects(host), settled);
    // Left to itself the player collects as the objects grow: the count stays bounded however
    // long the movie runs.
    size_t highest = 0;
    for (int i = 0; i < 20; ++i) {
        host.Frames(40);
        highest = std::max(highest, LiveObjects(host));
    }
    EXPECT_LT(highest, settled + 2048);
}

TEST(PlayerRemovedClipReleaseTest, CollectingKeepsWhatScriptsStillReach)
{
    // The held clip and function of the test above survive any number of collections.
    TestMovie movie(5);
    KVRenderSpriteDef* inner = movie.NewSprite(10, 1);
    ActionAssembler body;
    body.Push({Str("alive")}).Op("Return");
    ActionAssembler handOver;
    handOver.Push({Str("_root")}).Op("GetVariable").Push({Str("fn")}).DefineFunction("", {}, body).Op("SetMember");
    handOver.Push({Str("_root")}).Op("GetVariable").Push({Str("fn")}).Op("GetMember").Push({Str("prototype")});
    handOver.Op("GetMember").Push({Str("tag"), Str("kept")}).Op("SetMember");
    TestMovie::Script(inner, 0, handOver);
    TestMovie::Place(movie.root, 0, 10, 1, "a");
    TestMovie::Remove(movie.root, 1, 1);
    ActionAssembler read;
    read.Push({Int(0), Str("fn")}).Op("CallFunction").Op("Trace");
    read.Push({Str("fn")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember").Push({Str("tag")});
    read.Op("GetMember").Op("Trace");
    TestMovie::Script(movie.root, 3, read);
    ActionAssembler stop;
    stop.Op("Stop");
    TestMovie::Script(movie.root, 4, stop);

    RecordingPlayer host;
    host.Load(movie);
    for (int frame = 0; frame < 5; ++frame) {
        host.Frames(1);
        host.player.GetRuntime().CollectCycles();
    }
    EXPECT_EQ(host.Take(), (Lines{"alive", "kept"}));
}

} // namespace
} // namespace kvtest
