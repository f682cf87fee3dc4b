// Text formats of a text field: the records the plain text makes, reading and applying formats over
// ranges, the format for new text, and the formatted runs exchanged with the authoring side.
#include <gtest/gtest.h>

#include <utility>

#include "core/file/KVArchive.h"
#include "script/text/KVRenderActionTextFormatBlock.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {
namespace {

using TF = KVRenderActionTextField;
using P = KVRenderActionTextFormat::Property;

class TextFieldFormatsTest : public TextFieldTest {
protected:
    // A counted TextFormat of the field's player with one value set as a script would.
    KVRef<KVRenderActionTextFormat> NewFormat()
    {
        return host.player.GetRuntime().Create<KVRenderActionTextFormat>();
    }
    // Keeps the format a call answered alive for the rest of the test.
    KVRenderActionTextFormat& AsFormat(KVActionRef value)
    {
        kept.push_back(value);
        return *static_cast<KVRenderActionTextFormat*>(value.get());
    }
    std::vector<KVActionRef> kept;
    bool Bold(TF& field, int32_t index)
    {
        return AsFormat(field.GetTextFormat(index, index + 1)).Get(P::kBold).Dereference()->ToBoolean(8);
    }
};

TEST_F(TextFieldFormatsTest, PlainTextMakesOneRecordPerCharacter)
{
    TF& field = Make("txt");
    SetText(field, "a\nb");
    // a, paragraph end, b, end marker.
    ASSERT_EQ(field.GetRecords().GetCount(), 4);
    EXPECT_EQ(field.GetRecords().GetNodeAt(1)->record.m_code, 13);
    EXPECT_NE(field.GetRecords().GetNodeAt(1)->record.m_flags & TF::kRecordParagraphEnd, 0);
    EXPECT_EQ(field.GetRecords().GetTail()->record.GetTextFormat(), nullptr);
    // The paragraph end reads back as the line feed written.
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"a\nb"));
    EXPECT_EQ(GetInt(field, TF::kLength), 3);
}

TEST_F(TextFieldFormatsTest, SetTextFormatChangesItsRangeOnly)
{
    TF& field = Make("txt");
    SetText(field, "abcdef");
    KVRef<KVRenderActionTextFormat> bold = NewFormat();
    bold->Set(P::kBold, KVRenderActionObject(true));
    field.SetTextFormat(bold.get(), 2, 4);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Bold(field, i), i == 2 || i == 3) << i;
    // A negative end means the end of the text; a negative begin the start.
    field.SetTextFormat(bold.get(), -5, -1);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_TRUE(Bold(field, i)) << i;
    // A run of records that shared a format still shares one after the change.
    EXPECT_EQ(field.GetRecords().GetNodeAt(0)->record.GetTextFormat(),
              field.GetRecords().GetNodeAt(1)->record.GetTextFormat());
    EXPECT_NE(field.GetRecords().GetNodeAt(1)->record.GetTextFormat(),
              field.GetRecords().GetNodeAt(2)->record.GetTextFormat());
}

TEST_F(TextFieldFormatsTest, GetTextFormatKeepsOnlyWhatTheRangeShares)
{
    TF& field = Make("txt");
    SetText(field, "abcd");
    KVRef<KVRenderActionTextFormat> sans = NewFormat();
    sans->Set(P::kFont, KVRenderActionObject(u"_sans"));
    sans->Set(P::kBold, KVRenderActionObject(true));
    field.SetTextFormat(sans.get(), 0, 2);
    KVRenderActionTextFormat& mixed = AsFormat(field.GetTextFormat(1, 3));
    EXPECT_TRUE(mixed.Get(P::kFont).Dereference()->IsUndefinedOrNull());
    EXPECT_TRUE(mixed.Get(P::kBold).Dereference()->IsUndefinedOrNull());
    EXPECT_EQ(mixed.Get(P::kSize).AsInteger(8), 12);
    KVRenderActionTextFormat& same = AsFormat(field.GetTextFormat(0, 2));
    EXPECT_EQ(same.Get(P::kFont).Dereference()->GetStringPayload(), KVString(u"_sans"));
    // A format that names no font leaves the characters' fonts alone.
    KVRef<KVRenderActionTextFormat> italic = NewFormat();
    italic->Set(P::kItalic, KVRenderActionObject(true));
    field.SetTextFormat(italic.get(), 0, 4);
    EXPECT_EQ(AsFormat(field.GetTextFormat(0, 1)).Get(P::kFont).Dereference()->GetStringPayload(), KVString(u"_sans"));
    // An empty range shares nothing: every value reads null, as the real player answers.
    for (const auto& [begin, end] : {std::pair{3, 1}, std::pair{2, 2}}) {
        KVRenderActionTextFormat& none = AsFormat(field.GetTextFormat(begin, end));
        EXPECT_TRUE(none.Get(P::kFont).Dereference()->IsUndefinedOrNull()) << begin << "," << end;
        EXPECT_TRUE(none.Get(P::kSize).Dereference()->IsUndefinedOrNull()) << begin << "," << end;
    }
}

