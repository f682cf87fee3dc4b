// Variable scopes, target paths, with blocks, registers and tellTarget, run through the interpreter
// and the player and compared by their trace output.
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

struct ScopeCase {
    const char* name;
    int version;
    std::function<void(ActionAssembler&)> build;
    Lines expected;
};

// name = value
void Set(ActionAssembler& a, const char* name, PushEntry value)
{
    a.Push({Str(name), std::move(value)}).Op("SetVariable");
}

// tellTarget(name); the empty name goes back to the code's own clip.
ActionAssembler& SetTarget(ActionAssembler& a, const std::string& name)
{
    std::vector<uint8_t> payload(name.begin(), name.end());
    payload.push_back(0);
    return a.Raw("SetTarget", payload);
}

// var name = {member: value}
void DefineObject(ActionAssembler& a, const char* name, const char* member, PushEntry value)
{
    a.Push({Str(name), Str(member), std::move(value), Int(1)}).Op("InitObject").Op("DefineLocal");
}

const ScopeCase kScopeCases[] = {
    // The first segment is tried in every scope that has it until the whole path resolves.
    {"PathFallsThroughToTheNextScopeThatHasTheFirstSegment", 8, [](ActionAssembler& a) {
         a.Push({Str("_global")}).Op("GetVariable").Push({Str("a"), Str("b"), Str("c"), Str("global"), Int(1)});
         a.Op("InitObject").Push({Int(1)}).Op("InitObject").Op("SetMember");
         DefineObject(a, "a", "x", Int(1));
         a.TraceVariable("a.b.c");
         Set(a, "a.b.c", Str("changed"));
         a.Push({Str("_global")}).Op("GetVariable").Push({Str("a")}).Op("GetMember").Push({Str("b")}).Op("GetMember");
         a.Push({Str("c")}).Op("GetMember").Op("Trace");
         a.TraceVariable("a.x");
     }, {"global", "changed", "1"}},
    {"WithObjectTakesAssignmentsToWhatItHasIncludingPrototypeMembers", 8, [](ActionAssembler& a) {
         DefineObject(a, "o", "p", Int(1));
         ActionAssembler body;
         Set(body, "p", Int(2));
         Set(body, "q", Int(3));
         a.Push({Str("o")}).Op("GetVariable").With(body);
         a.Push({Str("o")}).Op("GetVariable").Push({Str("p")}).Op("GetMember").Op("Trace");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("q")}).Op("GetMember").Op("Trace");
         a.TraceVariable("q");
     }, {"2", "undefined", "3"}},
    {"WithOnAPrimitiveSeesItsClassAndWithOnNothingSkipsTheBlock", 8, [](ActionAssembler& a) {
         ActionAssembler length;
         length.TraceVariable("length");
         a.Push({Str("abcd")}).With(length);
         ActionAssembler skipped;
         skipped.Trace(Str("unreachable"));
         a.Push({Undef()}).With(skipped);
         a.Push({Null()}).With(skipped);
         a.Trace(Str("after"));
     }, {"4", "after"}},
    {"DefineLocalInsideWithSetsOnlyAnOwnMemberOfTheObject", 8, [](ActionAssembler& a) {
         DefineObject(a, "m", "b", Int(20));
         ActionAssembler body;
         body.Push({Str("b"), Int(10)}).Op("DefineLocal");
         body.Push({Str("c"), Int(10)}).Op("DefineLocal");
         a.Push({Str("m")}).Op("GetVariable").With(body);
         a.Push({Str("m")}).Op("GetVariable").Push({Str("b")}).Op("GetMember").Op("Trace");
         a.Push({Str("m")}).Op("GetVariable").Push({Str("c")}).Op("GetMember").Op("Trace");
         a.TraceVariable("c");
     }, {"10", "undefined", "10"}},
    {"FunctionDefinedInsideWithKeepsTheWithObjectInItsScope", 8, [](ActionAssembler& a) {
         Set(a, "p", Str("root"));
         DefineObject(a, "o", "p", Str("object"));
         ActionAssembler f;
         f.TraceVariable("p");
         Set(f, "p", Str("set inside"));
         ActionAssembler body;
         body.Push({Str("f")});
         body.DefineFunction("", {}, f);
         body.Op("SetVariable");
         a.Push({Str("o")}).Op("GetVariable").With(body);
         a.Push({Int(0), Str("f")}).Op("CallFunction").Op("Pop");
         a.TraceVariable("p");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("p")}).Op("GetMember").Op("Trace");
     }, {"object", "root", "set inside"}},
    // A DefineFunction2 call owns registers below its count; the ones above are the shared ones.
    {"RegistersPastTheFunctionsCountAreTheSharedOnes", 8, [](ActionAssembler& a) {
         a.Push({Int(3)}).StoreRegister(3).Op("Pop");
         a.Push({Int(1)}).StoreRegister(1).Op("Pop");
         ActionAssembler body;
         body.Push({Reg(1)}).Op("Trace");
         body.Push({Reg(3)}).Op("Trace");
         body.Push({Int(9)}).StoreRegister(1).StoreRegister(3).Op("Pop");
         a.DefineFunction2("f", 2, 0, {}, body);
         a.Push({Int(0), Str("f")}).Op("CallFunction").Op("Pop");
         a.Push({Reg(1)}).Op("Trace");
         a.Push({Reg(3)}).Op("Trace");
     }, {"undefined", "3", "1", "9"}},
    // Without a parent clip the _parent preload takes no register: _global moves up.
    {"ParentPreloadWithoutAParentTakesNoRegister", 8, [](ActionAssembler& a) {
         ActionAssembler body;
         body.Push({Reg(1), Str("marker")}).Op("GetMember").Op("Trace");
         a.Push({Str("_global")}).Op("GetVariable").Push({Str("marker"), Str("global")}).Op("SetMember");
         a.DefineFunction2("f", 3, 0x0080 | 0x0100, {}, body);
         a.Push({Int(0), Str("f")}).Op("CallFunction").Op("Pop");
     }, {"global"}},
    {"ThisIsCaseSensitiveFromVersion7", 7, [](ActionAssembler& a) {
         a.Push({Str("THIS")}).Op("GetVariable").Op("TypeOf").Op("Trace");
         a.Push({Str("this")}).Op("GetVariable").Op("TypeOf").Op("Trace");
     }, {"undefined", "object"}},
    {"ThisIsFoldedBeforeVersion7", 6, [](ActionAssembler& a) {
         a.Push({Str("THIS")}).Op("GetVariable").Op("TypeOf").Op("Trace");
     }, {"object"}},
    // A variable of the name hides _global; the name still reaches it when none is set.
    {"GlobalNameAfterTheScopes", 8, [](ActionAssembler& a) {
         a.Push({Str("_global")}).Op("GetVariable").Op("TypeOf").Op("Trace");
         Set(a, "_global", Str("fake"));
         a.TraceVariable("_global");
     }, {"object", "fake"}},
    {"SlashPathWithoutAVariableIsAPlainName", 8, [](ActionAssembler& a) {
         Set(a, "a/b", Int(1));
         a.Push({Str("this")}).Op("GetVariable").Push({Str("a/b")}).Op("GetMember").Op("Trace");
     }, {"1"}},
    {"GetVariableNamesAnyValueByItsText", 8, [](ActionAssembler& a) {
         Set(a, "5", Str("five"));
         a.Push({Int(5)}).Op("GetVariable").Op("Trace");
         a.Push({Null()}).Op("GetVariable").Op("Trace");
     }, {"five", "undefined"}},
    {"EnumerateNamesItsObjectByTextAndEndsWithUndefined", 8, [](ActionAssembler& a) {
         DefineObject(a, "o", "x", Int(1));
         a.Push({Str("o")}).Op("Enumerate").Op("Trace").Op("Trace");
         a.Push({Str("nothing")}).Op("Enumerate").Op("Trace");
         a.Push({Undef()}).Op("Enumerate").Op("Trace");
     }, {"x", "undefined", "undefined", "undefined"}},
};

