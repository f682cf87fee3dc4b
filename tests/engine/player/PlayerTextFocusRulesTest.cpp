// Movie-visible rules of text fields, the focus and selection, the Stage's texts and Sound's byte
// counters, as movies compiled from source observe them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/player/CompiledMovieRun.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

struct TextCase {
    const char* value;
    const char* expected;
};

TEST(PlayerTextFocusRulesTest, StageScaleModeNamesAModeInAnyCaseAndAnythingElseMeansShowAll)
{
    const TextCase cases[] = {
        {"noScale", "noScale"}, {"NOSCALE", "noScale"}, {"exactfit", "exactFit"}, {"NoBorder", "noBorder"},
        {" noScale", "showAll"}, {"noScale ", "showAll"}, {"xyz", "showAll"}, {"", "showAll"},
    };
    std::string source;
    Lines expected;
    for (const TextCase& c : cases) {
        // Each case starts from a mode other than showAll, so an ignored text would show.
        source += std::string("Stage.scaleMode = 'exactFit'; Stage.scaleMode = '") + c.value + "'; trace(Stage.scaleMode);";
        expected.push_back(c.expected);
    }
    source += "Stage.scaleMode = 'noScale'; Stage.scaleMode = undefined; trace(Stage.scaleMode);";
    expected.push_back("showAll");
    for (int version : {6, 8})
        EXPECT_EQ(RunCompiledMovie(source, version), expected) << version;
}

TEST(PlayerTextFocusRulesTest, StageAlignKeepsEachOfLTRBItHoldsInThatOrder)
{
    const TextCase cases[] = {
        {"TL", "LT"}, {"BR", "RB"}, {"LR", "LR"}, {"TB", "TB"}, {"BRTL", "LTRB"}, {"lt", "LT"},
        {"  t l ", "LT"}, {"abc", "B"}, {"x", ""}, {"", ""},
    };
    std::string source;
    Lines expected;
    for (const TextCase& c : cases) {
        source += std::string("Stage.align = 'T'; Stage.align = '") + c.value + "'; trace('[' + Stage.align + ']');";
        expected.push_back(std::string("[") + c.expected + "]");
    }
    EXPECT_EQ(RunCompiledMovie(source, 7), expected);
}

// A field holding "hello" with "el" selected (the caret after it).
const char* const kSelectedField = "var made = 0; function mk() { made++; _root.createTextField('t' + made, made, 0, 0, 200,"
                                   " 100); var t = _root['t' + made]; t.text = 'hello'; Selection.setFocus(t);"
                                   " Selection.setSelection(1, 3); return t; }"
                                   "function sel() { return Selection.getBeginIndex() + ' ' + Selection.getEndIndex()"
                                   " + ' ' + Selection.getCaretIndex(); }";

TEST(PlayerTextFocusRulesTest, ReplaceSelTakesAnyValueAsItsTextByVersion)
{
    const std::string source = std::string(kSelectedField) +
                               "var t = mk(); t.replaceSel(7); trace(t.text + ' ' + sel());"
                               "t = mk(); t.replaceSel(null); trace(t.text);"
                               "t = mk(); t.replaceSel({toString: function() { return 'O'; }}); trace(t.text);"
                               "t = mk(); t.replaceSel(); trace(t.text + ' ' + sel());";
    EXPECT_EQ(RunCompiledMovie(source, 6), (Lines{"h7lo 2 2 2", "hnulllo", "hOlo", "hlo 1 1 1"}));
    EXPECT_EQ(RunCompiledMovie(source, 7), (Lines{"h7lo 2 2 2", "hnulllo", "hOlo", "hundefinedlo 10 10 10"}));
}

TEST(PlayerTextFocusRulesTest, SetSelectionOrdersClampsAndPutsTheCaretAtItsSecondIndex)
{
    const TextCase cases[] = {
        {"1, 3", "1 3 3"},   {"3, 1", "1 3 1"},   {"-1, 2", "0 2 2"},    {"2, 99", "2 5 5"},  {"NaN, 2", "0 2 2"},
        {"2, NaN", "0 2 0"}, {"1.7, 3.2", "1 3 3"}, {"4, 4", "4 4 4"}, {"4294967297, 3", "1 3 3"}, {"2", "2 5 5"},
    };
    std::string source = std::string(kSelectedField) + "var t = mk();";
    Lines expected;
    for (const TextCase& c : cases) {
        source += std::string("Selection.setSelection(0, 0); Selection.setSelection(") + c.value + "); trace(sel());";
        expected.push_back(c.expected);
    }
    // No argument changes nothing; without the focus nothing is selected.
    source += "Selection.setSelection(1, 2); Selection.setSelection(); trace(sel());"
              "Selection.setFocus(null); Selection.setSelection(1, 2); trace(sel());";
    expected.insert(expected.end(), {"1 2 2", "-1 -1 -1"});
    EXPECT_EQ(RunCompiledMovie(source, 7), expected);
}

