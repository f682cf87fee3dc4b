// Array elements with flags of their own, numbered built-in methods and texts joined in place,
// from compiled scripts compared by their trace output.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/script/CompiledScriptRun.h"

namespace kvtest {
namespace {

struct RuleCase {
    const char* name;
    int version;
    const char* script;
    std::vector<std::string> expected;
};

std::vector<std::string> RunRuleCase(const RuleCase& c)
{
    std::vector<std::string> errors;
    std::vector<std::string> traces = RunCompiledScript(c.version, c.script, &errors);
    EXPECT_TRUE(errors.empty());
    return traces;
}

// Traces the elements and then the keys a for-in loop visits.
constexpr const char* kShow =
    "function show(a) { var l = ''; for (var k in a) l += k + ','; trace(a + ' / ' + l); }\n";

std::string WithShow(const char* body)
{
    return std::string(kShow) + body;
}

const std::string kReverse = WithShow(
    "var cases = [[1, 0], [2, 0], [6, 0], [3, 1], [6, 3], [7, 1], [1, 2]];"
    "for (var i = 0; i < cases.length; i++) {"
    "  var a = [1, 2, 3, 4, 5]; ASSetPropFlags(a, '' + cases[i][1], cases[i][0], 0);"
    "  a.reverse(); show(a); }");
const std::string kShift = WithShow(
    "var cases = [[1, 0], [2, 1], [6, 0], [6, 1], [6, 2], [3, 2]];"
    "for (var i = 0; i < cases.length; i++) {"
    "  var a = [1, 2, 3]; ASSetPropFlags(a, '' + cases[i][1], cases[i][0], 0);"
    "  trace(a.shift()); show(a); }"
    "var b = [1, 2, 3]; ASSetPropFlags(b, '2', 2, 0); b.shift(); trace(b.length + ' ' + b[2]);");
const std::string kUnshift = WithShow(
    "var cases = [[2, 0], [6, 1], [7, 2], [4, 0]];"
    "for (var i = 0; i < cases.length; i++) {"
    "  var a = [1, 2, 3]; ASSetPropFlags(a, '' + cases[i][1], cases[i][0], 0);"
    "  trace(a.unshift(42, 43, 44)); show(a); }");
const std::string kDeleteAndAll = WithShow(
    "var a = [1, 2, 3]; ASSetPropFlags(a, '1', 2, 0);"
    "trace(delete a[1]); trace(delete a[0]); trace(delete a[0]); show(a); trace(a.length);"
    "var b = [1, 2, 3]; ASSetPropFlags(b, null, 1, 0); show(b);"
    "ASSetPropFlags(b, '1', 0, 1); show(b);"
    "var c = [1, 2]; ASSetPropFlags(c, '0', 4, 0); c[0] = 9; c[1] = 8; show(c);");

const std::string kNumbered =
    "var d = new Date(1234);"
    "d.t = ASnative(103, 16); trace(typeof d.t + ' ' + d.t());"
    "d.u = ASnative(103, 128); trace(d.u());"
    "trace(ASnative(200, 17)(2, 10) + ' ' + ASnative(200, 0)(-3));"
    "trace(typeof ASnative(103, 99) + ' ' + d.m + ' ' + typeof ASnative(7777, 0) + ' ' + typeof ASnative(103));"
    "d.n = ASnative(103, 99); trace(d.n(1));"
    "ASSetNative(d, 103, 'a,,b', 14); trace(d.b() + ' ' + typeof d.a);"
    "var first = {valueOf: function() { trace('valueOf'); return 16; }};"
    "ASSetNative(d, 103, 'c', first); trace(d.c());"
    "ASSetNative(d, 200, 'p', 17); trace(d.p(3, 2));"
    "var a = [3, 1]; a.f = ASnative(252, 1); a.g = ASnative(252, 11); a.h = ASnative(101, 5);"
    "trace(a.f(7) + ' ' + a.g() + ' ' + a.h('f') + ' ' + ASnative(100, 0)('a b'));";

const std::string kAppend =
    "var s = ''; for (var i = 0; i < 200; i++) s += 'ab'; trace(s.length + ' ' + s.substr(396));"
    "var t = s; s += 'x'; trace(t.length + ' ' + s.length);"
    "var u = 'q'; for (var j = 0; j < 4; j++) u += u; trace(u);"
    "function local(n) { var r = ''; for (var k = 0; k < n; k++) r += k; return r; } trace(local(12));"
    "var w = 'a'; this.watch('w', function(name, before, after) { trace(before + '>' + after); return after + '!'; });"
    "w += 'b'; w += 'c'; trace(w); this.unwatch('w');"
    "var ro = 'r'; ASSetPropFlags(this, 'ro', 4, 0); ro += 'z'; trace(ro);"
    "var o = {v: 'm'}; with (o) { v += 'n'; } trace(o.v);"
    "o.w = ''; for (var m = 0; m < 3; m++) o.w += m; var held = o.w; o.w += 'x'; trace(held + ' ' + o.w);"
    "var p = {t: 'a'}; p.watch('t', function(name, before, after) { return after + '!'; }); p.t += 'b'; trace(p.t);";

const std::string kWatchNesting =
    "var o = {p: 0}; var calls = 0;"
    "o.watch('p', function(name, before, after) { calls++; o.p = after + 1; return after; });"
    "o.p = 1; trace(calls + ' ' + o.p);"
    "var q = {}; var gets = 0; var sets = 0;"
    "q.addProperty('p', function() { gets++; return 'G'; }, function(v) { sets++; });"
    "var depth = 0; var seen = '';"
    "q.watch('p', function(name, before, after) { depth++;"
    "  if (depth < 65) q.p = after; else { seen = q.p + ' ' + gets; q.p = 'z'; seen += ' ' + q.p + ' ' + sets; }"
    "  depth--; return after; });"
    "q.p = 'x'; trace(seen + ' / ' + gets + ' ' + sets + ' ' + q.p);";

const RuleCase kScriptElementRulesCases[] = {
    // A watcher's own stores call it again, nested up to 65 deep; the deepest one's store goes
    // in as given. While a watcher is that deep, its name's getter/setter pair gives way to its
    // plain value; the stores unwind through the setter, each with what its watcher answered.
    {"WatchersNestToALimit", 8, kWatchNesting.c_str(), {"65 1", "undefined 0 z 0 / 0 65 G"}},
    // Reverse swaps pairs from the outside in, each slot deleted then set: a permanent slot
    // keeps its place in the key order, a read-only one that survived keeps its value, and a
    // hidden one deleted comes back visible; the middle element is not touched.
    {"ReverseWithElementFlags", 8, kReverse.c_str(),
     {"5,4,3,2,1 / 3,1,4,0,2,", "5,4,3,2,1 / 3,1,4,2,0,", "1,4,3,2,1 / 3,1,4,2,0,",
      "5,4,3,2,1 / 3,4,0,2,", "5,4,3,4,1 / 1,4,0,3,2,", "5,2,3,2,1 / 3,4,0,2,",
      "5,4,3,2,1 / 3,1,4,0,"}},
    // Shift moves each element one place down; a permanent last slot outlives the shorter
    // length as a member of its index name.
    {"ShiftWithElementFlags", 8, kShift.c_str(),
     {"1", "2,3 / 1,0,", "1", "2,3 / 0,1,", "1", "1,3 / 1,0,", "1", "2,2 / 0,1,", "1", "2,3 / 1,0,2,", "1",
      "2,3 / 1,0,", "2 3"}},
    {"UnshiftWithElementFlags", 8, kUnshift.c_str(),
     {"6", "42,43,44,1,2,3 / 2,1,3,4,5,0,", "6", "42,2,44,1,2,3 / 2,0,3,4,5,1,", "6",
      "42,43,3,1,2,3 / 1,0,3,4,5,", "6", "42,43,44,1,2,3 / 2,1,0,3,4,5,"}},
    {"DeleteAndFlagsOfAllElements", 8, kDeleteAndAll.c_str(),
     {"false", "true", "false", "undefined,2,3 / 2,1,", "3", "1,2,3 / ", "1,2,3 / 1,", "1,8 / 1,0,"}},
    // ASnative and ASSetNative name built-in methods by table and index; an index a table leaves
    // unused is a function that does nothing, a table the player lacks gives nothing.
    {"NumberedNatives", 8, kNumbered.c_str(),
     {"function 1234", "1970", "1024 3", "function undefined undefined undefined", "undefined",
      "1234 function", "valueOf", "1234", "9", "3 7,1,3 true a%20b"}},
    // Appending to a text: other holders keep their text, a watcher sees each store, a read-only
    // variable stays, and locals in registers and with blocks append as well.
    {"TextAppends", 8, kAppend.c_str(),
     {"400 abab", "400 401", "qqqqqqqqqqqqqqqq", "01234567891011", "a>ab", "ab!>ab!c", "ab!c!", "r", "mn", "012 012x", "ab!"}},
    // A key written as a number but not as an element's name (blanks, a sign, leading zeros) stays
    // a member of that name, yet grows the length over its number wrapped to 32 bits; so does an
    // index too large to keep as an element.
    {"LooseIndexKeysGrowTheLength", 8,
     "var keys = [' 12', '\\t3', '+7', '-0', '0012', '-5', '12 ', '1e1', '0x10', '2147483646', '4294967297'];"
     "for (var i = 0; i < keys.length; i++) {"
     "  var a = []; a[keys[i]] = 'v'; trace(a.length + ' ' + a[keys[i]] + ' ' + a[Number(keys[i])]);"
     "}",
     {"13 v undefined", "4 v undefined", "8 v undefined", "1 v undefined", "13 v undefined", "0 v v",
      "0 v undefined", "0 v undefined", "0 v undefined", "2147483647 v v", "2 v v"}},
    // A length whose 32-bit wrap is negative: push, unshift, pop, shift and splice count from it
    // in 32 bits, and what lands below index 0 is a member of that name.
    {"NegativeLengthsCountInThirtyTwoBits", 8,
     "function keys(o) { var k = []; for (var n in o) k.push(n + '=' + o[n]); k.sort(); return k.join(','); }"
     "var lengths = [-1, 4294967295, 2147483648];"
     "for (var i = 0; i < lengths.length; i++) {"
     "  var a = [1, 2, 3]; a.length = lengths[i]; var r = a.push(7, 8, 9) + ' ' + keys(a);"
     "  r += ' ' + a.pop() + ' ' + a.length;"
     "  var b = [1]; b.length = lengths[i]; r += ' ' + b.unshift(5) + ' ' + b.shift() + ' ' + b.length;"
     "  var c = [1]; c.length = lengths[i]; var s = c.splice(-1, 2, 'x', 'y');"
     "  r += ' ' + typeof s + ' ' + s.length + ' ' + c.length + ' ' + keys(c);"
     "  trace(r);"
     "}",
     {"2 -1=7,0=8,1=9 9 1 0 undefined 0 undefined undefined -1 ",
      "2 -1=7,0=8,1=9 9 1 0 undefined 0 undefined undefined 4294967295 ",
      "-2147483645 -2147483646=9,-2147483647=8,-2147483648=7 9 -2147483646 -2147483647 undefined -2147483648 object 1 "
      "-2147483647 -2147483648=y,2147483647=x"}},
};

// Shown in test listings and failures by its name.
void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptElementRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ScriptElementRules, TracesAsExpected)
{
    EXPECT_EQ(RunRuleCase(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptElementRules, testing::ValuesIn(kScriptElementRulesCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvtest
