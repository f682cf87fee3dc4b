// The this object and super a call runs with (apply/call, locals, own methods) and how the global
// object reads, from scripts compared by their trace output.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/script/ActionAssembler.h"
#include "tests/engine/script/ScriptTestSupport.h"
#include "tests/engine/script/CompiledScriptRun.h"

namespace kvtest {
namespace {

struct CallThisCase {
    const char* name;
    int version;
    const char* script;
    std::vector<std::string> expected;
};

std::vector<std::string> RunCase(const CallThisCase& c)
{
    return RunCompiledScript(c.version, c.script);
}

const CallThisCase kScriptCallThisCases[] = {
    // undefined, null or no this at all runs the function on the global object.
    {"ApplyAndCallWithoutAnObjectThis", 7,
     "function w(a) { trace(typeof this + ' ' + (this === _global) + ' ' + a); }"
     "w.apply(undefined, ['x']); w.call(null, 'y'); w.apply(); w.call();",
     {"object true x", "object true y", "object true undefined", "object true undefined"}},
    // A variable named this that frame code stores is the script's own: it never lands on the clip.
    {"FrameCodeThisIsTheScripts", 6,
     "var t = this; set('this', 5); trace(eval('this')); trace('[' + t['this'] + ']');"
     "function f() { return eval('this') == t; } trace(f());",
     {"5", "[]", "true"}},
    // A this stored inside a with block lasts until the block ends, in frame code and in a call
    // that keeps its variables by name; one stored before the block holds inside it.
    {"ThisStoredInAWithBlockEndsWithIt", 6,
     "var o = {name: 'o'}; var c = {name: 'c'};"
     "with (o) { set('this', o); trace(this.name); with (c) { set('this', c); trace(this.name); } trace(this.name); }"
     "trace(typeof this.name);"
     "function f() { with (o) { set('this', o); } var r = this.name; set('this', o); with (c) { r += this.name; }"
     " return r + this.name; }"
     "trace(f.call(c));",
     {"o", "c", "o", "undefined", "coo"}},
    // Version 4 sees the global object's members, but not the version-5 constants NaN and Infinity.
    {"Version4SeesGlobalsButTheNumberConstants", 4,
     "trace(typeof Math); trace(Math.max(2, 3)); trace(parseInt('12')); trace(typeof NaN); trace(typeof Infinity);",
     {"object", "3", "12", "undefined", "undefined"}},
    // apply spreads any object with a length; texts and other primitives give no arguments, and a
    // huge length is bounded.
    {"ApplyTakesArrayLikeObjects", 7,
     "function f(a, b) { trace(a + ' ' + b); }"
     "var fake = {length: 2}; fake[0] = 'p'; fake[1] = 5; f.apply(null, fake);"
     "f.apply(null, 'ab'); f.apply(null, {length: 1e12});",
     {"p 5", "undefined undefined", "undefined undefined"}},
    // super kept in a variable calls with the this it was made for, in a method and in a getter (the
    // method it reaches finds its own super from there); a getter the object holds itself still has
    // one, with nothing above.
    {"SuperKeptInAVariableCallsOnItsThis", 7,
     "function A() {} A.prototype.addProperty('p', function() { return 'p:' + this.tag; }, null);"
     "A.prototype.m = function() { return 'm:' + this.tag; };"
     "function B() { this.tag = 'b'; } B.prototype = new A();"
     "B.prototype.r = function() { "
     "var s; @PCode {\nPush \"s\", \"super\"\nGetVariable\nSetVariable\n}\n"
     "return typeof s + ' ' + s.p + ' ' + s.m(); };"
     "function C() { this.tag = 'c'; } C.prototype = new B();"
     "C.prototype.addProperty('g', function() { "
     "var s; @PCode {\nPush \"s\", \"super\"\nGetVariable\nSetVariable\n}\n"
     "return s.r(); }, null);"
     "var o = {tag: 'o'}; o.addProperty('g', function() { "
     "var s; @PCode {\nPush \"s\", \"super\"\nGetVariable\nSetVariable\n}\n"
     "return typeof s + ' ' + s.toString; }, null);"
     "trace(new B().r()); trace(new C().g); trace(o.g);",
     {"object p:b m:b", "object p:c m:c", "object undefined"}},
    {"GlobalReadsAsItsType", 7, "trace(_global); trace(String(_global));", {"[type Object]", "[type Object]"}},
};

// Shown in test listings and failures by its name.
void PrintTo(const CallThisCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptCallThis : public testing::TestWithParam<CallThisCase> {};

TEST_P(ScriptCallThis, TracesAsExpected)
{
    EXPECT_EQ(RunCase(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptCallThis, testing::ValuesIn(kScriptCallThisCases),
                         [](const testing::TestParamInfo<CallThisCase>& info) { return info.param.name; });

// Calls the compiler cannot write, assembled by hand.
struct AssembledCase {
    const char* name;
    std::function<void(ActionAssembler&)> build;
    std::vector<std::string> expected;
};

// Calls the function held by a variable with no arguments and drops the result.
void CallByName(ActionAssembler& a, const char* name)
{
    a.Push({Int(0), Str(name)}).Op("CallFunction").Op("Pop");
}

// function Base() { trace('base ' + this.tag); }
// function Sub() { this.tag = 'x'; Base.prototype[''](); }  (Sub's flags as given; this in register 1)
// Sub.prototype.__proto__ = Base.prototype; Sub.prototype.__constructor__ = Base; new Sub();
void BuildCallAbove(ActionAssembler& a, uint16_t subFlags)
{
    ActionAssembler base;
    base.Push({Str("base "), Str("this")}).Op("GetVariable").Push({Str("tag")}).Op("GetMember").Op("Add2").Op("Trace");
    a.DefineFunction("Base", {}, base);
    ActionAssembler sub;
    sub.Push({Reg(1), Str("tag"), Str("x")}).Op("SetMember");
    sub.Push({Int(0), Str("Base")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember");
    sub.Push({Str("")}).Op("CallMethod").Op("Pop");
    a.DefineFunction2("Sub", 2, subFlags, {}, sub);
    auto subPrototype = [&a] { a.Push({Str("Sub")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember"); };
    subPrototype();
    a.Push({Str("__proto__"), Str("Base")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember").Op("SetMember");
    subPrototype();
    a.Push({Str("__constructor__"), Str("Base")}).Op("GetVariable").Op("SetMember");
    a.Push({Int(0), Str("Sub")}).Op("NewObject").Op("Pop");
}

const AssembledCase kAssembledCases[] = {
    // function outer() { var tag = 'local'; var inner = function () { trace(this.tag); }; inner(); }
    {"LocalFunctionRunsOnTheLocals", [](ActionAssembler& a) {
         ActionAssembler inner;
         inner.Push({Str("this")}).Op("GetVariable").Push({Str("tag")}).Op("GetMember").Op("Trace");
         ActionAssembler outer;
         outer.Push({Str("tag"), Str("local")}).Op("DefineLocal");
         outer.Push({Str("inner")}).DefineFunction("", {}, inner).Op("DefineLocal");
         CallByName(outer, "inner");
         a.DefineFunction("outer", {}, outer);
         CallByName(a, "outer");
     }, {"local"}},
    // o = {}; o.m = function () { trace(super); }; o.m(): the method is o's class's, and a plain
    // object's class has none above it.
    {"SuperOfAnOwnMethodIsAboveTheClass", [](ActionAssembler& a) {
         ActionAssembler body;
         body.Push({Reg(1)}).Op("Trace");
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("DefineLocal");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("m")}).DefineFunction2("", 2, 0x10, {}, body).Op("SetMember");
         a.Push({Int(0), Str("o")}).Op("GetVariable").Push({Str("m")}).Op("CallMethod").Op("Trace");
     }, {"[type Object]", "undefined"}},
    // A constructor calls the class above its own through the prototype above the one it was found
    // on (the unnamed method of that prototype). Whether or not the body can name super, the call
    // finds the same class: Base runs, on the prototype it was called through.
    {"ClassAboveFoundWhenTheBodyCanNameSuper", [](ActionAssembler& a) { BuildCallAbove(a, 0x01); }, {"base undefined"}},
    {"ClassAboveFoundWhenTheBodySuppressesSuper", [](ActionAssembler& a) { BuildCallAbove(a, 0x21); },
     {"base undefined"}},
    // A function called as its own unnamed method has no this.
    {"FunctionAsItsOwnUnnamedMethodHasNoThis", [](ActionAssembler& a) {
         ActionAssembler body;
         body.Push({Str("this")}).Op("GetVariable").Op("TypeOf").Op("Trace");
         a.DefineFunction("w", {}, body);
         a.Push({Int(0), Str("w")}).Op("GetVariable").Push({Str("")}).Op("CallMethod").Op("Pop");
     }, {"undefined"}},
};

// Shown in test listings and failures by its name.
void PrintTo(const AssembledCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptCallThisAssembled : public testing::TestWithParam<AssembledCase> {};

TEST_P(ScriptCallThisAssembled, TracesAsExpected)
{
    ActionAssembler program;
    GetParam().build(program);
    ScriptRunner runner(7);
    EXPECT_TRUE(runner.Run(program));
    EXPECT_EQ(runner.host.traces, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptCallThisAssembled, testing::ValuesIn(kAssembledCases),
                         [](const testing::TestParamInfo<AssembledCase>& info) { return info.param.name; });

} // namespace
} // namespace kvtest
