// Text layout: measuring, word wrap, bullets, tabs, alignment and justification, line heights,
// auto size and the horizontal scroll limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/interpreter/KVActionRuntime.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"

namespace kvtest {
namespace {

using TF = KVRenderActionTextField;
using P = KVRenderActionTextFormat::Property;
constexpr int32_t kSize = 240; // 12 points

// The text of a line, soft breaks as "|" and paragraph ends as "/".
std::string LineText(const KVRenderCharacterLine& line)
{
    std::string text;
    for (int i = 0; i < line.GetRecords().GetSize(); ++i) {
        const KVRenderCharacterRecord& record = *line.GetRecords()[i];
        if (record.m_flags & TF::kRecordSoftBreak)
            text += '|';
        else if (record.m_flags & TF::kRecordParagraphEnd)
            text += '/';
        else if (!(record.m_flags & TF::kRecordEndMarker))
            text += static_cast<char>(record.m_code);
    }
    return text;
}

std::vector<std::string> Lines(const TF& field)
{
    std::vector<std::string> lines;
    for (const auto& line : field.GetLines())
        lines.push_back(LineText(*line));
    return lines;
}

class TextLayoutTest : public TextFieldTest {
protected:
    // A format applied to the text set after it.
    KVRef<KVRenderActionTextFormat> NewFormat()
    {
        return host.player.GetRuntime().Create<KVRenderActionTextFormat>();
    }
    int32_t WordWidth(const char* word)
    {
        int32_t width = 0;
        for (const char* c = word; *c; ++c)
            width += Advance(SerifFont(), static_cast<char16_t>(*c), kSize);
        return width;
    }
    // A 100-pixel field: the visible width between the gutters.
    static constexpr int32_t kUsable100 = 2000 - 2 * TF::kGutter;
};

TEST_F(TextLayoutTest, WordWrapBreaksAfterTheLastSpaceThatFits)
{
    TF& field = Make("txt", 100, 100);
    Set(field, TF::kWordWrap, KVRenderActionObject(true));
    SetText(field, "alpha beta gamma delta epsilon zeta eta theta");
    const std::vector<std::string> lines = Lines(field);
    ASSERT_GT(lines.size(), 2u);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const KVRenderCharacterLine& line = *field.GetLines()[i];
        EXPECT_LE(line.m_width, kUsable100);
        // The space stays at the line end without advance, then the soft break.
        ASSERT_GE(lines[i].size(), 2u);
        EXPECT_EQ(lines[i].substr(lines[i].size() - 2), " |");
        const KVRenderCharacterRecord& space = *line.GetRecords()[line.GetRecords().GetSize() - 2];
        EXPECT_TRUE(space.m_flags & TF::kRecordCollapsed);
        EXPECT_EQ(space.m_advance, 0);
        // The next line's first word did not fit.
        const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(line.m_width + WordWidth(" ") + WordWidth(next.c_str()), kUsable100);
    }
    // Soft breaks are not text.
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"alpha beta gamma delta epsilon zeta eta theta"));
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineBreaksBeforeTheRecordThatDoesNotFit)
{
    TF& field = Make("txt", 100, 100);
    Set(field, TF::kWordWrap, KVRenderActionObject(true));
    SetText(field, "WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const std::vector<std::string> lines = Lines(field);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].back(), '|');
    const int32_t w = Advance(SerifFont(), u'W', kSize);
    EXPECT_EQ(static_cast<int32_t>(lines[0].size() - 1), kUsable100 / w);

    // A field narrower than one glyph still ends: one glyph per line.
    TF& narrow = Make("narrow", 2, 100, 0, 0, 2);
    Set(narrow, TF::kWordWrap, KVRenderActionObject(true));
    SetText(narrow, "WWW");
    EXPECT_EQ(Lines(narrow), (std::vector<std::string>{"W|", "W|", "W"}));
}

TEST_F(TextLayoutTest, WithoutWordWrapALongLineScrollsHorizontally)
{
    TF& field = Make("txt", 100, 20);
    auto overflow = [&] {
        return field.GetLines()[0]->m_right - field.GetTextExtents().left - field.GetVisibleRect().Width();
    };
    SetText(field, "a line that is much wider than one hundred pixels");
    EXPECT_EQ(field.GetLines().size(), 1u);
    ASSERT_GT(overflow(), 20);
    EXPECT_EQ(GetInt(field, TF::kMaxHScroll), overflow() / 20);
    // Input fields may scroll a quarter of their width further.
    Set(field, TF::kType, KVRenderActionObject(u"input"));
    SetText(field, "a line that is much wider than one hundred pixels.");
    EXPECT_EQ(GetInt(field, TF::kMaxHScroll), (overflow() + field.GetVisibleRect().Width() / 4) / 20);
    // Less what a short text falls short of the width: nothing for a text far narrower.
    SetText(field, "a");
    EXPECT_EQ(GetInt(field, TF::kMaxHScroll), 0);
}

TEST_F(TextLayoutTest, MeasuresFromTheFontMissingGlyphsAndPasswords)
{
    TF& field = Make("txt", 200, 40);
    SetText(field, "A\xE4\xB8\x80" "B");
    const KVRenderCharacterRecordList& records = field.GetRecords();
    const KVRenderCharacterRecord& a = records.GetNodeAt(0)->record;
    const KVRenderCharacterRecord& missing = records.GetNodeAt(1)->record;
    EXPECT_EQ(a.m_advance, Advance(SerifFont(), u'A', kSize));
    EXPECT_NE(a.m_glyph, nullptr);
    // A character the device font lacks is drawn from an installed face, or as a box.
    EXPECT_NE(missing.m_glyph, nullptr);
    EXPECT_GT(missing.m_advance, 0);
    // One 12-point line: ascent and descent of the font at 240 twips, in whole pixels.
    const int32_t height = SerifFont().GetAscent() * kSize / 1024 + SerifFont().GetDescent() * kSize / 1024;
    EXPECT_EQ(GetInt(field, TF::kTextHeight), height / 20);
    EXPECT_EQ(GetInt(field, TF::kTextWidth), (field.GetLines()[0]->m_right - field.GetTextExtents().left) / 20);

    Set(field, TF::kPassword, KVRenderActionObject(true));
    KVRenderFontDef& font = SerifFont();
    KVRenderShapeDef* star = font.GetGlyphShape(font.GetGlyphIndex(u'*'));
    star->DetachInstance();
    EXPECT_EQ(field.GetRecords().GetHead()->record.m_glyph, star);
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"A\u4E00B"));
}

