// Selection.setFocus on buttons and focus-enabled clips: roll-out and roll-over run after the script.
#include "tests/engine/builtins/BuiltinTestSupport.h"
#include "tests/engine/player/ButtonTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// object.handler = function() { trace(label + ": " + this); }
void DefineRollTracer(ActionAssembler& a, const char* object, const char* handler, const char* label)
{
    ActionAssembler body;
    body.Push({Str(std::string(label) + ": "), Str("this")}).Op("GetVariable").Op("Add2").Op("Trace");
    a.Push({Str(object)}).Op("GetVariable").Push({Str(handler)}).DefineFunction("", {}, body).Op("SetMember");
}

// A movie with button "b" and clip "d" placed, and clip "c" made by the frame script with
// focusEnabled set; all three trace their roll handlers.
class FocusRollEvents : public ::testing::Test {
protected:
    FocusRollEvents() : movie(1)
    {
        movie.NewSquare(1, 160);
        KVRenderButtonDef* button = NewButtonDef(movie, 3);
        AddButtonRecord(*button, KVRenderButtonRecord::kUp | KVRenderButtonRecord::kHitTest, 1, 1);
        TestMovie::Place(movie.root, 0, 3, 1, "b", 400, 200);
        movie.NewSprite(50, 1);
        TestMovie::Place(movie.root, 0, 50, 2, "d");
        CallOnVar(script, "_root", "createEmptyMovieClip", {Str("c"), Int(5)});
        script.Op("Pop");
        script.Push({Str("c")}).Op("GetVariable").Push({Str("focusEnabled"), Bool(true)}).Op("SetMember");
        for (const char* object : {"b", "c", "d"}) {
            DefineRollTracer(script, object, "onRollOver", (std::string(object) + " over").c_str());
            DefineRollTracer(script, object, "onRollOut", (std::string(object) + " out").c_str());
        }
    }

    void SetFocus(PushEntry target)
    {
        CallOnVar(script, "Selection", "setFocus", {std::move(target)});
        script.Op("Pop");
    }

    Lines Run()
    {
        script.Trace(Str("script end"));
        TestMovie::Script(movie.root, 0, script);
        RecordingPlayer rp;
        rp.Load(movie);
        rp.Frames(1);
        return rp.Take();
    }

    TestMovie movie;
    ActionAssembler script;
};

TEST_F(FocusRollEvents, EachMoveRollsOutTheOldFocusThenOverTheNewAfterTheScript)
{
    SetFocus(Str("b"));
    SetFocus(Str("b")); // the same button again: out and over once more
    SetFocus(Str("c"));
    SetFocus(Null());
    SetFocus(Null()); // nothing focused: nothing to roll out
    EXPECT_EQ(Run(), (Lines{"script end", "b over: _level0.b", "b out: _level0.b", "b over: _level0.b",
                            "b out: _level0.b", "c over: _level0.c", "c out: _level0.c"}));
}

TEST_F(FocusRollEvents, ClipsWithoutFocusEnabledAndRemovedClipsGetNoRolls)
{
    SetFocus(Str("c"));
    SetFocus(Str("b"));
    // c's queued over and out go with it; b's over still runs, on b.
    CallOnVar(script, "c", "removeMovieClip", {});
    script.Op("Pop");
    SetFocus(Str("d")); // focus moves, but d is not focus-enabled: no rolls
    EXPECT_EQ(Run(), (Lines{"script end", "b over: _level0.b"}));
}

} // namespace
} // namespace kvtest