TEST_F(TextFieldFormatsTest, NewTextFormatIsCopiedOntoTheDefault)
{
    TF& field = Make("txt");
    KVRef<KVRenderActionTextFormat> red = NewFormat();
    red->Set(P::kColor, KVRenderActionObject(0xFF0000));
    field.SetNewTextFormat(red.get(), true, true);
    ASSERT_NE(field.GetNewTextFormat(), red.get());
    EXPECT_EQ(field.GetNewTextFormat()->GetColorWord(), 0xFF0000FFu);
    EXPECT_EQ(field.GetNewTextFormat()->Get(P::kSize).AsInteger(8), 12);
    EXPECT_NE(field.GetNewTextFormat()->GetFontDef(), nullptr);
    // The next text takes it: it is merged into the default format.
    SetText(field, "xy");
    EXPECT_EQ(AsFormat(field.GetTextFormat(0, 2)).GetColorWord(), 0xFF0000FFu);
    EXPECT_EQ(AsFormat(field.CreateTextFormat()).GetColorWord(), 0xFF0000FFu);
}

TEST_F(TextFieldFormatsTest, NewFieldsStartFromTheSystemSerifFormat)
{
    TF& field = Make("txt");
    KVRenderActionTextFormat& format = AsFormat(field.CreateTextFormat());
    EXPECT_EQ(format.Get(P::kFont).GetStringPayload(), KVString(u"Times New Roman"));
    EXPECT_NE(format.GetFontDef(), nullptr); // drawn with the serif device font
    EXPECT_FALSE(format.Get(P::kKerning).GetBooleanPayload());
    EXPECT_EQ(format.Get(P::kLetterSpacing).AsInteger(8), 0);
    EXPECT_TRUE(format.Get(P::kTabStops).IsReference());
    EXPECT_TRUE(format.GetTabStopValues().empty());
    // A name no font carries reads back as written.
    KVRef<KVRenderActionTextFormat> named = NewFormat();
    named->Set(P::kFont, KVRenderActionObject(u"No Such Font"));
    field.SetNewTextFormat(named.get(), true, true);
    EXPECT_EQ(AsFormat(field.CreateTextFormat()).Get(P::kFont).GetStringPayload(), KVString(u"No Such Font"));
}

TEST_F(TextFieldFormatsTest, TextColorAndNewFormatsFollowTheFormatForNewText)
{
    TF& field = Make("txt");
    SetText(field, "ab");
    Set(field, TF::kTextColor, KVRenderActionObject(0x404040));
    KVRef<KVRenderActionTextFormat> grey = NewFormat();
    grey->Set(P::kColor, KVRenderActionObject(0x808080));
    field.SetTextFormat(grey.get(), -1, -1);
    EXPECT_EQ(GetInt(field, TF::kTextColor), 0x404040); // the text's own colour does not count
    KVRef<KVRenderActionTextFormat> blue = NewFormat();
    blue->Set(P::kColor, KVRenderActionObject(0x0000FF));
    field.SetNewTextFormat(blue.get(), true, true);
    EXPECT_EQ(GetInt(field, TF::kTextColor), 0x0000FF);
    // A later format without a colour keeps the one new text had.
    KVRef<KVRenderActionTextFormat> large = NewFormat();
    large->Set(P::kSize, KVRenderActionObject(30));
    field.SetNewTextFormat(large.get(), true, true);
    EXPECT_EQ(field.GetNewTextFormat()->GetColorWord(), 0x0000FFFFu);
    EXPECT_EQ(field.GetNewTextFormat()->Get(P::kSize).AsInteger(8), 30);
}

