// Text fields driven by a movie's script: values converted through their own toString and valueOf,
// a bound variable read back at once, and replaceText's ranges.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// Runs the script on the root's first frame in a movie of the given version; returns the traces.
Lines RunScript(const ActionAssembler& program, int version)
{
    TestMovie movie(1);
    TestMovie::Script(movie.root, 0, program);
    RecordingPlayer host;
    host.Load(movie);
    host.player.GetRuntime().SetSWFVersion(version);
    host.Frames(1);
    return host.Take();
}

// _root.createTextField("t", 1, 0, 0, 100, 20)
void CreateField(ActionAssembler& a)
{
    a.Push({Int(20), Int(100), Int(0), Int(0), Int(1), Str("t"), Int(6), Str("_root")}).Op("GetVariable");
    a.Push({Str("createTextField")}).Op("CallMethod").Op("Pop");
}

void SetFieldMember(ActionAssembler& a, const char* member, PushEntry value)
{
    a.Push({Str("t")}).Op("GetVariable").Push({Str(member), value}).Op("SetMember");
}

void TraceFieldMember(ActionAssembler& a, const char* member)
{
    a.Push({Str("t")}).Op("GetVariable").Push({Str(member)}).Op("GetMember").Op("Trace");
}

TEST(TextFieldScriptTest, WritesRunTheValuesOwnToStringAndValueOf)
{
    ActionAssembler seven;
    seven.Push({Int(7)}).Op("Return");
    ActionAssembler name;
    name.Push({Str("seven")}).Op("Return");
    ActionAssembler a;
    a.DefineFunction("v", {}, seven).DefineFunction("s", {}, name);
    // o = {valueOf: v, toString: s}
    a.Push({Str("o"), Str("valueOf"), Str("v")}).Op("GetVariable");
    a.Push({Str("toString"), Str("s")}).Op("GetVariable").Push({Int(2)}).Op("InitObject").Op("SetVariable");
    CreateField(a);
    for (const char* member : {"text", "htmlText", "textColor", "borderColor", "backgroundColor"}) {
        a.Push({Str("t")}).Op("GetVariable").Push({Str(member), Str("o")}).Op("GetVariable").Op("SetMember");
        TraceFieldMember(a, member);
    }
    // A bound variable holding the object shows its text.
    a.Push({Str("held"), Str("o")}).Op("GetVariable").Op("SetVariable");
    SetFieldMember(a, "text", Str(""));
    SetFieldMember(a, "variable", Str("held"));
    TraceFieldMember(a, "text");
    EXPECT_EQ(RunScript(a, 7), (Lines{"seven", "seven", "7", "7", "7", "seven"}));
}

TEST(TextFieldScriptTest, ReadsShowTheBoundVariableJustSet)
{
    ActionAssembler a;
    CreateField(a);
    SetFieldMember(a, "variable", Str("held"));
    a.Push({Str("held"), Str("updated")}).Op("SetVariable");
    TraceFieldMember(a, "text");
    TraceFieldMember(a, "length");
    // An undefined variable leaves the text as it was.
    a.Push({Str("held")}).Op("Delete2").Op("Pop");
    TraceFieldMember(a, "htmlText");
    // A value whose toString reads the field's text sees the text it had.
    ActionAssembler readsField;
    readsField.Push({Str("t")}).Op("GetVariable").Push({Str("text")}).Op("GetMember");
    readsField.Push({Str("!")}).Op("Add2").Op("Return");
    a.DefineFunction("r", {}, readsField);
    a.Push({Str("held"), Str("toString"), Str("r")}).Op("GetVariable").Push({Int(1)}).Op("InitObject").Op("SetVariable");
    TraceFieldMember(a, "text");
    EXPECT_EQ(RunScript(a, 7), (Lines{"updated", "7", "updated", "updated!"}));
}

