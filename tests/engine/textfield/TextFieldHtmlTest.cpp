// HTML text of a text field: the tags and their formats, the records they make, and broken or huge
// HTML read without harm.
#include <gtest/gtest.h>

#include <string>

#include "script/text/KVRenderActionTextFormat.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"

namespace kvtest {
namespace {

using TF = KVRenderActionTextField;
using P = KVRenderActionTextFormat::Property;

class TextFieldHtmlTest : public TextFieldTest {
protected:
    // Markup is read as HTML by a field that is HTML; any other takes it as plain text.
    static void SetHtml(TF& field, const std::u16string& html)
    {
        field.WriteProperty(TF::kHtml, KVRenderActionObject(true));
        field.WriteProperty(TF::kHtmlText, KVRenderActionObject(KVString(html.c_str())));
    }
    static std::u16string Text(TF& field)
    {
        return std::u16string(Get(field, TF::kText).GetStringPayload().View());
    }
    // The format of one character.
    static KVRenderActionTextFormat& FormatAt(TF& field, int32_t index)
    {
        KVRenderCharacterRecordNode* node = field.GetRecords().GetNodeAt(index);
        EXPECT_NE(node, nullptr);
        EXPECT_NE(node->record.GetTextFormat(), nullptr);
        return *static_cast<KVRenderActionTextFormat*>(node->record.GetTextFormat());
    }
    static bool Flag(TF& field, int32_t index, P property)
    {
        return FormatAt(field, index).Get(property).Dereference()->ToBoolean(8);
    }
};

TEST_F(TextFieldHtmlTest, TagsGiveTheTextAndItsParagraphEnds)
{
    TF& field = Make("txt", 200, 100);
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    const struct {
        std::u16string html;
        std::u16string text;
    } cases[] = {
        // A paragraph's start adds nothing; a multiline field ends each closed paragraph, and a
        // list item starts a line of its own.
        {u"<p>one</p><p>two</p>", u"one\rtwo\r"},
        {u"a<p>b</p>c", u"ab\rc"},
        {u"a<li>b</li>c", u"a\rb\rc"},
        {u"a<br>b<sbr>c", u"a\rb\rc"},
        {u"a<br/>b", u"a\rb"},
        {u"x<tab>y", u"x\ty"},
        {u"&amp;&lt;p&gt;&nbsp;&quot;&apos;&#65;&#x41;", u"&<p>\u00A0\"'AA"},
        {u"&unknown; &amp", u"&unknown; &amp"},
        {u"<UNKNOWN>a</UNKNOWN><!-- note -->b", u"ab"},
        {u"line\nbreak\r", u"line\rbreak\r"},
        // Text keeps its white space, at the ends too.
        {u" a <b> </b>\t", u" a  \t"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        SetHtml(field, c.html);
        EXPECT_EQ(Text(field), c.text) << KVString(c.html.c_str()).ToUtf8();
        // One record per character and the end marker.
        EXPECT_EQ(field.GetRecords().GetCount(), static_cast<int>(c.text.size()) + 1);
        EXPECT_EQ(GetInt(field, TF::kLength), static_cast<int32_t>(c.text.size()));
    }
    // A single-line field drops the line ends of tags, not those of the text.
    Set(field, TF::kMultiline, KVRenderActionObject(false));
    SetHtml(field, u"<p>one</p><li>two</li><br>three\nfour");
    EXPECT_EQ(Text(field), u"onetwothree\rfour");
}

TEST_F(TextFieldHtmlTest, WhiteSpaceAndTagLineEndsFollowTheMovieVersion)
{
    TF& field = Make("txt", 200, 100);
    const struct {
        int version;
        bool condense;
        std::u16string html;
        std::u16string text;
    } cases[] = {
        // Before version 8 a text of white space alone is dropped; a single-line field keeps the
        // line ends of tags only in version 6; line feeds of the text always count.
        {6, false, u" <p>a</p>  <p>b</p> ", u"a\rb\r"},
        {7, false, u" <p>a</p>  <p>b</p> ", u"ab"},
        {8, false, u" <p>a</p>  <p>b</p> ", u" a  b "},
        {6, false, u"x<br>y<li>z</li>", u"x\ry\rz\r"},
        {7, false, u"x<br>y<li>z</li>", u"xyz"},
        {8, false, u"\ntest\n", u"\rtest\r"},
        {7, false, u"<b> </b>", u""},
        {8, false, u"<b> </b>", u" "},
        // Condensed white space: one space per run; from version 8 none starts a line or follows
        // another.
        {7, true, u"\n \tasdf \t  \n", u" asdf "},
        {8, true, u"\n \tasdf \t  \n", u"asdf "},
        {8, true, u" <b> one </b> <i> two </i> ", u"one two "},
        {8, true, u"a\nb<br>c", u"a bc"},
    };
    for (const auto& c : cases) {
        host.player.GetRuntime().SetSWFVersion(c.version);
        Set(field, TF::kCondenseWhite, KVRenderActionObject(c.condense));
        SetHtml(field, c.html);
        EXPECT_EQ(Text(field), c.text) << c.version << " " << KVString(c.html.c_str()).ToUtf8();
    }
    // Kerning is read from HTML from version 8 on.
    host.player.GetRuntime().SetSWFVersion(7);
    SetHtml(field, u"<font kerning=\"1\">k</font>");
    EXPECT_FALSE(Flag(field, 0, P::kKerning));
    host.player.GetRuntime().SetSWFVersion(8);
    SetHtml(field, u"<font kerning=\"1\">k</font>");
    EXPECT_TRUE(Flag(field, 0, P::kKerning));
}

TEST_F(TextFieldHtmlTest, ParagraphEndsTakeTheParagraphAndTheLastClosedFont)
{
    TF& field = Make("txt", 200, 100);
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    // Nested paragraphs end once; a list item starts a line and always ends it; a mismatched end
    // tag is ignored.
    SetHtml(field, u"<p>a<p>b</p>c</p><li><p>d</p></li>");
    EXPECT_EQ(Text(field), u"ab\rc\rd\r\r");
    SetHtml(field, u"<b>a<i>b</b>c</i>d");
    EXPECT_TRUE(Flag(field, 2, P::kBold));
    EXPECT_TRUE(Flag(field, 2, P::kItalic));
    EXPECT_FALSE(Flag(field, 3, P::kItalic));
    // The end of a paragraph has the paragraph's alignment, and the character values of the font
    // element closed last, else those the text started with.
    SetHtml(field, u"<b><p align=\"right\"></p></b>");
    EXPECT_FALSE(Flag(field, 0, P::kBold));
    EXPECT_EQ(FormatAt(field, 0).Get(P::kAlign).Dereference()->GetStringPayload(), KVString(u"right"));
    SetHtml(field, u"<p>x<font color=\"#111111\"></font>y</p>");
    EXPECT_EQ(FormatAt(field, 1).Get(P::kColor).AsInteger(8), 0);
    EXPECT_EQ(FormatAt(field, 2).Get(P::kColor).AsInteger(8), 0x111111);
}

TEST_F(TextFieldHtmlTest, StyleTagsApplyToTheirOwnTextOnly)
{
    TF& field = Make("txt", 200, 100);
    Set(field, TF::kMultiline, KVRenderActionObject(false));
    SetHtml(field, u"a<b>b<i>c</i>d</b>e<B>f</B><u>g</u><li>h</li><I>i<i>j</I>k</i><FONT SIZE=\"25\">l</FONT>");
    EXPECT_EQ(Text(field), u"abcdefghijkl");
    const struct {
        int index;
        bool bold, italic, underline, bullet;
    } expected[] = {
        {0, false, false, false, false}, {1, true, false, false, false}, {2, true, true, false, false},
        {3, true, false, false, false},  {4, false, false, false, false},
        // Tag names are compared ignoring case.
        {5, true, false, false, false},  {6, false, false, true, false}, {7, false, false, false, true},
        {8, false, true, false, false},  {9, false, true, false, false}, {10, false, true, false, false},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(Flag(field, e.index, P::kBold), e.bold);
        EXPECT_EQ(Flag(field, e.index, P::kItalic), e.italic);
        EXPECT_EQ(Flag(field, e.index, P::kUnderline), e.underline);
        EXPECT_EQ(Flag(field, e.index, P::kBullet), e.bullet);
    }
    EXPECT_EQ(FormatAt(field, 11).Get(P::kSize).AsInteger(8), 25);
}

TEST_F(TextFieldHtmlTest, FontAttributes)
{
    TF& field = Make("txt", 200, 100);
    SetHtml(field, u"<font size=\"+2\" color=\"#FF0000\" letterSpacing=\"1.5\" kerning=\"1\">a</font>"
                   u"<font color=\"#2g\">b</font><font color=\"#g1\">c</font><font color=\"#23456789\">d</font>");
    KVRenderActionTextFormat& a = FormatAt(field, 0);
    EXPECT_EQ(a.Get(P::kSize).AsInteger(8), 14);
    EXPECT_EQ(a.GetColorWord(), 0xFF0000FFu);
    // Letter spacing is held in twips.
    EXPECT_EQ(a.Get(P::kLetterSpacing).AsNumber(8), 30);
    EXPECT_TRUE(a.Get(P::kKerning).Dereference()->ToBoolean(8));
    // Leading hexadecimal digits count, the low 24 bits are kept, and a colour without digits is ignored.
    EXPECT_EQ(FormatAt(field, 1).GetColorWord(), 0x000002FFu);
    EXPECT_EQ(FormatAt(field, 2).GetColorWord(), 0x000000FFu);
    EXPECT_EQ(FormatAt(field, 3).Get(P::kColor).AsInteger(8), 0x456789);
    // Sizes are relative to the enclosing text; the same HTML written again gives the same sizes.
    EXPECT_EQ(field.GetDefaultFormat().Get(P::kSize).AsInteger(8), 12);
    SetHtml(field, u"<font size=\"+2\">a<font size=\"-5\">b</font></font>");
    SetHtml(field, u"");
    SetHtml(field, u"<font size=\"+2\">a<font size=\"-5\">b</font></font>");
    EXPECT_EQ(FormatAt(field, 0).Get(P::kSize).AsInteger(8), 14);
    EXPECT_EQ(FormatAt(field, 1).Get(P::kSize).AsInteger(8), 9);
}

TEST_F(TextFieldHtmlTest, AClosedParagraphEndsInTheFormatOfItsLastFontElement)
{
    TF& field = Make("txt", 200, 100);
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    SetHtml(field, u"<p><font size=\"20\"><b>a</b></font></p><p>b</p>");
    ASSERT_EQ(Text(field), u"a\rb\r");
    // The end of the first paragraph has the 20 points of the font element closed before it, not
    // the bold of the element inside that.
    EXPECT_FALSE(Flag(field, 1, P::kBold));
    EXPECT_EQ(FormatAt(field, 1).Get(P::kSize).AsInteger(8), 20);
    EXPECT_FALSE(Flag(field, 2, P::kBold));
}

TEST_F(TextFieldHtmlTest, ParagraphAndTextFormatAttributes)
{
    TF& field = Make("txt", 200, 100);
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    SetHtml(field, u"<p align=\"center\">a</p><p align=\"RIGHT\">b</p>"
                   u"<textformat leftmargin=\"3\" indent=\"4\" leading=\"5\" tabstops=\"10,20\">c</textformat>");
    EXPECT_EQ(Text(field), u"a\rb\rc");
    EXPECT_EQ(FormatAt(field, 0).Get(P::kAlign).Dereference()->GetStringPayload(), KVString(u"center"));
    // In capitals, as the HTML a field gives back spells it.
    EXPECT_EQ(FormatAt(field, 2).Get(P::kAlign).Dereference()->GetStringPayload(), KVString(u"right"));
    KVRenderActionTextFormat& c = FormatAt(field, 4);
    EXPECT_EQ(c.Get(P::kLeftMargin).AsInteger(8), 3);
    EXPECT_EQ(c.Get(P::kIndent).AsInteger(8), 4);
    EXPECT_EQ(c.Get(P::kLeading).AsInteger(8), 5);
    EXPECT_EQ(c.GetTabStopTwips(), (std::vector<int32_t>{200, 400}));
    // Other values are ignored: the end tag brought the text's first format back.
    SetHtml(field, u"<p align=\"center\">a</p><p align=\"middle\">b</p>");
    EXPECT_EQ(FormatAt(field, 2).Get(P::kAlign).Dereference()->GetStringPayload(), KVString(u"left"));
}

TEST_F(TextFieldHtmlTest, HtmlTextIsWrittenBackFromTheRecords)
{
    TF& field = Make("txt", 200, 100);
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    SetHtml(field, u"x");
    // The full font values of the field's text, which every paragraph opens with.
    std::u16string html(Get(field, TF::kHtmlText).GetStringPayload().View());
    const std::u16string font = html.substr(html.find(u"<FONT"), html.find(u'>', html.find(u"<FONT")) + 1 -
                                                                       html.find(u"<FONT"));
    const std::u16string p = u"<P ALIGN=\"LEFT\">" + font;
    const struct {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"", u""},
        {u"a", p + u"a</FONT></P>"},
        // A line end closes its paragraph; an empty last line shows nothing.
        {u"a\nb\n", p + u"a</FONT></P>" + p + u"b</FONT></P>"},
        {u"\n", p + u"</FONT></P>"},
        {u"<p align=\"right\">r</p><li>l</li>", u"<P ALIGN=\"RIGHT\">" + font + u"r</FONT></P><LI>" + font + u"l</FONT></LI>"},
        // Style tags wrap each run on its own, in one order.
        {u"<u><i><b>t</b></i></u>x", p + u"<B><I><U>t</U></I></B>x</FONT></P>"},
        {u"<b><i>d</i>e</b>", p + u"<B><I>d</I></B><B>e</B></FONT></P>"},
        {u"<a href=\"u\" target=\"t\">g</a>", p + u"<A HREF=\"u\" TARGET=\"t\">g</A></FONT></P>"},
        // Font values that change open a FONT with what changed; a run back in an enclosing
        // one's values closes those inside it.
        {u"a<font color=\"#AA0000\">b<font size=\"20\">c</font></font>d",
         p + u"a<FONT COLOR=\"#AA0000\">b<FONT SIZE=\"20\">c</FONT></FONT>d</FONT></P>"},
        {u"a<font size=\"20\">b</font><font size=\"30\">c</font>",
         p + u"a<FONT SIZE=\"20\">b<FONT SIZE=\"30\">c</FONT></FONT></FONT></P>"},
        {u"<textformat leftmargin=\"3\" indent=\"-2\" blockindent=\"4\" leading=\"1\" tabstops=\"10,20\">t</textformat>",
         u"<TEXTFORMAT LEFTMARGIN=\"3\" INDENT=\"-2\" LEADING=\"1\" BLOCKINDENT=\"4\" TABSTOPS=\"10,20\">" + p +
             u"t</FONT></P></TEXTFORMAT>"},
        {u"&lt;&amp;&gt;&quot;&apos;", p + u"&lt;&amp;&gt;&quot;&apos;</FONT></P>"},
    };
    for (const auto& c : cases) {
        SetHtml(field, c.in);
        EXPECT_EQ(std::u16string(Get(field, TF::kHtmlText).GetStringPayload().View()), c.out)
            << KVString(c.in.c_str()).ToUtf8();
    }
    // The same markup is read again: the field's switches may make it read differently.
    SetHtml(field, u"<p>a</p>");
    Set(field, TF::kMultiline, KVRenderActionObject(false));
    SetHtml(field, u"<p>a</p>");
    EXPECT_EQ(std::u16string(Get(field, TF::kText).GetStringPayload().View()), u"a");
    // A field that is not HTML gives and takes plain text.
    Set(field, TF::kHtml, KVRenderActionObject(false));
    EXPECT_EQ(Get(field, TF::kHtmlText).GetStringPayload(), KVString(u"a"));
    field.WriteProperty(TF::kHtmlText, KVRenderActionObject(KVString(u"<b>q</b>")));
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"<b>q</b>"));
}

TEST_F(TextFieldHtmlTest, BrokenAndHugeHtmlIsReadWithoutHarm)
{
    TF& field = Make("txt", 200, 100);
    const std::u16string broken[] = {
        u"<", u"<<<<>>>>", u"<font size=\"", u"<font color='#12", u"</b></b></i>", u"<p align=>x", u"&#;&#x;&;",
        u"<!--", u"<b><i><u><font face=\"nowhere\" size=\"-99999\">deep", u"<textformat tabstops=\",,,\">t",
    };
    for (const std::u16string& html : broken) {
        SetHtml(field, html);
        EXPECT_GE(field.GetRecords().GetCount(), 1);
        EXPECT_NE(field.GetRecords().GetTail()->record.m_flags & TF::kRecordEndMarker, 0);
    }
    std::u16string huge;
    for (int i = 0; i < 2000; ++i)
        huge += u"<b>x</b><font color=\"#010203\">";
    SetHtml(field, huge);
    EXPECT_EQ(GetInt(field, TF::kLength), 2000);
}

} // namespace
} // namespace kvtest