// A format that names a device font without holding it measures with that device font, also
// after every format that held the font let it go (a font parses its glyphs only while in use).
TEST_F(TextLayoutTest, AFormatWithoutItsOwnFontMeasuresWithTheDeviceFontOfItsName)
{
    KVRenderFontDef* device = KVRenderGlobalFonts::FindFont(KVString(u"_typewriter"), true, true);
    ASSERT_NE(device, nullptr);
    device->AttachInstance();
    device->DetachInstance();
    TF& field = Make("txt", 200, 40);
    SetText(field, "m");
    KVRef<KVRenderActionTextFormat> format = NewFormat();
    format->Set(P::kFont, KVRenderActionObject(u"_typewriter"));
    format->Set(P::kBold, KVRenderActionObject(true));
    format->Set(P::kItalic, KVRenderActionObject(true));
    format->Set(P::kSize, KVRenderActionObject(12));
    KVRenderCharacterRecord& record = field.GetRecords().GetHead()->record;
    record.SetTextFormat(format.get());
    field.MeasureRecord(record, false);
    EXPECT_NE(record.m_glyph, nullptr);
    EXPECT_GT(record.m_advance, 0);
    EXPECT_EQ(record.m_advance, Advance(*device, u'm', kSize));
}

// A run made bold or italic after its text was set measures and draws in that style of its font,
// as text typed in that style from the start does; a style the font lacks keeps the font.
TEST_F(TextLayoutTest, BoldAndItalicRunsTakeTheirStyleOfTheFont)
{
    struct Case {
        bool bold, italic;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.bold) + std::to_string(c.italic));
        KVRenderFontDef* styled = KVRenderGlobalFonts::FindFont(KVString(u"_serif"), c.bold, c.italic);
        ASSERT_TRUE(styled && styled->IsBold() == c.bold && styled->IsItalic() == c.italic);
        KVRef<KVRenderActionTextFormat> format = NewFormat();
        format->Set(P::kBold, KVRenderActionObject(c.bold));
        format->Set(P::kItalic, KVRenderActionObject(c.italic));

        TF& later = Make("later", 400, 40);
        SetText(later, "WWab");
        later.SetTextFormat(format.get(), 0, 2);
        TF& typed = Make("typed", 400, 40, 0, 0, 2);
        typed.SetNewTextFormat(format.get(), true, true);
        SetText(typed, "WW");

        const KVRenderCharacterRecord& w = later.GetRecords().GetNodeAt(0)->record;
        const KVRenderCharacterRecord& a = later.GetRecords().GetNodeAt(2)->record;
        EXPECT_EQ(w.m_glyph, styled->GetGlyphShape(styled->GetGlyphIndex(u'W')));
        EXPECT_EQ(w.m_advance, typed.GetRecords().GetNodeAt(0)->record.m_advance);
        EXPECT_EQ(a.m_advance, Advance(SerifFont(), u'a', kSize));
    }
    // The bold device face is wider: the whole text measures wider once it is bold.
    TF& field = Make("plain", 400, 40, 0, 0, 3);
    SetText(field, "WWWW");
    const int32_t plain = GetInt(field, TF::kTextWidth);
    KVRef<KVRenderActionTextFormat> bold = NewFormat();
    bold->Set(P::kBold, KVRenderActionObject(true));
    field.SetTextFormat(bold.get(), -1, -1);
    EXPECT_GT(GetInt(field, TF::kTextWidth), plain);
}