// Shown in test listings and failures by its name.
void PrintTo(const ScopeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScopeProgramTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeProgramTest, TracesAsExpected)
{
    const ScopeCase& test = GetParam();
    ScriptRunner runner(test.version);
    ActionAssembler program;
    test.build(program);
    EXPECT_TRUE(runner.Run(program));
    EXPECT_EQ(runner.host.traces, test.expected);
    EXPECT_TRUE(runner.host.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Scopes, ScopeProgramTest, ::testing::ValuesIn(kScopeCases),
                         [](const ::testing::TestParamInfo<ScopeCase>& info) { return info.param.name; });

TEST(ScriptScopesTest, ValuesLeftOnTheStackReachTheNextBlockOfTheTickOnly)
{
    ScriptRunner runner;
    ActionAssembler leave;
    leave.Push({Str("left behind")});
    ActionAssembler take;
    take.Op("Trace");
    auto code = [](const ActionAssembler& program, int version) {
        std::vector<uint8_t> bytes = program.Bytes();
        return std::make_shared<const KVActionCode>(bytes.data(), static_cast<uint32_t>(bytes.size()), version);
    };
    runner.runtime.BeginTick();
    runner.runtime.Execute(code(leave, 8), runner.root.get(), runner.scope.get());
    runner.runtime.Execute(code(take, 8), runner.root.get(), runner.scope.get());
    runner.runtime.Execute(code(leave, 8), runner.root.get(), runner.scope.get());
    runner.runtime.BeginTick();
    runner.runtime.Execute(code(take, 8), runner.root.get(), runner.scope.get());
    EXPECT_EQ(runner.host.traces, (Lines{"left behind", "undefined"}));
}

// Root: frame 1 sets n and places the child; frame 2 takes the child off the stage.
void PlaceChildRemovedInFrame2(TestMovie& movie, const ActionAssembler& childScript)
{
    KVRenderSpriteDef* child = movie.NewSprite(1, 1);
    TestMovie::Script(child, 0, childScript);
    ActionAssembler rootScript;
    Set(rootScript, "n", Str("root"));
    rootScript.Op("Stop");
    TestMovie::Script(movie.root, 0, rootScript);
    TestMovie::Place(movie.root, 0, 1, 1, "child");
    TestMovie::Remove(movie.root, 1, 1);
}

TEST(ScriptScopesTest, ScriptOfARemovedClipStopsAtItsNextCall)
{
    TestMovie movie(2);
    ActionAssembler script;
    script.Trace(Str("start"));
    SetTarget(script, "_root").Raw("GotoFrame", {1, 0});
    SetTarget(script, "");
    script.Trace(Str("still running"));
    // A method called on undefined only gives undefined; a real call ends the script.
    script.Push({Int(0), Str("missing")}).Op("GetVariable").Push({Str("m")}).Op("CallMethod").Op("Pop");
    script.Trace(Str("after a call on undefined"));
    script.Push({Int(0), Str("anything")}).Op("CallFunction").Op("Pop");
    script.Trace(Str("unreachable"));
    PlaceChildRemovedInFrame2(movie, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(2);
    EXPECT_EQ(host.Take(), (Lines{"start", "still running", "after a call on undefined"}));
}

TEST(ScriptScopesTest, TellTargetOfAMissingNameReadsTheLevelRootsVariables)
{
    TestMovie movie(1);
    ActionAssembler script;
    Set(script, "n", Str("child"));
    SetTarget(script, "clip that does not exist");
    script.TraceVariable("n");
    SetTarget(script, "");
    script.TraceVariable("n");
    KVRenderSpriteDef* child = movie.NewSprite(1, 1);
    TestMovie::Script(child, 0, script);
    ActionAssembler rootScript;
    Set(rootScript, "n", Str("root"));
    TestMovie::Script(movie.root, 0, rootScript);
    TestMovie::Place(movie.root, 0, 1, 1, "child");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"root", "child"}));
}