TEST(TextFieldScriptTest, AGetterBoundToAFieldIsReadOnceThenTheSetterFeedsIt)
{
    ActionAssembler getter; // n = n + 1; return "g" + n
    getter.Push({Str("n"), Str("n")}).Op("GetVariable").Push({Int(1)}).Op("Add2").Op("SetVariable");
    getter.Push({Str("g"), Str("n")}).Op("GetVariable").Op("Add2").Op("Return");
    ActionAssembler setter;
    ActionAssembler a;
    a.Push({Str("n"), Int(0)}).Op("SetVariable");
    a.DefineFunction("getG", {}, getter).DefineFunction("setG", {"v"}, setter);
    a.Push({Str("setG")}).Op("GetVariable").Push({Str("getG")}).Op("GetVariable");
    a.Push({Str("gv"), Int(3), Str("_root")}).Op("GetVariable").Push({Str("addProperty")}).Op("CallMethod").Op("Pop");
    CreateField(a);
    SetFieldMember(a, "variable", Str("gv"));
    TraceFieldMember(a, "text");
    TraceFieldMember(a, "text");
    // What the setter is handed reaches the field; the getter is not asked again.
    a.Push({Str("gv"), Str("assigned")}).Op("SetVariable");
    TraceFieldMember(a, "text");
    SetFieldMember(a, "text", Str("typed"));
    TraceFieldMember(a, "text");
    a.Push({Str("n")}).Op("GetVariable").Op("Trace");
    EXPECT_EQ(RunScript(a, 7), (Lines{"g1", "g1", "assigned", "typed", "1"}));
}

TEST(TextFieldScriptTest, ReplaceTextClampsItsRangeToTheText)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        PushEntry begin, end;
        const char* expected;
    };
    const Case cases[] = {
        {Int(1), Int(3), "aXYdef"},
        {Num(1.7), Num(3.9), "aXYdef"},       // indexes are cut toward zero
        {Int(-2), Int(2), "XYcdef"},          // a begin below 0 counts as 0
        {Num(std::nan("")), Int(2), "XYcdef"}, // NaN counts as 0
        {Int(4), Int(100), "abcdXY"},         // an end past the text is its end
        {Int(100), Int(200), "abcdefXY"},     // so is a begin past it
        {Int(0), Int(0), "XYabcdef"},
        {Int(3), Int(1), "abcdef"},           // an end before the begin changes nothing
        {Int(2), Int(-1), "abcdef"},
        {Int(200), Int(100), "abcdef"},       // even when both are past the text
        {Str("2"), Str("4"), "abXYef"},
        {Int(0), Num(kInfinity), "XY"},       // indexes stop at the top of the unsigned range
        {Num(kInfinity), Int(3), "abcdef"},
        {Num(kInfinity), Num(kInfinity), "abcdefXY"},
        {Num(4294967297.0), Int(3), "abcdef"}, // not wrapped to 1
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        CreateField(a);
        SetFieldMember(a, "text", Str("abcdef"));
        a.Push({Str("XY"), c.end, c.begin, Int(3), Str("t")}).Op("GetVariable");
        a.Push({Str("replaceText")}).Op("CallMethod").Op("Pop");
        TraceFieldMember(a, "text");
        EXPECT_EQ(RunScript(a, 7), (Lines{c.expected})) << c.expected;
    }

    // A missing text is undefined; the whole text may be replaced by nothing; version 6 has no
    // such method.
    ActionAssembler a;
    CreateField(a);
    SetFieldMember(a, "text", Str("abc"));
    a.Push({Int(2), Int(1), Int(2), Str("t")}).Op("GetVariable").Push({Str("replaceText")}).Op("CallMethod").Op("Pop");
    TraceFieldMember(a, "text");
    a.Push({Str(""), Int(99), Int(0), Int(3), Str("t")}).Op("GetVariable");
    a.Push({Str("replaceText")}).Op("CallMethod").Op("Pop");
    TraceFieldMember(a, "text");
    TraceFieldMember(a, "length");
    EXPECT_EQ(RunScript(a, 7), (Lines{"aundefinedc", "", "0"}));
    EXPECT_EQ(RunScript(a, 6), (Lines{"abc", "abc", "3"}));
}

} // namespace
} // namespace kvtest