TEST_F(TextLayoutTest, BulletsIndentTheirParagraphAndEmptyOnesShowNoBullet)
{
    TF& field = Make("txt", 200, 100);
    KVRef<KVRenderActionTextFormat> format = NewFormat();
    format->Set(P::kBullet, KVRenderActionObject(true));
    field.SetNewTextFormat(format.get(), true, true);
    SetText(field, "one\ntwo");
    ASSERT_EQ(field.GetLines().size(), 2u);
    for (const auto& line : field.GetLines()) {
        const KVRenderCharacterRecord& bullet = line->GetOwnRecords().GetHead()->record;
        EXPECT_NE(bullet.m_glyph, nullptr);
        EXPECT_EQ(line->m_startX, bullet.m_advance + 500);
        // Centred 500 twips from the paragraph's left edge, the extents' left added by alignment.
        EXPECT_EQ(bullet.m_x, field.GetTextExtents().left + 500 - bullet.m_advance / 2);
    }
    SetText(field, "");
    ASSERT_EQ(field.GetLines().size(), 1u);
    EXPECT_EQ(field.GetLines()[0]->GetOwnRecords().GetHead()->record.m_glyph, nullptr);
}

TEST_F(TextLayoutTest, TabsAdvanceToTheNextTabStop)
{
    TF& field = Make("txt", 300, 40);
    KVRef<KVRenderActionTextFormat> format = NewFormat();
    format->SetTabStopValues({KVRenderActionObject(50), KVRenderActionObject(120)});
    field.SetNewTextFormat(format.get(), true, true);
    SetText(field, "a\tb\tc\td");
    const KVRenderCharacterLine& line = *field.GetLines()[0];
    const int32_t left = field.GetTextExtents().left;
    EXPECT_EQ(line.GetRecords()[2]->m_x - left, 1000);
    EXPECT_EQ(line.GetRecords()[4]->m_x - left, 2400);
    // No stop beyond: the tab takes no room.
    EXPECT_EQ(line.GetRecords()[5]->m_advance, 0);
}