TEST_F(TextFieldFormatsTest, FormattedRunsRoundTripWithTabStops)
{
    TF& source = Make("a");
    SetText(source, "plain bold");
    KVRef<KVRenderActionTextFormat> bold = NewFormat();
    bold->Set(P::kBold, KVRenderActionObject(true));
    bold->SetTabStopValues({KVRenderActionObject(10), KVRenderActionObject(30)});
    source.SetTextFormat(bold.get(), 6, 10);

    KVRenderActionTextFormatBlockList runs;
    source.GetFormattedText(runs, true);
    EXPECT_EQ(runs.m_text, KVString(u"plain bold"));
    ASSERT_EQ(runs.GetCount(), 2);
    EXPECT_EQ(runs.GetRuns().front().m_begin, 0);
    EXPECT_EQ(runs.GetRuns().front().m_end, 6);
    EXPECT_EQ(runs.GetRuns().back().m_begin, 6);
    EXPECT_EQ(runs.GetRuns().back().m_end, 10);
    EXPECT_EQ(runs.GetRuns().back().GetFormat().GetFontDef(), nullptr);

    // Stored and loaded, the runs rebuild the same formats, tab stops included.
    const Bytes stored = StoreBytes([&](KVArchive& ar) { runs.Serialize(ar); });
    KVRenderActionTextFormatBlockList loaded;
    LoadBytes(stored, [&](KVArchive& ar) { loaded.Serialize(ar); });
    TF& copy = Make("b", 100, 20, 0, 0, 2);
    copy.SetFormattedText(loaded);
    EXPECT_EQ(Get(copy, TF::kText).GetStringPayload(), KVString(u"plain bold"));
    EXPECT_FALSE(Bold(copy, 5));
    EXPECT_TRUE(Bold(copy, 6));
    EXPECT_EQ(AsFormat(copy.GetTextFormat(7, 8)).GetTabStopTwips(), (std::vector<int32_t>{200, 600}));
}

TEST_F(TextFieldFormatsTest, ParagraphFormatsAndRunsReplacingTheSelection)
{
    TF& field = Make("txt", 200, 60);
    SetText(field, "one\ntwo\nsix");
    KVRef<KVRenderActionTextFormat> center = NewFormat();
    center->Set(P::kAlign, KVRenderActionObject(u"center"));
    // Without a selection: the caret's paragraph, its end included.
    field.SetSelection(5, 5);
    field.ApplyParagraphFormat(center.get());
    auto align = [&](int32_t index) {
        const KVRenderActionObject* value = AsFormat(field.GetTextFormat(index, index + 1)).Get(P::kAlign).Dereference();
        return value->IsString() ? value->GetStringPayload().ToUtf8() : std::string();
    };
    EXPECT_EQ(align(2), "left");
    EXPECT_EQ(align(4), "center");
    EXPECT_EQ(align(7), "center");
    EXPECT_EQ(align(8), "left");
    // With a selection: every paragraph it touches.
    KVRef<KVRenderActionTextFormat> right = NewFormat();
    right->Set(P::kAlign, KVRenderActionObject(u"right"));
    field.SetSelection(2, 9);
    field.ApplyParagraphFormat(right.get());
    EXPECT_EQ(align(0), "right");
    EXPECT_EQ(align(10), "right");

    // Runs taken from a selection go in where the next selection is.
    field.SetSelection(4, 7);
    KVRenderActionTextFormatBlockList runs;
    field.GetSelectionRuns(runs, true);
    EXPECT_EQ(runs.m_text, KVString(u"two"));
    ASSERT_EQ(runs.GetCount(), 1);
    EXPECT_EQ(runs.GetRuns().front().m_end, 3);
    runs.GetRuns().front().GetFormat().Set(P::kBold, KVRenderActionObject(true));
    field.SetSelection(8, 11);
    field.ReplaceSelectionWithRuns(runs);
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"one\ntwo\ntwo"));
    EXPECT_FALSE(Bold(field, 7));
    EXPECT_TRUE(Bold(field, 8));
    EXPECT_TRUE(Bold(field, 10));
}

TEST_F(TextFieldFormatsTest, OneBlockForTextInOneFormat)
{
    TF& field = Make("txt");
    SetText(field, "same");
    KVRenderActionTextFormatBlockList runs;
    field.GetFormattedText(runs, false);
    ASSERT_EQ(runs.GetCount(), 1);
    EXPECT_EQ(runs.GetRuns().front().m_begin, 0);
    EXPECT_EQ(runs.GetRuns().front().m_end, 4);
}

} // namespace
} // namespace kvtest