TEST(ScriptScopesTest, TellTargetSeesTheTargetsVariablesThenTheGlobalOnes)
{
    TestMovie movie(1);
    ActionAssembler script;
    script.Push({Str("_global")}).Op("GetVariable").Push({Str("g"), Str("global")}).Op("SetMember");
    Set(script, "v", Str("root"));
    SetTarget(script, "child");
    script.TraceVariable("g");
    Set(script, "v", Str("set on child"));
    SetTarget(script, "");
    script.TraceVariable("v");
    script.TraceVariable("child.v");
    // SetTarget2 names its target by the value's text: a clip by its path.
    script.Push({Str("child")}).Op("GetVariable").Op("SetTarget2");
    script.TraceVariable("v");
    TestMovie::Script(movie.root, 0, script);
    movie.NewSprite(1, 1);
    TestMovie::Place(movie.root, 0, 1, 1, "child");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"global", "root", "set on child", "set on child"}));
}

// trace(getProperty("", index)): a property of the current target.
void TraceTargetProperty(ActionAssembler& a, int32_t index)
{
    a.Push({Str(""), Int(index)}).Op("GetProperty").Op("Trace");
}

TEST(ScriptScopesTest, PathsPreferChildClipsAndAShapeStandsForItsClip)
{
    TestMovie movie(1);
    KVRenderSpriteDef* outer = movie.NewSprite(1, 1);
    movie.NewSprite(2, 1);
    movie.NewSquare(3, 100);
    TestMovie::Place(outer, 0, 2, 1, "inner");
    TestMovie::Place(outer, 0, 3, 2, "square");
    TestMovie::Place(movie.root, 0, 1, 1, "outer");
    ActionAssembler script;
    // A variable of the child's name hides it as a plain name, not inside a path or as a target.
    Set(script, "outer", Str("variable"));
    script.TraceVariable("outer");
    script.TraceVariable("outer.inner");
    script.TraceVariable("outer.square");
    script.TraceVariable("outer/inner:_name");
    SetTarget(script, "outer");
    TraceTargetProperty(script, 13);
    SetTarget(script, "");
    SetTarget(script, "outer.inner");
    TraceTargetProperty(script, 13);
    SetTarget(script, "");
    // "this" names no clip of a target path; a slash path alone can be a variable's name.
    SetTarget(script, "this.outer");
    TraceTargetProperty(script, 13);
    SetTarget(script, "");
    Set(script, "this/outer", Str("literal"));
    script.TraceVariable("this/outer");
    TestMovie::Script(movie.root, 0, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"variable", "_level0.outer.inner", "_level0.outer", "inner", "outer", "inner",
                                  "undefined", "literal"}));
}