TEST_F(TextLayoutTest, LinesAlignWithinTheExtents)
{
    TF& field = Make("txt", 200, 40);
    const KVRect& visible = field.GetVisibleRect();
    const struct {
        const char16_t* align;
        int32_t left;
    } cases[] = {{u"left", 0}, {u"right", 1}, {u"center", 2}};
    const int32_t width = WordWidth("abc");
    for (const auto& c : cases) {
        KVRef<KVRenderActionTextFormat> format = NewFormat();
        format->Set(P::kAlign, KVRenderActionObject(c.align));
        field.SetNewTextFormat(format.get(), true, true);
        SetText(field, "");
        SetText(field, "abc");
        const KVRenderCharacterRecord& first = *field.GetLines()[0]->GetRecords()[0];
        const int32_t expected = c.left == 0   ? visible.left
                                 : c.left == 1 ? visible.right - width
                                               : (visible.right - width - visible.left) / 2 + visible.left;
        EXPECT_EQ(first.m_x, expected) << KVString(c.align).ToUtf8();
    }
}

TEST_F(TextLayoutTest, JustifyStretchesInnerLinesOnly)
{
    TF& field = Make("txt", 100, 200);
    Set(field, TF::kWordWrap, KVRenderActionObject(true));
    KVRef<KVRenderActionTextFormat> format = NewFormat();
    format->Set(P::kAlign, KVRenderActionObject(u"justify"));
    field.SetNewTextFormat(format.get(), true, true);
    SetText(field, "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp\nshort last");
    const auto& lines = field.GetLines();
    ASSERT_GT(lines.size(), 2u);
    const int32_t right = field.GetTextExtents().right;
    for (size_t i = 0; i < lines.size(); ++i) {
        const KVRenderCharacterLine& line = *lines[i];
        SCOPED_TRACE(LineText(line));
        if (line.m_lastOfParagraph) {
            for (int r = 0; r < line.GetRecords().GetSize(); ++r) {
                if (line.GetRecords()[r]->m_code == ' ') {
                    EXPECT_EQ(line.GetRecords()[r]->m_advance, Advance(SerifFont(), u' ', kSize));
                }
            }
            continue;
        }
        // Stretched to within the rounding of the spread gaps of the right edge.
        EXPECT_NEAR(line.m_right, right, line.m_breakSpaceCount + 1);
        // The trailing space takes nothing.
        const KVRenderCharacterRecord& trailing = *line.GetRecords()[line.GetRecords().GetSize() - 2];
        EXPECT_EQ(trailing.m_advance, 0);
    }
}

TEST_F(TextLayoutTest, AutoSizeFitsTheFieldToItsText)
{
    TF& field = Make("txt", 300, 100);
    Set(field, TF::kAutoSize, KVRenderActionObject(u"left"));
    SetText(field, "abc");
    const int32_t width = WordWidth("abc");
    EXPECT_EQ(field.GetVisibleRect().Width(), width);
    EXPECT_EQ(field.GetFieldBounds().Width(), width + 2 * TF::kGutter);
    EXPECT_EQ(field.GetFieldBounds().Height(), field.GetLines()[0]->m_height + 2 * TF::kGutter);
}

