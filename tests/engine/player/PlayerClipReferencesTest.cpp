// What a script's reference to a clip designates once the clip leaves the stage or is renamed, and
// the argument and property rules of clips made by script.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/player/CompiledMovieRun.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

struct ScriptCase {
    const char* what;
    const char* source;
    const char* traced; // every trace joined by '|'
};

std::string Joined(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "|") + line;
    return text;
}

void RunCases(const ScriptCase* begin, const ScriptCase* end, int version)
{
    for (const ScriptCase* c = begin; c != end; ++c)
        EXPECT_EQ(Joined(RunCompiledMovie(c->source, version)), c->traced) << c->what << " (version " << version << ")";
}

TEST(PlayerClipReferencesTest, AReferenceFindsTheClipNowAtThePathItWasMadeWith)
{
    const ScriptCase cases[] = {
        {"nothing at the path: an empty text that still says movieclip",
         "var a = createEmptyMovieClip('a', 1); var r = a; a.removeMovieClip();"
         "trace('[' + r + ']'); trace(typeof r); trace(r._name == undefined); trace(r == undefined);",
         "[]|movieclip|true|false"},
        {"a clip made later at the path is found, members and all",
         "var r = createEmptyMovieClip('a', 1); r.removeMovieClip(); var b = createEmptyMovieClip('a', 2); b.v = 7;"
         "trace(r); trace(r.v); trace(r.getDepth()); trace(r == b); r.w = 3; trace(b.w);",
         "_level0.a|7|2|true|3"},
        {"once that clip is renamed, the reference finds nothing again; renamed back, it does",
         "var r = createEmptyMovieClip('a', 1); r.removeMovieClip(); var b = createEmptyMovieClip('a', 2);"
         "b._name = 'c'; trace('[' + r + ']'); b._name = 'a'; trace(r);",
         "[]|_level0.a"},
        {"a clip renamed while on the stage is still its references' clip",
         "var c = createEmptyMovieClip('d', 1); var r = c; c._name = 'e'; trace(r); trace(r.getDepth());",
         "_level0.e|1"},
        {"the path is the one the reference was made with, copies included",
         "var mk = createEmptyMovieClip('mk', 1); var r = mk; mk._name = 'mk2'; var t = r; var late = _root.mk2;"
         "mk.removeMovieClip(); createEmptyMovieClip('mk', 2); createEmptyMovieClip('mk2', 3);"
         "trace(r); trace(t); trace(late);",
         "_level0.mk|_level0.mk|_level0.mk2"},
        {"a parent renamed before the removal leaves the old path to search",
         "var o = createEmptyMovieClip('o1', 1); var q = o.createEmptyMovieClip('q1', 1); var r = q;"
         "o._name = 'o9'; q.removeMovieClip(); o.createEmptyMovieClip('q1', 2); trace('[' + r + ']');"
         "o._name = 'o1'; trace(r);",
         "[]|_level0.o1.q1"},
        {"a nested reference follows the clip now at its parent's path",
         "var p = createEmptyMovieClip('p', 1); var k = p.createEmptyMovieClip('k', 1); p.removeMovieClip();"
         "createEmptyMovieClip('p', 2).createEmptyMovieClip('k', 5); trace(k); trace(k.getDepth());",
         "_level0.p.k|5"},
    };
    for (int version : {6, 8})
        RunCases(std::begin(cases), std::end(cases), version);
}

TEST(PlayerClipReferencesTest, AVariableUnderAChildsNameIsTheScriptsOwn)
{
    // The variable outlives the child's new name and its removal; the child's own entry does not.
    const ScriptCase cases[] = {
        {"renamed child",
         "var mc = createEmptyMovieClip('mc', 1); mc._name = 'other'; trace(typeof _root.mc); trace(_root.mc._name);"
         "trace(typeof _root.other);",
         "movieclip|other|movieclip"},
        {"removed child", "var mc = createEmptyMovieClip('mc', 1); mc.removeMovieClip(); trace(typeof mc);",
         "movieclip"},
        {"a child no script wrote goes with it",
         "createEmptyMovieClip('n', 1); _root.n.removeMovieClip(); trace(typeof _root.n);", "undefined"},
        {"a gone clip as an action's target is the empty target, the current clip",
         "_root._x = 3; var g = createEmptyMovieClip('g', 1); g._x = 9; g.removeMovieClip();"
         "trace(getProperty(g, _x)); setProperty(g, _y, 4); trace(_root._y);",
         "3|4"},
        {"a Color is made only for a clip on the stage",
         "var g = createEmptyMovieClip('g', 1); g.removeMovieClip(); trace(new Color(g).getRGB());", "undefined"},
    };
    RunCases(std::begin(cases), std::end(cases), 8);
}