TEST(PlayerTextFocusRulesTest, FocusingAFieldSelectsItsTextWithTheCaretAtTheEnd)
{
    const std::string source = std::string(kSelectedField) +
                               "var t = mk(); Selection.setFocus(null); trace(Selection.setFocus(t) + ' ' + sel());"
                               "trace(Selection.setFocus() + ' ' + Selection.getFocus());";
    EXPECT_EQ(RunCompiledMovie(source, 6), (Lines{"true 0 5 5", "false _level0.t1"}));
}

TEST(PlayerTextFocusRulesTest, TheFocusedObjectLeavingTheStageLosesTheFocusWithItsEvents)
{
    const std::string source =
        "Selection.addListener({onSetFocus: function(o, n) { trace('L ' + o + ' -> ' + n); }});"
        "function mk(name, depth) { _root.createTextField(name, depth, 0, 0, 100, 20); var t = _root[name];"
        "  t.onSetFocus = function(o) { trace(this._name + '.onSetFocus ' + o); };"
        "  t.onKillFocus = function(n) { trace(this._name + '.onKillFocus ' + n); }; return t; }"
        "var a = mk('a', 1); Selection.setFocus(a); a.removeTextField(); trace('gone ' + Selection.getFocus());"
        // A removed field still takes the focus, but hears nothing of it itself.
        "trace(Selection.setFocus(a)); var b = mk('b', 2); Selection.setFocus(b);"
        "var m = _root.createEmptyMovieClip('m', 3); m.focusEnabled = true;"
        "m.onKillFocus = function(n) { trace('m.onKillFocus ' + n); };"
        "Selection.setFocus(m); m.removeMovieClip(); trace('gone ' + Selection.getFocus());";
    EXPECT_EQ(RunCompiledMovie(source, 6),
              (Lines{"a.onSetFocus null", "L null -> _level0.a", "a.onKillFocus null", "L _level0.a -> null",
                     "gone null", "L null -> ", "true", "b.onSetFocus ", "L  -> _level0.b", "b.onKillFocus _level0.m",
                     "L _level0.b -> _level0.m", "m.onKillFocus null", "L _level0.m -> null", "gone null"}));
}

TEST(PlayerTextFocusRulesTest, ScriptChangesSendNoOnScroller)
{
    const std::string source =
        "_root.createTextField('t', 1, 0, 0, 100, 30); var t = _root.t; t.multiline = true;"
        "t.onScroller = function() { trace('onScroller ' + t.scroll); };"
        "Selection.setFocus(t); t.text = '1\\r2\\r3\\r4\\r5\\r6'; t.scroll = 3;"
        "Selection.setSelection(0, 0); t.replaceSel('x\\ry\\r'); t.text = 'z'; trace('done ' + t.scroll);";
    EXPECT_EQ(RunCompiledMovie(source, 7), (Lines{"done 1"}));
}

TEST(PlayerTextFocusRulesTest, WrittenLineFeedsReadBackAsWrittenAndMarkupOnesAsReturns)
{
    const std::string source =
        "function mk(html) { _root.createTextField('t', 1, 0, 0, 200, 100); var t = _root.t; t.html = html;"
        "  t.multiline = true; return t; }"
        "var t = mk(false); t.text = 'a\\nb\\rc'; trace(escape(t.text) + ' ' + t.length + ' ' + t.bottomScroll);"
        "t.text += '\\nd'; trace(escape(t.text));"
        "t = mk(true); t.text = 'a\\nb'; trace(escape(t.text) + ' ' + t.htmlText.split('<P').length);"
        "t = mk(true); t.htmlText = 'a\\nb'; trace(escape(t.text));"
        "_root.createTextField('u', 2, 0, 0, 200, 100); t = _root.u; t.text = 'hello';"
        "Selection.setFocus(t); Selection.setSelection(1, 3);"
        "t.replaceSel('x\\ny'); t.replaceText(0, 1, 'p\\nq'); trace(escape(t.text));";
    EXPECT_EQ(RunCompiledMovie(source, 7),
              (Lines{"a%0Ab%0Dc 5 3", "a%0Ab%0Dc%0Ad", "a%0Ab 3", "a%0Db", "p%0Aqx%0Aylo"}));
}