TEST_F(TextLayoutTest, AutoSizeFitsAgainstTheFieldRectangleInItsOwnSpace)
{
    // A 100-pixel field at (50, 40). Each fit keeps the left edge, right edge or middle of the
    // field's rectangle (the last fit, or the width written since), the field staying in place;
    // _x reports where the rectangle starts.
    const int32_t abc = WordWidth("abc") + 2 * TF::kGutter;
    const int32_t ab = WordWidth("ab") + 2 * TF::kGutter;
    const int32_t c1 = (2000 - abc) / 2;          // half a twip dropped toward zero
    const int32_t c2 = (2 * c1 + abc - ab) / 2;   // from the last fit, not the first rectangle
    const struct {
        const char16_t* mode;
        int32_t abcLeft, abLeft; // after "abc", then "ab"
        int32_t widthLeft;       // after _width = 150
    } cases[] = {
        {u"left", 0, 0, 0},
        {u"right", 2000 - abc, 2000 - ab, 2000 - ab + 3000 - ab},
        {u"center", c1, c2, (2 * c2 + 3000 - ab) / 2},
    };
    int32_t depth = 1;
    auto readX = [](TF& field) {
        KVRenderActionObject x;
        EXPECT_TRUE(field.GetPropertyByIndex(0, x));
        return x.ToNumber(8);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KVString(c.mode).ToUtf8());
        TF& field = Make("txt", 100, 30, 50, 40, depth++);
        SetText(field, "abc");
        // The new mode fits the text when the field is next read.
        Set(field, TF::kAutoSize, KVRenderActionObject(c.mode));
        EXPECT_EQ(field.GetFieldBounds().Width(), 2000);
        EXPECT_EQ(readX(field), (1000 + c.abcLeft) / 20.0);
        EXPECT_EQ(field.GetFieldBounds(), KVRect(c.abcLeft, 0, c.abcLeft + abc, field.GetFieldBounds().bottom));
        EXPECT_EQ(field.GetMatrix().tx, 1000);
        SetText(field, "ab");
        EXPECT_EQ(field.GetFieldBounds().left, c.abLeft);
        // A new height waits for the next read and leaves the fit where it was.
        field.SetPropertyByIndex(9, KVRenderActionObject(50));
        EXPECT_EQ(field.GetFieldBounds().Height(), 1000);
        EXPECT_EQ(readX(field), (1000 + c.abLeft) / 20.0);
        // A new width moves the right edge from the rectangle's left.
        field.SetPropertyByIndex(8, KVRenderActionObject(150));
        EXPECT_EQ(field.GetFieldBounds().Width(), 3000);
        EXPECT_EQ(readX(field), (1000 + c.widthLeft) / 20.0);
        EXPECT_EQ(field.GetFieldBounds().Width(), ab);
        EXPECT_EQ(field.GetMatrix().tx, 1000);
        // The glyphs are drawn where the rectangle is; nothing is scrolled.
        EXPECT_EQ(field.GetLines()[0]->GetRecords()[0]->m_x + field.GetScrollOrigin().x, c.widthLeft + TF::kGutter);
        EXPECT_EQ(GetInt(field, TF::kHScroll), 0);
        // Without auto size the field keeps the rectangle of its last fit.
        const KVRect fitted = field.GetFieldBounds();
        Set(field, TF::kAutoSize, KVRenderActionObject(u"none"));
        EXPECT_EQ(field.GetFieldBounds(), fitted);
    }
}

TEST_F(TextLayoutTest, XAndYReportTheRectangleCornerScaled)
{
    TF& field = Make("txt", 100, 30, 50, 40);
    field.SetDefinitionBounds(KVRect(-47, -63, 1953, 537));
    const struct {
        double scale;
        double x, y; // read back after _x = 10, _y = 10
        int32_t tx;
    } cases[] = {
        {100, 10, 10, 247},
        {0, 10, 10, 200},
        {33.3, 10, 10, 215},   // the corner scaled: -15.65 and -20.98 twips, toward zero
        {-50, 10, 10, 177},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        field.SetPropertyByIndex(2, KVRenderActionObject(c.scale));
        field.SetPropertyByIndex(3, KVRenderActionObject(c.scale));
        field.SetPropertyByIndex(0, KVRenderActionObject(10));
        field.SetPropertyByIndex(1, KVRenderActionObject(10));
        KVRenderActionObject x, y;
        field.GetPropertyByIndex(0, x);
        field.GetPropertyByIndex(1, y);
        EXPECT_EQ(x.ToNumber(8), c.x);
        EXPECT_EQ(y.ToNumber(8), c.y);
        EXPECT_EQ(field.GetMatrix().tx, c.tx);
    }
    // Values that move nothing leave the field where it is.
    for (const KVRenderActionObject& bad : {KVRenderActionObject(), KVRenderActionObject(u"abc")}) {
        field.SetPropertyByIndex(0, bad);
        EXPECT_EQ(field.GetMatrix().tx, 177);
    }
    field.SetPropertyByIndex(2, KVRenderActionObject(100));
    KVRenderActionObject x;
    field.GetPropertyByIndex(0, x);
    EXPECT_EQ(x.ToNumber(8), (177 - 47) / 20.0);
}

