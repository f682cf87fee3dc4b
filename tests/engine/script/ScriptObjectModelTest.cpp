// Classes, super, interfaces, conversions and global helpers of the object model, from compiled
// scripts compared by their trace output.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/script/ScriptTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/as2c/As2Compiler.h"

namespace kvtest {
namespace {

struct ModelCase {
    const char* name;
    int version;
    std::vector<std::pair<const char*, const char*>> classes; // file name, source
    const char* script;
    std::vector<std::string> expected;
};

// Compiles the classes and the script, runs the class blocks then the frame script.
std::vector<std::string> RunModelCase(const ModelCase& c, std::vector<std::string>* errors = nullptr)
{
    TempDir folder;
    for (const auto& [file, source] : c.classes)
        std::ofstream(folder / file) << source;
    kvtools::As2CompileOptions options;
    options.swfVersion = c.version;
    options.classPath.push_back(folder.Path().string());
    kvtools::As2Compiler compiler(options);
    kvtools::As2CompiledScript script;
    std::string error;
    EXPECT_TRUE(compiler.CompileSource("main.as", c.script, script, error)) << error;
    ScriptRunner runner(c.version);
    for (const kvtools::As2ClassBlock& block : script.classes)
        runner.Run(block.actions);
    runner.Run(script.frameActions);
    if (errors)
        *errors = runner.host.errors;
    return runner.host.traces;
}

const ModelCase kScriptObjectModelCases[] = {
    // super stands for the prototype above without being it: members read through it, but it
    // has no "prototype" of its own for instanceof, and a method called through it keeps this.
    {"SuperIsNoPrototypeObject", 8,
     {{"A.as", "class A { var k = 1; function m() { return 'm' + k; } }"},
      {"B.as", "class B extends A { var s; function B() { s = super; trace(super.m()); } }"}},
     "A.prototype.prototype = Object.prototype; var b = new B();"
     "trace(typeof b.s + ' ' + typeof b.s.prototype + ' ' + ({} instanceof b.s) + ' ' + (b.s == A.prototype));",
     {"m1", "object object false false"}},
    // A method found on a grandparent's prototype reaches the level above its own with super.
    {"SuperFromInheritedMethod", 8,
     {{"A.as", "class A { function A() { trace('A()'); } function m() { trace('A.m'); } }"},
      {"B.as", "class B extends A { function B() { super(); trace('B()'); }"
               " function m() { trace('B.m'); super.m(); } }"},
      {"C.as", "class C extends B { function C() { super(); trace('C()'); } }"}},
     "var c = new C(); c.m();",
     {"A()", "B()", "C()", "B.m", "A.m"}},
    // From version 7 an instance inherits "constructor"; every instance knows its __constructor__.
    {"ConstructorMembersByVersion", 7, {},
     "function F() {} var f = new F(); trace(f.hasOwnProperty('constructor')); trace(f.constructor == F);"
     "trace(f.__constructor__ == F);",
     {"false", "true", "true"}},
    // Extends with a primitive superclass boxes it; undefined stands for a new plain object.
    {"ExtendsBoxesAPrimitiveSuperclass", 7, {},
     "var C = function() {}; var p = 7; var D = function() {}; var q;"
     "@PCode {\nPush \"C\"\nGetVariable\nPush \"p\"\nGetVariable\nExtends\n"
     "Push \"D\"\nGetVariable\nPush \"q\"\nGetVariable\nExtends\n}\n"
     "trace(typeof C.prototype.__constructor__ + ' ' + C.prototype.__constructor__ + ' ' + C.prototype.__proto__);"
     "trace(typeof D.prototype + ' ' + typeof D.prototype.constructor);",
     {"object 7 undefined", "object object"}},
    // The older actions convert object operands in the real player's order: the right operand of
    // a subtraction or division first, a property's target before its value, a copy's depth and
    // name before its source; frames and targets given as objects are read as texts.
    {"ConversionOrderOfOlderActions", 6, {},
     "function o(n) { return {valueOf: function() { trace(n + '.valueOf'); return 2; },"
     " toString: function() { trace(n + '.toString'); return 'x' + n; }}; }"
     "var a = o('a'); var b = o('b'); trace(a - b); trace(a / b); trace(a * b);"
     "setProperty(o('t'), _x, o('v')); setProperty(o('t'), _name, o('w'));"
     "duplicateMovieClip(o('s'), o('n'), o('d')); gotoAndStop(o('f'));",
     {"b.valueOf", "a.valueOf", "0", "b.valueOf", "a.valueOf", "1", "a.valueOf", "b.valueOf", "4",
      "t.toString", "v.valueOf", "t.toString", "w.toString", "d.valueOf", "n.toString", "s.toString",
      "f.toString"}},
    // Before version 6 two objects are equal when their primitive values are; later only when
    // they are the same object.
    {"ObjectsEqualByValueBeforeVersion6", 5, {},
     "var a = new Number(1); var b = new Number(1); var c = new Number(2); trace(a == b); trace(a == c);"
     "trace({} == {}); var v = {valueOf: function() { return 1; }}; trace(v == a);",
     {"true", "false", "false", "true"}},
    {"ObjectsEqualOnlyAsThemselvesFromVersion6", 6, {},
     "var a = new Number(1); var b = new Number(1); trace(a == b); trace(a == a);",
     {"false", "true"}},
    {"ConstructorOwnBeforeVersion7", 6, {},
     "function F() {} var f = new F(); trace(f.hasOwnProperty('constructor'));",
     {"true"}},
    // Interfaces are kept by the prototype: subclasses and extended interfaces answer instanceof.
    {"InterfacesThroughSubclasses", 8,
     {{"I.as", "interface I { function f(); }"},
      {"J.as", "interface J extends I { function g(); }"},
      {"X.as", "class X implements J { function f() {} function g() {} }"},
      {"Y.as", "class Y extends X {}"}},
     "var y = new Y(); trace(y instanceof I); trace(y instanceof J); trace(y instanceof X); trace({} instanceof I);",
     {"true", "true", "true", "false"}},
    // NaN equals itself as a number, but a text that reads as no number equals nothing; undefined
    // and null equal only each other; an object without valueOf compares as undefined.
    {"LooseEquality", 6, {},
     "var n = NaN; trace(n == n); trace('x' == n); trace(undefined == 0); trace(null == false);"
     "var bare = {}; bare.__proto__ = undefined; trace(bare == undefined); trace({} == undefined);",
     {"true", "false", "false", "false", "true", "false"}},
    {"UndefinedIsNotZeroInVersion5", 5, {},
     "trace(undefined == 0); trace(false == undefined);",
     {"false", "false"}},
    // Objects without a usable toString read as their type; Object() and Function() without a value
    // answer objects without prototype; Function(v) answers v.
    {"TypeTextsAndBareObjects", 7, {},
     "var o = {}; o.toString = undefined; trace(o); var r = {}; r.toString = function () { return {}; }; trace(r);"
     "trace(Object()); trace(typeof Object()); trace(Object().__proto__); trace(Function('s'));"
     "trace(Function() == Function());",
     {"[type Object]", "[type Object]", "[type Object]", "object", "undefined", "s", "false"}},
    // Addition asks valueOf (a Date toString); a missing method gives undefined, an object result
    // falls back to the text of the original.
    {"AdditionConversions", 7, {},
     "var o = {}; o.valueOf = undefined; trace('' + o);"
     "var p = {}; p.valueOf = function () { return {}; }; p.toString = function () { return 'P'; }; trace('' + p);",
     {"undefined", "P"}},
    // ASSetPropFlags: lists, null for all members (the hidden "__proto__" too), set and clear
    // masks, version-hiding bits.
    {"SetPropFlags", 6, {},
     "var o = {a: 1, b: 2, c: 3}; ASSetPropFlags(o, 'a,b', 1, 0); for (var k in o) trace(k);"
     "ASSetPropFlags(o, null, 0, 1); var n = 0; for (var k in o) n++; trace(n);"
     "ASSetPropFlags(o, 'c', 4, 0); o.c = 9; trace(o.c);"
     "ASSetPropFlags(o, 'a', 128, 0); trace(o.a); ASSetPropFlags(o, 'a', 256, 0); trace(o.a);",
     {"c", "4", "3", "1", "undefined"}},
    // Members added after version 5 are unseen by version 5 movies (Function, _global and the
    // version 6 methods alike); a write makes the member the movie's own, keeping its other flags.
    {"Version5Members", 5, {},
     "var o = {}; trace(typeof o.hasOwnProperty); trace(typeof o.watch); trace(typeof _global);"
     "trace(typeof Function); function f() {} trace(typeof f.call); o.x = 1; ASSetPropFlags(o, 'x', 129, 0);"
     "trace(o.x); o.x = 2; trace(o.x); var s = ''; for (var k in o) s += k; trace(s);",
     {"undefined", "undefined", "undefined", "undefined", "function", "undefined", "2", ""}},
    {"Version6Members", 6, {},
     "var o = {x: 1}; trace(typeof o.hasOwnProperty); trace(typeof Function);"
     "ASSetPropFlags(o, 'x', 1024, 0); trace(o.x); ASSetPropFlags(o, 'x', 4096, 1024); trace(o.x);",
     {"function", "function", "undefined", "undefined"}},
    {"Version7Members", 7, {},
     "var o = {x: 1}; ASSetPropFlags(o, 'x', 1024, 0); trace(o.x); ASSetPropFlags(o, 'x', 4096, 1024); trace(o.x);",
     {"1", "undefined"}},
    // ASSetNative: methods by name, version prefixes, existing members keep their place.
    {"SetNative", 7, {},
     "var o = {x: 1}; ASSetNative(o, 200, 'x,6a,8b,1c'); trace(typeof o.x); trace(typeof o.a); trace(typeof o.b);"
     "trace(typeof o.c); var s = ''; for (var k in o) s += k; trace(s);",
     {"function", "function", "undefined", "function", "cbax"}},
    // __resolve answers reads of missing members, method calls included; a plain object stops it.
    {"Resolve", 8, {},
     "var o = {}; o.__resolve = function (n) { return 'r:' + n; }; trace(o.foo); trace(o.bar == 'r:bar');"
     "var f = {}; f.__resolve = function (n) { return function () { return 'called ' + n; }; }; trace(f.go());"
     "o.__resolve = {}; trace(o.foo);",
     {"r:foo", "true", "called go", "undefined"}},
    // A watcher of a member only the prototype has sees the inherited value as the old one.
    {"WatchInheritedValue", 8, {},
     "function P() {} P.prototype.v = 'base'; var o = new P();"
     "o.watch('v', function (name, before, after) { trace(before + '>' + after); return after; });"
     "o.v = 'own'; trace(o.v);",
     {"base>own", "own"}},
    // An inherited getter without setter is read-only for instances.
    {"InheritedReadOnlyProperty", 8, {},
     "function P() {} P.prototype.addProperty('p', function () { return 5; }, null); var o = new P(); o.p = 10;"
     "trace(o.p); trace(o.hasOwnProperty('p'));",
     {"5", "false"}},
    // A setter or getter running inside itself stops after 65 levels; the refused read answers the
    // value last handed to the setter. A getter may delete its own property while it runs.
    {"AccessorRecursion", 7, {},
     "var n = 0; var o = {}; o.addProperty('p', function () { return o.p; }, function (v) { n++; o.p = 'f'; });"
     "o.p = 'b'; trace(n); trace(o.p); var d = {}; d.addProperty('q', function () { delete d.q; return 1; }, null);"
     "trace(d.q); trace(d.q);",
     {"65", "b", "1", "undefined"}},
    // A getter that writes its property and a setter that reads it count against one limit:
    // 65 calls in all, whichever of the two each is.
    {"AccessorRecursionThroughBoth", 7, {},
     "var n = 0; var o = {}; o.addProperty('p', function () { n++; o.p = 'h'; return 'e'; },"
     "function (v) { n++; return o.p; }); o.p = 'b'; trace(n); n = 0; trace(o.p); trace(n);",
     {"65", "e", "65"}},
    // A watcher over an inherited getter/setter pair sees the value the member held before the
    // pair replaced it; the setter gets what the watcher answers.
    {"WatchInheritedProperty", 7, {},
     "var p = {x: 3}; p.addProperty('x', function () { return 0; }, function (v) { trace('set ' + v); });"
     "var o = {}; o.__proto__ = p; o.watch('x', function (n, old, v) { trace(old); return v + 1; }); o.x = 4;",
     {"3", "set 5"}},
    // A String object owns a hidden, lasting, writable length; a plain string still has one.
    {"StringObjectLength", 7, {},
     "var s = new String('blah'); var k = ''; for (var i in s) k += i; trace(k + s.length + s.hasOwnProperty('length'));"
     "s.length = 'hmm'; delete s.length; trace(s.length); trace('ab'.length);",
     {"4true", "hmm", "2"}},
    // Methods of undefined do not exist; a method name that is an object is its text.
    {"MethodNames", 7, {},
     "trace(undefined.toString()); var f = function () { trace('f'); }; var k = {toString: function () { return ''; }};"
     "f[k]();",
     {"undefined", "f"}},
    // for-in lists an array's keys, elements and named members alike, newest first; shift and
    // reverse store the elements they move again.
    {"ArrayKeyOrder", 8, {},
     "var a = new Array(4); a[1] = 'x'; a[0] = 'y'; a.foo = 1; a[3] = 'z'; var s = ''; for (var k in a) s += k + ',';"
     "trace(s); var b = [1, 2, 3]; b.reverse(); s = ''; for (var k in b) s += k + ','; trace(s);",
     {"3,foo,0,1,", "2,0,1,"}},
    // Listeners are matched with ==, the newest equal one replaced; no event sends nothing.
    {"BroadcasterListeners", 8, {},
     "var b = {}; AsBroadcaster.initialize(b); b.addListener(undefined); b.addListener(null);"
     "trace(b._listeners.length); trace(b._listeners[0]); trace(b.broadcastMessage());"
     "trace(b.removeListener(undefined)); trace(b.removeListener(undefined));",
     {"1", "null", "undefined", "true", "false"}},
    // A message is answered true with or without listeners. The list is read as the calls go: a
    // listener that removes itself makes the next one be skipped, one removed before its turn is
    // not called, one added waits for the next message.
    {"BroadcastReadsListLive", 8, {},
     "var b = {}; AsBroadcaster.initialize(b); trace(b.broadcastMessage('e')); var s = '';"
     "var x = {e: function () { s += 'x'; b.removeListener(x); }}; var y = {e: function () { s += 'y'; b.removeListener(z); }};"
     "var z = {e: function () { s += 'z'; }}; var w = {e: function () { s += 'w'; b.addListener(x); }};"
     "b.addListener(x); b.addListener(w); b.addListener(y); b.addListener(z); b.broadcastMessage('e'); trace(s);"
     "s = ''; b.broadcastMessage('e'); trace(s); b._listeners = 'none'; trace(b.broadcastMessage('e'));",
     {"true", "xy", "wy", "true"}},
    // Long member lists are searched by hash: names differing only in case stay apart from version
    // 7 (the first of equal names wins), deleted members are gone and come back when set again.
    {"LongMemberListCaseSensitive", 8, {},
     "var o = {}; for (var i = 0; i < 20; i++) o['m' + i] = i; o.K = 'upper'; o.k = 'lower';"
     "trace(o.m0 + ',' + o.m19 + ',' + o.K + ',' + o.k + ',' + o.M19); delete o.m5; trace(o.m5);"
     "o.m5 = 'again'; trace(o.m5); delete o.K; trace(o.K + ',' + o.k); var n = 0; for (var k in o) n++; trace(n);",
     {"0,19,upper,lower,undefined", "undefined", "again", "undefined,lower", "21"}},
    // super(...) of an Array subclass fills the instance being made, as new Array(...) does; the
    // same constructor called as a function answers a new array and leaves this alone.
    {"ArraySubclassSuperFillsInstance", 8,
     {{"L.as", "class L extends Array { function L(a, b) { super(a, b); } }"},
      {"N.as", "class N extends Array { function N(n) { super(n); Array.call(this, 7, 8, 9); } }"}},
     "var l = new L(3, 4); trace(l.length + ' ' + l + ' ' + (l instanceof Array));"
     "var n = new N(2); trace(n.length); l[3] = 'x'; trace(l.length);",
     {"2 3,4 true", "2", "4"}},
    // A getter's super is the prototype above its this object's own, wherever the getter was
    // found: a getter reached through super from a grandchild's getter finds itself again, until
    // the accessor depth limit answers undefined.
    {"SuperInGetterIsAboveThisPrototype", 8,
     {{"P.as", "class P { function get g() { return 'P'; } }"},
      {"Q.as", "class Q extends P { function get g() { return 'Q>' + super.g; } }"},
      {"R.as", "class R extends Q { function get g() { return 'R>' + super.g; } }"}},
     "var q = new Q(); trace(q.g); var r = new R(); var s = r.g; trace(s.substr(0, 8) + ' ' + (s.indexOf('P') < 0));"
     "trace('after');",
     {"Q>P", "R>Q>Q>Q> true", "after"}},
    // Object is a function like every other class: it inherits Function.prototype in every version.
    {"ObjectInheritsFunctionPrototype", 5, {},
     "trace(typeof Object.call + ' ' + typeof Object.apply + ' ' + (Object.__proto__ == Object.prototype));",
     {"function function false"}},
    {"LongMemberListCaseFolded", 6, {},
     "var o = {}; for (var i = 0; i < 20; i++) o['m' + i] = i; o.K = 'upper'; o.k = 'lower';"
     "trace(o.M19 + ',' + o.K); delete o.M3; trace(o.m3 == undefined); o.M3 = 3; trace(o.m3);"
     "var g = Math; trace(g.ABS(-2) + g.abs(-3));",
     {"19,lower", "true", "3", "5"}},
};

// Shown in test listings and failures by its name.
void PrintTo(const ModelCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptObjectModel : public testing::TestWithParam<ModelCase> {};

TEST_P(ScriptObjectModel, TracesAsExpected)
{
    EXPECT_EQ(RunModelCase(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptObjectModel, testing::ValuesIn(kScriptObjectModelCases),
                         [](const testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

// A prototype chain that loops stops the running scripts with a report instead of hanging.
TEST(ScriptObjectModelSafety, EndlessPrototypeChainStopsTheScript)
{
    ModelCase loop{"", 7, {}, "var a = {}; a.__proto__ = a; trace(a.x); trace('after');", {}};
    std::vector<std::string> errors;
    EXPECT_TRUE(RunModelCase(loop, &errors).empty());
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace kvtest