TEST(PlayerClipReferencesTest, GotoTakesWholeFramesAndPlainNumberTexts)
{
    // A fresh clip made by script has one frame and stands before it until a goto reaches it.
    struct GotoCase {
        const char* frame;
        const char* current;
    };
    const GotoCase cases[] = {
        {"1", "1"},       {"7", "1"},         {"'1e3'", "1"},  {"'+3'", "1"},    {"1.5", "0"},
        {"true", "0"},    {"' 12'", "0"},     {"'\\t3'", "0"}, {"'0x1A'", "0"},  {"'12abc'", "0"},
        {"Infinity", "0"}, {"'Infinity'", "0"}, {"NaN", "0"},  {"-1", "0"},      {"{valueOf: function() { return 1; }}", "0"},
    };
    for (const GotoCase& c : cases) {
        const std::string source =
            std::string("var c = createEmptyMovieClip('c', 1); c.gotoAndStop(") + c.frame + "); trace(c._currentframe);";
        EXPECT_EQ(Joined(RunCompiledMovie(source, 8)), c.current) << c.frame;
    }
}

TEST(PlayerClipReferencesTest, PropertyAndArgumentRulesOfScriptClips)
{
    const ScriptCase cases[] = {
        {"an infinite rotation reads NaN and keeps the transform",
         "var c = createEmptyMovieClip('c', 1); c.beginFill(0); c.lineTo(10, 0); c.lineTo(10, 10); c.lineTo(0, 10);"
         "c.endFill(); c._rotation = 30; var w = c._width; c._rotation = -Infinity; trace(c._rotation);"
         "trace(c._width == w); c._xscale = 50; trace(c._width < w); c._rotation = NaN; trace(c._rotation);",
         "NaN|true|true|NaN"},
        {"an empty name stays empty", "var c = createEmptyMovieClip('', 1); trace('[' + c._name + ']'); trace(c);",
         "[]|_level0."},
        {"duplicates only within the script depths",
         "var c = createEmptyMovieClip('c', 1); trace(typeof c.duplicateMovieClip('d1', -16384));"
         "trace(typeof c.duplicateMovieClip('d2', -16385)); trace(typeof c.duplicateMovieClip('d3', 2147483648));"
         "trace(c.duplicateMovieClip('d4', 4294967298).getDepth());",
         "movieclip|undefined|undefined|2"},
        {"two arguments or more are a point, whatever they are",
         "var c = createEmptyMovieClip('c', 1); c.beginFill(0); c.lineTo(10, 0); c.lineTo(10, 10); c.endFill();"
         "trace(c.hitTest({valueOf: function() { return 7; }}, 5)); trace(c.hitTest('7', 5));"
         "trace(c.hitTest(c, 5));",
         "true|true|false"},
        {"getRect leaves the strokes out, in a target's space or the clip's own; a gone target is none",
         "function show(b) { return b.xMin + ' ' + b.yMin + ' ' + b.xMax + ' ' + b.yMax; }"
         "var h = createEmptyMovieClip('h', 1); h._x = -2; h._y = 3;"
         "var c = createEmptyMovieClip('c', 2); c.lineStyle(4); c.lineTo(10, 10);"
         "var d = c.createEmptyMovieClip('d', 1); d._x = 20; d.lineStyle(10); d.moveTo(5, 5); d.lineTo(15, 40);"
         "trace(show(c.getRect(h))); trace(show(c.getBounds(h))); trace(show(c.getRect()));"
         "h.removeMovieClip(); trace(c.getRect(h));",
         "2 -3 37 37|0 -5 42 42|0 0 35 40|undefined"},
        {"only a call without arguments measures in the clip's own space; a target given must name a clip "
         "from the clip itself, not from the caller's variables",
         "var c = createEmptyMovieClip('c', 1); c.lineStyle(2); c.lineTo(10, 10); var u;"
         "var k = c.createEmptyMovieClip('k', 1); c.alias = _root; var s = createEmptyMovieClip('s', 2);"
         "trace(c.getBounds().xMax + ' ' + c.getRect().xMax + ' ' + c.getBounds('c') + ' ' + c.getBounds('s'));"
         "trace(typeof c.getBounds('k') + ' ' + typeof c.getBounds('alias') + ' ' + c.hitTest('s') + ' ' + c.hitTest('_parent.s'));"
         "trace(typeof c.getBounds(u) + ' ' + typeof c.getRect(undefined) + ' ' + typeof c.getBounds(null));",
         "11 10 undefined undefined|object object false false|undefined undefined undefined"},
        {"an empty text names no mask",
         "var c = createEmptyMovieClip('c', 1); trace(c.setMask('')); trace(c.setMask(null));", "false|true"},
        {"a slash path read as a value leads only to a clip on the stage",
         "var q = createEmptyMovieClip('q', 1); _root.alias = q; var n = 5; q.num = 3;"
         "var k = q.createEmptyMovieClip('k', 1); q.kv = k; _root.gone = createEmptyMovieClip('gone', 2);"
         "_root.gone.removeMovieClip(); trace(typeof eval('/alias')); trace(typeof eval('/q/kv')); trace(eval('/n'));"
         "trace(eval('/q/num')); trace(eval('/q:num')); trace(typeof eval('/gone')); trace(typeof eval('_root.gone'));",
         "movieclip|movieclip|undefined|undefined|3|undefined|movieclip"},
        {"a dotted path ending or starting in a dot names nothing",
         "var c = createEmptyMovieClip('ci', 1); c.v = 5; trace(eval('ci.')); trace(eval('_level0.'));"
         "trace(eval('.ci')); trace(eval('ci:')); trace(eval('ci..v')); trace(eval('ci:v'));",
         "undefined|undefined|undefined|undefined|5|5"},
    };
    RunCases(std::begin(cases), std::end(cases), 8);
}