TEST_F(TextLayoutTest, TextHeightCountsLeadingBelowAllButTheLastOfSeveralLines)
{
    TF& probe = Make("probe", 300, 200);
    SetText(probe, "a");
    const int32_t line = probe.GetLines()[0]->m_height;
    const struct {
        const char* text;
        int32_t leading; // pixels
        int32_t twips;   // the text's height
    } cases[] = {
        {"", 5, 0},                         // no line holds a character
        {"a", 5, line + 100},               // one line keeps its leading
        {"a\nb", 5, 2 * line + 100},       // two lines: leading between them only
        {"a\nb\nc", 5, 3 * line + 200},
        {"a\n", 5, line + 100},             // the empty last line does not count
        {"\n\n", 5, 2 * line + 100},
        {"a\nb\nc", -3, 3 * line - 120},  // negative leading pulls the lines together
        {"a", -3, line - 60},
    };
    int32_t depth = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " leading " + std::to_string(c.leading));
        TF& field = Make("txt", 300, 200, 0, 0, depth++);
        Set(field, TF::kMultiline, KVRenderActionObject(true));
        KVRef<KVRenderActionTextFormat> format = NewFormat();
        format->Set(P::kLeading, KVRenderActionObject(c.leading));
        format->Set(P::kSize, KVRenderActionObject(30)); // a later size keeps the leading in pixels
        field.SetNewTextFormat(format.get(), true, true);
        format->Set(P::kSize, KVRenderActionObject(12));
        field.SetNewTextFormat(format.get(), true, true);
        SetText(field, c.text);
        EXPECT_EQ(GetInt(field, TF::kTextHeight), c.twips / 20);
        Set(field, TF::kAutoSize, KVRenderActionObject(u"left"));
        KVRenderActionObject height;
        field.GetPropertyByIndex(9, height);
        EXPECT_EQ(field.GetFieldBounds().Height(), c.twips + 2 * TF::kGutter);
    }
}

TEST_F(TextLayoutTest, ScrollLimitsAndTheBottomLineWhenNoLineFits)
{
    const struct {
        double height;
        const char* text;
        int32_t maxScroll;
        int32_t scrollTo;
        int32_t bottomScroll; // after scrolling
    } cases[] = {
        {400, "a\n\n\n", 1, 1, 4},   // every line fits: nothing to scroll
        {400, "a\nb", 1, 1, 2},
        {10, "a\nb\nc\n", 4, 3, 2},   // no line fits: the line before the scroll line
        {10, "a", 1, 1, 1},
    };
    int32_t depth = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.height));
        TF& field = Make("txt", 100, c.height, 0, 0, depth++);
        Set(field, TF::kMultiline, KVRenderActionObject(true));
        SetText(field, c.text);
        EXPECT_EQ(GetInt(field, TF::kMaxScroll), c.maxScroll);
        Set(field, TF::kScroll, KVRenderActionObject(c.scrollTo));
        EXPECT_EQ(GetInt(field, TF::kScroll), c.scrollTo);
        EXPECT_EQ(GetInt(field, TF::kBottomScroll), c.bottomScroll);
    }
}

