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
    static void SetHtml(TF& field, const std::u16string& html)
    {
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
    const struct {
        std::u16string html;
        std::u16string text;
    } cases[] = {
        // The first "p" adds no paragraph end: the field is still empty; a multiline field ends
        // each closed paragraph.
        {u"<p>one</p><p>two</p>", u"one\ntwo\n"},
        {u"a<p>b</p>c", u"a\nb\nc"},
        {u"a<br>b<sbr>c", u"a\nb\nc"},
        {u"a<br/>b", u"a\nb"},
        {u"x<tab>y", u"x\ty"},
        {u"&amp;&lt;p&gt;&nbsp;&quot;&apos;&#65;&#x41;", u"&<p>\u00A0\"'AA"},
        {u"&unknown; &amp", u"&unknown; &amp"},
        {u"<UNKNOWN>a</UNKNOWN><!-- note -->b", u"ab"},
        {u"line\nbreak", u"line\nbreak"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        SetHtml(field, c.html);
        EXPECT_EQ(Text(field), c.text) << KVString(c.html.c_str()).ToUtf8();
        // One record per character and the end marker.
        EXPECT_EQ(field.GetRecords().GetCount(), static_cast<int>(c.text.size()) + 1);
        EXPECT_EQ(GetInt(field, TF::kLength), static_cast<int32_t>(c.text.size()));
    }
    // A single-line field only separates its paragraphs.
    Set(field, TF::kMultiline, KVRenderActionObject(false));
    SetHtml(field, u"<p>one</p><p>two</p>");
    EXPECT_EQ(Text(field), u"one\ntwo");
}

TEST_F(TextFieldHtmlTest, StyleTagsApplyToTheirOwnTextOnly)
{
    TF& field = Make("txt", 200, 100);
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
    EXPECT_EQ(a.Get(P::kLetterSpacing).AsInteger(8), 30);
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

TEST_F(TextFieldHtmlTest, AClosedParagraphEndsInTheFormatOfItsLastCharacter)
{
    TF& field = Make("txt", 200, 100);
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    SetHtml(field, u"<p><font size=\"20\"><b>a</b></font></p><p>b</p>");
    ASSERT_EQ(Text(field), u"a\nb\n");
    // The end of the first paragraph follows the bold 20-point a, though both tags closed first.
    EXPECT_TRUE(Flag(field, 1, P::kBold));
    EXPECT_EQ(FormatAt(field, 1).Get(P::kSize).AsInteger(8), 20);
    EXPECT_FALSE(Flag(field, 2, P::kBold));
}

TEST_F(TextFieldHtmlTest, ParagraphAndTextFormatAttributes)
{
    TF& field = Make("txt", 200, 100);
    SetHtml(field, u"<p align=\"center\">a</p><p align=\"RIGHT\">b</p>"
                   u"<textformat leftmargin=\"3\" indent=\"4\" leading=\"5\" tabstops=\"10,20\">c</textformat>");
    EXPECT_EQ(Text(field), u"a\nb\nc");
    EXPECT_EQ(FormatAt(field, 0).Get(P::kAlign).Dereference()->GetStringPayload(), KVString(u"center"));
    // The end tag brought the text's first format back; values other than the exact three are
    // ignored.
    EXPECT_EQ(FormatAt(field, 2).Get(P::kAlign).Dereference()->GetStringPayload(), KVString(u"left"));
    KVRenderActionTextFormat& c = FormatAt(field, 4);
    EXPECT_EQ(c.Get(P::kLeftMargin).AsInteger(8), 3);
    EXPECT_EQ(c.Get(P::kIndent).AsInteger(8), 4);
    EXPECT_EQ(c.Get(P::kLeading).AsInteger(8), 5);
    EXPECT_EQ(c.GetTabStopTwips(), (std::vector<int32_t>{200, 400}));
}

TEST_F(TextFieldHtmlTest, WritingTheSameHtmlKeepsTheRecords)
{
    TF& field = Make("txt", 200, 100);
    SetHtml(field, u"<b>same</b>");
    KVRenderCharacterRecordNode* first = field.GetRecords().GetHead();
    SetHtml(field, u"<b>same</b>");
    EXPECT_EQ(field.GetRecords().GetHead(), first);
    // "htmlText" keeps what was written; it is not made from the records.
    EXPECT_EQ(Get(field, TF::kHtmlText).GetStringPayload(), KVString(u"<b>same</b>"));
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