TEST(PlayerClipReferencesTest, AClipEndsAPrototypeChainAndAGoneOneIsNoSuperclass)
{
    const ScriptCase cases[] = {
        {"nothing is found through a clip, its own members included, nor past it",
         "var c = createEmptyMovieClip('c', 1); c.v = 5; var o = {}; o.__proto__ = c;"
         "trace(o.v + ' ' + typeof o.toString + ' ' + (o.__proto__ == c) + ' ' + c.isPrototypeOf(o));"
         "var p = {w: 2}; p.__proto__ = c; var q = {}; q.__proto__ = p; trace(q.w + ' ' + q.v);"
         "o.v = 9; trace(o.v + ' ' + c.v); function F() {} F.prototype = c; trace(new F().v);",
         "undefined undefined true false|2 undefined|9 5|undefined"},
        {"a superclass gone from the stage stands for the clip at its path, a plain object without one",
         "function sub(s) { var C = function() {}; var p = s; @PCode {\nPush \"C\"\nGetVariable\nPush \"p\"\n"
         "GetVariable\nExtends\n}\n var k = C.prototype.__constructor__; return typeof k + ' ' + (k == s); }"
         "var g = createEmptyMovieClip('g', 1); trace(sub(g)); g.removeMovieClip(); trace(sub(g));"
         "var h = createEmptyMovieClip('g', 2); trace(sub(g));",
         "movieclip true|object false|movieclip true"},
    };
    RunCases(std::begin(cases), std::end(cases), 8);
}

TEST(PlayerClipReferencesTest, UndefinedNamesAClipByItsTextInEachVersion)
{
    EXPECT_EQ(Joined(RunCompiledMovie("var c = createEmptyMovieClip('c', 1); c._name = undefined; trace('[' + c._name + ']');", 6)),
              "[]");
    EXPECT_EQ(Joined(RunCompiledMovie("var c = createEmptyMovieClip('c', 1); c._name = undefined; trace(c._name);"
                               "c._name = null; trace(c._name);",
                               7)),
              "undefined|null");
}

TEST(PlayerClipReferencesTest, TheEmptyTextNamesAChildThatAScriptNamedSo)
{
    // Found by member and for-in, however the name came; a member of no name holds nothing.
    const char* source =
        "var m = createEmptyMovieClip('m', 5); var d = m.duplicateMovieClip('', 6);"
        "trace(typeof _root[''] + ' ' + _root[''].getDepth());"
        "d._name = 'x'; trace(typeof _root['']); d._name = undefined; trace(typeof _root['']);"
        "var k = m.createEmptyMovieClip('', 1); var names = []; for (var n in m) names.push('[' + n + ']');"
        "trace(m[''] == k); trace(names.join(''));"
        "var o = {}; o[''] = 5; m[''] = 7; trace(o[''] + ' ' + (m[''] == k));";
    EXPECT_EQ(Joined(RunCompiledMovie(source, 6)), "movieclip 6|undefined|movieclip|true|[]| true");
    EXPECT_EQ(Joined(RunCompiledMovie(source, 8)), "movieclip 6|undefined|undefined|true|[]|undefined true");
}

} // namespace
} // namespace kvtest