TEST_F(TextLayoutTest, ResizingAScrolledFieldKeepsScrollAndBottomLineTogether)
{
    const struct {
        int32_t scrollTo;
        double height;
        int32_t scroll;       // after the height changed
        int32_t bottomScroll;
    } cases[] = {
        {3, 200, 1, 5},  // taller than the text: everything shows from the top
        {1, 10, 1, 1},   // lower than one line: the first line keeps its top in view
        {3, 10, 1, 1},
    };
    int32_t depth = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scrollTo) + " to " + std::to_string(c.height));
        TF& field = Make("txt", 100, 40, 0, 0, depth++);
        Set(field, TF::kMultiline, KVRenderActionObject(true));
        SetText(field, "a\nb\nc\nd\ne");
        Set(field, TF::kScroll, KVRenderActionObject(c.scrollTo));
        field.SetFieldHeight(c.height);
        EXPECT_EQ(GetInt(field, TF::kScroll), c.scroll);
        EXPECT_EQ(GetInt(field, TF::kBottomScroll), c.bottomScroll);
    }
}

TEST_F(TextLayoutTest, ExtremeFormatValuesLayOutAndDrawWithoutOverflow)
{
    TF& field = Make("txt", 100, 40);
    KVRef<KVRenderActionTextFormat> format = NewFormat();
    format->Set(P::kSize, KVRenderActionObject(1e7));
    format->Set(P::kLeftMargin, KVRenderActionObject(2e9));
    format->Set(P::kIndent, KVRenderActionObject(-2e9));
    format->Set(P::kLetterSpacing, KVRenderActionObject(1e9));
    format->Set(P::kLeading, KVRenderActionObject(2e9));
    format->Set(P::kAlign, KVRenderActionObject(u"justify"));
    format->Set(P::kBullet, KVRenderActionObject(true));
    field.SetNewTextFormat(format.get(), true, true);
    const std::string text(2000, 'W');
    for (bool wrap : {false, true}) {
        Set(field, TF::kWordWrap, KVRenderActionObject(wrap));
        SetText(field, (text + " a b\nc d" + (wrap ? "" : " ")).c_str());
        ASSERT_FALSE(field.GetLines().empty());
        host.player.RedrawAll();
    }
    Set(field, TF::kAutoSize, KVRenderActionObject(u"center"));
    host.player.RedrawAll();
}

TEST_F(TextLayoutTest, FontSizesNearTheIntegerLimitsLayOutWithoutOverflow)
{
    TF& field = Make("txt", 100, 40);
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    Set(field, TF::kWordWrap, KVRenderActionObject(true));
    const char16_t* html[] = {
        u"<font size=\"-99999999999\">ab</font>", u"<font size=\"99999999999\">ab<br>cd</font>",
        u"<font size=\"+2147483647\">a<font size=\"+2147483647\">b</font></font>",
        u"<font size=\"-2147483648\">a</font><font size=\"2147483647\">b</font>",
    };
    for (const char16_t* text : html) {
        SCOPED_TRACE(KVString(text).ToUtf8());
        field.WriteProperty(TF::kHtmlText, KVRenderActionObject(KVString(text)));
        ASSERT_FALSE(field.GetLines().empty());
        GetInt(field, TF::kTextHeight);
        GetInt(field, TF::kMaxScroll);
        host.player.RedrawAll();
    }
    for (double size : {1e12, -1e12, 2147483647.0, -2147483648.0, 107374182.0, 107374183.0}) {
        SCOPED_TRACE(size);
        KVRef<KVRenderActionTextFormat> format = NewFormat();
        format->Set(P::kSize, KVRenderActionObject(size));
        SetText(field, "ab\ncd");
        field.SetTextFormat(format.get(), 0, 5);
        ASSERT_FALSE(field.GetLines().empty());
        GetInt(field, TF::kBottomScroll);
        host.player.RedrawAll();
    }
}

} // namespace
} // namespace kvtest
