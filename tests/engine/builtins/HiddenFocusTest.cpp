// Hiding the object that has the keyboard focus moves the focus to nothing.
#include "tests/engine/builtins/BuiltinTestSupport.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

void SetVisible(ActionAssembler& a, const char* clip, bool visible)
{
    a.Push({Str(clip)}).Op("GetVariable").Push({Str("_visible"), Bool(visible)}).Op("SetMember");
}

void TraceFocus(ActionAssembler& a)
{
    CallOnVar(a, "Selection", "getFocus", {});
    a.Op("Trace");
}

TEST(HiddenFocus, HidingTheFocusedClipClearsTheFocus)
{
    TestMovie movie(2);
    movie.NewSprite(50, 1);
    TestMovie::Place(movie.root, 0, 50, 1, "c");
    TestMovie::Place(movie.root, 0, 50, 2, "d");
    ActionAssembler a;
    a.Push({Str("watcher"), Int(0), Str("Object")}).Op("NewObject").Op("SetVariable");
    DefineTracer(a, "watcher", "onSetFocus", "moved", 2);
    a.Push({Str("watcher")}).Op("GetVariable").Push({Int(1), Str("Selection")}).Op("GetVariable");
    a.Push({Str("addListener")}).Op("CallMethod").Op("Pop");
    DefineTracer(a, "c", "onKillFocus", "c kill", 1);
    a.Push({Str("c")}).Op("GetVariable").Push({Str("focusEnabled"), Bool(true)}).Op("SetMember");
    CallOnVar(a, "Selection", "setFocus", {Str("c")});
    a.Op("Pop");
    SetVisible(a, "d", false); // another object hidden: the focus stays
    TraceFocus(a);
    SetVisible(a, "c", false);
    TraceFocus(a);
    SetVisible(a, "c", true); // shown again: it does not get the focus back
    TraceFocus(a);
    TestMovie::Script(movie.root, 0, a);
    RecordingPlayer rp;
    rp.Load(movie);
    rp.Frames(1);
    EXPECT_EQ(rp.Take(), (std::vector<std::string>{"moved: null -> _level0.c", "_level0.c", "c kill: null",
                                                   "moved: _level0.c -> null", "null", "null"}));
}

} // namespace
} // namespace kvtest
