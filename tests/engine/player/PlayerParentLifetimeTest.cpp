// A child a script still holds outlives the clip or button it was taken from: its parent must stay
// readable (under ASan a freed parent shows up as a use after free).
#include <gtest/gtest.h>

#include "swf/tags/KVRenderButtonDef.h"
#include "tests/engine/player/ButtonTestSupport.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// owner.method(arguments...) with its result dropped.
ActionAssembler& CallDropped(ActionAssembler& program, const std::string& owner, const std::string& method,
                             std::vector<PushEntry> arguments)
{
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
        program.Push({*it});
    program.Push({Int(static_cast<int32_t>(arguments.size())), Str(owner)}).Op("GetVariable");
    return program.Push({Str(method)}).Op("CallMethod").Op("Pop");
}

// Traces what the held child answers for its parent and its root, which walk up through the
// removed parent, and for its own properties: a reference to a clip gone from the stage reaches
// nothing, and nothing stands at its path any more.
ActionAssembler ReadHeldChild()
{
    ActionAssembler program;
    program.Push({Str("keep")}).Op("GetVariable").Push({Str("_parent")}).Op("GetMember").Op("Trace");
    program.Push({Str("keep")}).Op("GetVariable").Push({Str("_root")}).Op("GetMember").Op("Trace");
    program.Push({Str("keep")}).Op("GetVariable").Push({Str("_target")}).Op("GetMember").Op("Trace");
    program.Push({Str("keep")}).Op("GetVariable").Push({Str("_name")}).Op("GetMember").Op("Trace");
    return program;
}

TEST(PlayerParentLifetimeTest, ChildOfARemovedClipKeepsAReadableParent)
{
    // Frame 1 builds p.c, keeps c in a variable and removes p; the stage lets go of p, and only c's
    // link to it remains.
    TestMovie movie(4);
    ActionAssembler build;
    CallDropped(build, "_root", "createEmptyMovieClip", {Str("p"), Int(1)});
    CallDropped(build, "p", "createEmptyMovieClip", {Str("c"), Int(1)});
    build.Push({Str("keep"), Str("p")}).Op("GetVariable").Push({Str("c")}).Op("GetMember").Op("SetVariable");
    CallDropped(build, "p", "removeMovieClip", {});
    build.Push({Str("keep")}).Op("GetVariable").Op("Trace");
    TestMovie::Script(movie.root, 0, build);
    TestMovie::Script(movie.root, 2, ReadHeldChild());
    ActionAssembler stop;
    stop.Op("Stop");
    TestMovie::Script(movie.root, 3, stop);

    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    // A removed clip reads as empty text.
    EXPECT_EQ(host.Take(), Lines{""});
    host.Frames(2);
    EXPECT_EQ(host.Take(), (Lines{"undefined", "undefined", "undefined", "undefined"}));
}

TEST(PlayerParentLifetimeTest, StateChildOfARemovedButtonKeepsAReadableParent)
{
    // The button's up state shows a clip that hands itself to the root; the timeline then takes the
    // button away, and the root reads the clip it kept.
    TestMovie movie(3);
    KVRenderSpriteDef* face = movie.NewSprite(10, 1);
    ActionAssembler handOver;
    handOver.Push({Str("_root")}).Op("GetVariable").Push({Str("keep"), Str("this")}).Op("GetVariable").Op("SetMember");
    TestMovie::Script(face, 0, handOver);
    KVRenderButtonDef* button = NewButtonDef(movie, 3);
    AddButtonRecord(*button, KVRenderButtonRecord::kUp, 10, 1);
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
    TestMovie::Remove(movie.root, 1, 1);
    TestMovie::Script(movie.root, 2, ReadHeldChild());
    ActionAssembler stop;
    stop.Op("Stop");
    TestMovie::Script(movie.root, 2, stop);

    RecordingPlayer host;
    host.Load(movie);
    host.Frames(3);
    EXPECT_EQ(host.Take(), (Lines{"undefined", "undefined", "undefined", "undefined"}));
}

} // namespace
} // namespace kvtest
