// Formats and HTML of text fields as a movie's script reaches them: the characters getTextFormat
// reads for each kind of range, font names that name no font, the extent of a text in a format,
// and HTML written back unchanged.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/player/CompiledMovieRun.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// pick(args) pictures the characters of "abcdef" that getTextFormat(args) reads: for each position
// a field where only that character is larger; X the range is that character alone, ? it holds the
// character and more, . it leaves the character out, - the range holds nothing (every value null).
const char* const kPicture = R"(
var depth = 10;
function pick(args) {
    var s = "";
    for (var p = 0; p < 6; p++) {
        depth++;
        _root.createTextField("f" + depth, depth, 0, 0, 100, 20);
        var t = _root["f" + depth];
        t.text = "abcdef";
        var big = new TextFormat();
        big.size = 20;
        t.setTextFormat(p, p + 1, big);
        var g = args.length == 0 ? t.getTextFormat() : (args.length == 1 ? t.getTextFormat(args[0]) : t.getTextFormat(args[0], args[1]));
        s += g.size == 20 ? "X" : (g.size == null ? (g.font == null ? "-" : "?") : ".");
        t.removeTextField();
    }
    return s;
}
function nan() { var z = 0; return z / z; }
)";

TEST(TextFieldScriptFormatsTest, GetTextFormatReadsTheCharactersOfItsRange)
{
    struct Case {
        const char* args;
        const char* picture;
    };
    const Case cases[] = {
        {"", "??????"},
        {"2, 4", "..??.."},
        // Equal indexes name no character, wherever they point.
        {"0, 0", "------"},
        {"3, 3", "------"},
        {"-1, -1", "------"},
        {"null, undefined", "------"},
        {"9, 9", "------"},
        // Outside the text a begin counts as 0 and an end as the text's end.
        {"-3, 2", "??...."},
        {"6, 2", "??...."},
        {"100, 5", "?????."},
        {"2, 100", "..????"},
        {"0, -1", "??????"},
        // A range left without characters reads the character at its begin.
        {"1, 0", ".X...."},
        {"5, 2", ".....X"},
        {"6, 0", "X....."},
        {"-1, 0", "X....."},
        {"'2', nan()", "..X..."},
        // Indexes wrap to 32 bits.
        {"4294967297, 0", ".X...."},
        // One index names the character there; outside the text, all of it.
        {"-1", "X....."},
        {"5", ".....X"},
        {"6", "??????"},
        {"-2", "??????"},
        {"2147483647", "??????"},
        {"nan()", "X....."},
    };
    std::string source = kPicture;
    for (const Case& c : cases)
        source += std::string("trace(pick([") + c.args + "]));\n";
    const Lines traced = RunCompiledMovie(source, 8);
    ASSERT_EQ(traced.size(), std::size(cases));
    for (size_t i = 0; i < traced.size(); ++i)
        EXPECT_EQ(traced[i], cases[i].picture) << "getTextFormat(" << cases[i].args << ")";
}

TEST(TextFieldScriptFormatsTest, AnEmptyFontNameFromAScriptNamesNoFont)
{
    const Lines traced = RunCompiledMovie(R"(
_root.createTextField("t", 1, 0, 0, 100, 20);
var t = _root.t;
t.text = "abc";
var arial = new TextFormat();
arial.font = "Arial";
t.setTextFormat(arial);
t.setNewTextFormat(arial);
var f = new TextFormat();
f.font = "";
f.size = 20;
t.setTextFormat(1, 2, f);
t.setNewTextFormat(f);
trace(t.getTextFormat(1).font + "|" + t.getTextFormat(1).size + "|" + t.getTextFormat().font);
trace(t.getNewTextFormat().font + "|" + t.getNewTextFormat().size);
f.font = " ";
t.setTextFormat(1, 2, f);
trace("[" + t.getTextFormat(1).font + "]");
t.html = true;
t.htmlText = "<font face=''>q</font>";
trace("[" + t.getTextFormat(0).font + "]");
)",
                                   8);
    EXPECT_EQ(traced, (Lines{"Arial|20|Arial", "Arial|20", "[ ]", "[]"}));
}

TEST(TextFieldScriptFormatsTest, GetTextExtentMeasuresTheTextInTheFormat)
{
    // A bare object (no prototype); a width wraps the text at it, so the lines stack up.
    ASSERT_TRUE(LoadDeviceFonts());
    const Lines traced = RunCompiledMovie(R"(
var f = new TextFormat();
var e = f.getTextExtent("hello");
trace(typeof e + " " + (e.width > 0) + " " + (e.textFieldWidth > e.width) + " " + (e.ascent > 0) + " " +
      (e.descent > 0) + " " + typeof e.toString);
var w = f.getTextExtent("hello world foo", 30);
trace(w.textFieldWidth + " " + (w.height > e.height));
f.size = 40;
trace(f.getTextExtent("hello").width > e.width);
trace(typeof TextFormat.prototype.getTextExtent.call({}, "x"));
)",
                                          8);
    EXPECT_EQ(traced, (Lines{"object true true true true undefined", "30 true", "true", "undefined"}));
}

TEST(TextFieldScriptFormatsTest, HtmlThatReadsBackAsTheFieldsOwnChangesNothing)
{
    // Read again, the closed last paragraph of a multiline field would end the text; the field's
    // own HTML leaves the text as it is, while the same markup written anew is read.
    const std::string source = R"(
_root.createTextField("t", 1, 0, 0, 100, 20);
var t = _root.t;
t.html = true;
t.multiline = true;
t.htmlText = "<b>bold</b> plain";
var own = t.htmlText;
t.htmlText = own;
trace(escape(t.text) + " " + (t.htmlText == own));
_root.createTextField("u", 2, 0, 0, 100, 20);
_root.u.html = true;
_root.u.multiline = true;
_root.u.htmlText = own;
trace(escape(_root.u.text));
t.multiline = false;
t.htmlText = "<p>x</p>";
t.multiline = true;
t.htmlText = "<p>x</p>";
trace(escape(t.text));
)";
    for (int version : {6, 8})
        EXPECT_EQ(RunCompiledMovie(source, version), (Lines{"bold%20plain true", "bold%20plain%0D", "x%0D"}))
            << "version " << version;
}

} // namespace
} // namespace kvtest