TEST(ScriptScopesTest, ARemovedTargetGivesWayToTheCodesOwnClip)
{
    TestMovie movie(2);
    movie.NewSprite(1, 1);
    TestMovie::Place(movie.root, 0, 1, 1, "child");
    TestMovie::Remove(movie.root, 1, 1);
    ActionAssembler script;
    SetTarget(script, "child");
    TraceTargetProperty(script, 11);
    script.Push({Int(2), Int(1), Str("_root")}).Op("GetVariable").Push({Str("gotoAndStop")}).Op("CallMethod");
    script.Op("Pop");
    TraceTargetProperty(script, 11);
    SetTarget(script, "");
    TestMovie::Script(movie.root, 0, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"/child", "/"}));
}

TEST(ScriptScopesTest, DeclaredPathsInFrameScriptsNameTheVariableTheyLeadTo)
{
    TestMovie movie(1);
    ActionAssembler body;
    body.Push({Str("/:local"), Str("in function")}).Op("DefineLocal");
    body.TraceVariable("_root.local");
    ActionAssembler script;
    script.Push({Str("/:x"), Str("on root")}).Op("DefineLocal");
    script.TraceVariable("x");
    script.Push({Str("/:y")}).Op("DefineLocal2");
    script.Push({Str("y"), Int(1), Str("_root")}).Op("GetVariable").Push({Str("hasOwnProperty")}).Op("CallMethod");
    script.Op("Trace");
    script.DefineFunction("f", {}, body);
    script.Push({Int(0), Str("f")}).Op("CallFunction").Op("Pop");
    TestMovie::Script(movie.root, 0, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"on root", "true", "undefined"}));
}

TEST(ScriptScopesTest, AReferenceToARemovedClipReadsAsEmptyTextWithoutProperties)
{
    TestMovie movie(1);
    ActionAssembler script;
    script.Push({Str("clip"), Int(1), Str("made"), Int(2), Str("_root")}).Op("GetVariable");
    script.Push({Str("createEmptyMovieClip")}).Op("CallMethod").Op("DefineLocal");
    script.TraceVariable("clip");
    script.Push({Int(0), Str("clip")}).Op("GetVariable").Push({Str("removeMovieClip")}).Op("CallMethod").Op("Pop");
    script.TraceVariable("clip");
    script.Push({Str("clip")}).Op("GetVariable").Push({Str("_x")}).Op("GetMember").Op("Trace");
    TestMovie::Script(movie.root, 0, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"_level0.made", "", "undefined"}));
}

// A function defined in a clip whose parent has gone (and been freed) runs on the level root.
TEST(ScriptScopesTest, AFunctionOutlivingItsClipsParentRunsOnTheLevelRoot)
{
    TestMovie movie(3);
    KVRenderSpriteDef* outer = movie.NewSprite(1, 1);
    KVRenderSpriteDef* inner = movie.NewSprite(2, 1);
    ActionAssembler body;
    TraceTargetProperty(body, 11);
    ActionAssembler define;
    define.Push({Str("_global")}).Op("GetVariable").Push({Str("f")}).DefineFunction("", {}, body).Op("SetMember");
    TestMovie::Script(inner, 0, define);
    TestMovie::Place(outer, 0, 2, 1, "inner");
    TestMovie::Place(movie.root, 0, 1, 1, "outer");
    TestMovie::Remove(movie.root, 1, 1);
    ActionAssembler call;
    call.Push({Int(0), Str("_global")}).Op("GetVariable").Push({Str("f")}).Op("CallMethod").Op("Pop");
    TestMovie::Script(movie.root, 0, call);
    TestMovie::Script(movie.root, 2, call);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(3);
    EXPECT_EQ(host.Take(), (Lines{"/outer/inner", "/"}));
}

} // namespace
} // namespace kvtest