TEST(PlayerTextFocusRulesTest, HtmlNumbersAreTakenOnlyWhenTheWholeValueIsANumber)
{
    struct HtmlCase {
        const char* value;
        const char* kerning;
        const char* spacing;
        const char* margins; // leftMargin, leading and the tab stops
    };
    const HtmlCase cases[] = {
        {"1", "true", "1", "1 1 1"},         {"2", "false", "2", "2 2 2"},
        {"1.5", "false", "1.5", "1.5 1.5 1.5"}, {"-2.5", "false", "-2.5", "-2.5 -2.5 -2.5"},
        {" 1", "false", "0", "0 0 1"},       {"1x", "false", "0", "0 0 "},
        {"1e1", "false", "10", "10 10 10"},  {"NaN", "false", "NaN", "NaN NaN NaN"},
        {"0x10", "false", "0", "0 0 "},      {"1,2", "false", "0", "0 0 1,2"},
        {"\\t4", "false", "0", "0 0 4"},
    };
    std::string source = "function mk(h) { _root.createTextField('t', 1, 0, 0, 200, 100); var t = _root.t;"
                         "  t.html = true; t.htmlText = h; return t.getTextFormat(0, 1); }";
    Lines expected;
    for (const HtmlCase& c : cases) {
        const std::string v = c.value;
        source += "var f = mk(\"<font kerning='" + v + "' letterSpacing='" + v + "'>x</font>\");"
                  "var g = mk(\"<textformat leftmargin='" + v + "' leading='" + v + "' tabstops='" + v + "'>x</textformat>\");"
                  "trace(f.kerning + ' ' + f.letterSpacing + ' | ' + g.leftMargin + ' ' + g.leading + ' ' + g.tabStops);";
        expected.push_back(std::string(c.kerning) + " " + c.spacing + " | " + c.margins);
    }
    EXPECT_EQ(RunCompiledMovie(source, 8), expected);
}

TEST(PlayerTextFocusRulesTest, HtmlAttributeValuesKeepTheirWhiteSpace)
{
    const std::string source =
        "_root.createTextField('t', 1, 0, 0, 200, 100); var t = _root.t; t.html = true;"
        "t.htmlText = \"<font face=' Arial ' size='\\t30'><a href=' u ' target='\\tw'>x</a></font>\";"
        "var f = t.getTextFormat(0, 1); trace('[' + f.font + '] ' + f.size + ' [' + f.url + '] ' + escape(f.target));";
    EXPECT_EQ(RunCompiledMovie(source, 8), (Lines{"[ Arial ] 12 [ u ] %09w"}));
}

TEST(PlayerTextFocusRulesTest, NewFieldsReadNullForVariableAndRestrict)
{
    const std::string source = "_root.createTextField('t', 1, 0, 0, 100, 20);"
                               "trace(_root.t.variable + ' ' + _root.t.restrict + ' ' + typeof _root.t.variable);";
    for (int version : {6, 8})
        EXPECT_EQ(RunCompiledMovie(source, version), (Lines{"null null null"})) << version;
}

TEST(PlayerTextFocusRulesTest, VersionFiveMoviesMakeFieldsTheirNamesDoNotReach)
{
    // The field exists (its depth is taken) but its name reads as the clip that holds it.
    const std::string source = "_root.createTextField('t', 3, 0, 0, 100, 20);"
                               "trace(_root.t + ' ' + Selection.setFocus(_root.t) + ' ' + Selection.setFocus('t') + ' '"
                               " + Selection.getFocus());";
    EXPECT_EQ(RunCompiledMovie(source, 5), (Lines{"_level0 false true _level0.t"}));
}

TEST(PlayerTextFocusRulesTest, SoundByteCountersAnswerOne)
{
    const std::string source = "var s = new Sound(); trace(s.getBytesLoaded() + ' ' + s.getBytesTotal() + ' '"
                               " + Sound.prototype.getBytesTotal.call(5));";
    EXPECT_EQ(RunCompiledMovie(source, 6), (Lines{"1 1 1"}));
}

} // namespace
} // namespace kvtest
