// Static texts and text-field definitions: records, layout, writing and the hooks.
#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "core/undo/KVRef.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderFontSideTags.h"
#include "swf/tags/KVRenderTextDef.h"
#include "swf/tags/KVRenderTextFieldDef.h"
#include "tests/engine/tags/TagTestSupport.h"

using kvtest::Bytes;
using kvtest::FixtureRecords;
using kvtest::ReadRecordAs;
using kvtest::WriteRecord;

namespace {

// A font of four glyphs A-D, each 512 units wide, ascent 800, descent 200.
std::unique_ptr<KVRenderFontDef> MakeFont()
{
    auto font = std::make_unique<KVRenderFontDef>();
    font->SetCharacterId(6);
    const Bytes glyph = {0x10, 0x00};
    for (int i = 0; i < 4; ++i) {
        auto* shape = new KVRenderShapeDef(i, KVRect(), nullptr);
        shape->SetHasStyles(false);
        shape->SetTagData(glyph.data(), 2);
        shape->EnableUndo();
        font->AddGlyph(shape, 512, KVRect(0, -800, 500, 0));
    }
    font->SetCodeTable({u'A', u'B', u'C', u'D'});
    font->SetMetrics(800, 200, 0);
    return font;
}

std::vector<int32_t> RecordXs(const KVRenderTextDef& text)
{
    std::vector<int32_t> xs;
    for (const auto& record : text.GetRecords())
        xs.push_back(record->m_x);
    return xs;
}

} // namespace

TEST(Text, RecordsWriteBackByteForByte)
{
    const auto records = FixtureRecords("text_records");
    ASSERT_EQ(records.size(), 4u);
    for (size_t i = 0; i < records.size(); ++i) {
        std::unique_ptr<KVObject> object = kvtest::ReadRecord(records[i]);
        ASSERT_TRUE(object) << i;
        EXPECT_EQ(WriteRecord(*object), records[i]) << "record " << i;
    }
}

TEST(Text, RecordsTakeMissingFieldsFromTheOneBefore)
{
    auto text = ReadRecordAs<KVRenderTextDef>(FixtureRecords("text_records")[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetBoundsRect(), KVRect(0, -400, 2000, 400));
    text->ParseBody();
    const auto& records = text->GetRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->m_color, 0xFF0000FFu);
    EXPECT_EQ(records[0]->m_fontId, 6);
    EXPECT_EQ(records[0]->m_height, 240);
    EXPECT_EQ(records[1]->m_x, 220) << "previous x plus its advances 50 and 70";
    EXPECT_EQ(records[1]->m_y, 200);
    EXPECT_EQ(records[1]->m_advances, std::vector<int32_t>({-20}));
    EXPECT_EQ(records[2]->m_height, 480);
    EXPECT_EQ(records[2]->m_x, 200);

    auto blue = ReadRecordAs<KVRenderTextDef>(FixtureRecords("text_records")[1]);
    ASSERT_TRUE(blue->IsDefineText2());
    blue->ParseBody();
    EXPECT_EQ(blue->GetRecords()[0]->m_color, 0x0000FF80u);
}

TEST(Text, RebuiltBodyEqualsTheBodyRead)
{
    for (size_t i : {size_t{0}, size_t{1}}) {
        auto text = ReadRecordAs<KVRenderTextDef>(FixtureRecords("text_records")[i]);
        const Bytes body(text->GetTagData(), text->GetTagData() + text->GetTagLength());
        text->ParseBody();
        text->RebuildTagData();
        EXPECT_EQ(Bytes(text->GetTagData(), text->GetTagData() + text->GetTagLength()), body) << i;
    }
}

TEST(Text, LayoutBreaksLinesAndAligns)
{
    auto font = MakeFont();
    struct Case {
        std::u16string text;
        int32_t alignment;
        std::vector<int32_t> xs;
        std::vector<int> glyphs;
    };
    // Height 200: each glyph advances (512 * 200) >> 10 = 100 twips.
    const Case cases[] = {
        {u"AB\r\nCD", KVRenderTextDef::kAlignLeft, {1000, 1000}, {2, 2}},
        {u"AB\n\nCD", KVRenderTextDef::kAlignLeft, {1000, 1000}, {2, 2}},
        {u"AB\n", KVRenderTextDef::kAlignLeft, {1000, 1000}, {2, 0}},
        {u"ABC", KVRenderTextDef::kAlignRight, {700}, {3}},
        {u"ABCD", KVRenderTextDef::kAlignCenter, {800}, {4}},
    };
    for (const Case& c : cases) {
        KVRenderTextDef text;
        text.SetFont(font.get());
        text.SetHeight(200);
        text.SetAlignment(c.alignment);
        ASSERT_TRUE(text.AddText(1000, 0, KVString(c.text.c_str())));
        EXPECT_EQ(RecordXs(text), c.xs);
        std::vector<int> glyphs;
        for (const auto& record : text.GetRecords())
            glyphs.push_back(record->GetGlyphCount());
        EXPECT_EQ(glyphs, c.glyphs);
    }
}

TEST(Text, LayoutPlacesBaselinesAndTabs)
{
    auto font = MakeFont();
    KVRenderTextDef text;
    EXPECT_EQ(text.AddText(0, 0, KVString(u"A")), nullptr) << "no font yet";
    text.SetFont(font.get());
    text.SetHeight(1024);
    text.SetTabWidth(1500);
    text.AddText(0, 100, KVString(u"A\tB\nC"));
    const auto& records = text.GetRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->m_y, 900) << "top anchor: y plus the ascent";
    EXPECT_EQ(records[1]->m_y, 1900) << "one line of ascent plus descent lower";
    EXPECT_EQ(records[0]->m_advances, std::vector<int32_t>({1500, 512})) << "the tab widens the glyph before it";
}

TEST(Text, LongRecordsAreSplitOnWriting)
{
    auto font = MakeFont();
    KVRenderTextDef text;
    text.SetFont(font.get());
    text.SetHeight(200);
    text.AddText(0, 0, KVString(std::u16string(300, u'A').c_str()));
    ASSERT_EQ(text.GetRecords().size(), 1u);
    text.RebuildTagData();
    KVRenderTextDef copy;
    copy.SetTagData(text.GetTagData(), text.GetTagLength());
    copy.ParseBody();
    ASSERT_EQ(copy.GetRecords().size(), 2u);
    EXPECT_EQ(copy.GetRecords()[0]->GetGlyphCount(), 255);
    EXPECT_EQ(copy.GetRecords()[1]->m_x, 255 * 100);
    EXPECT_EQ(copy.GetRecords()[1]->m_y, copy.GetRecords()[0]->m_y);
}

TEST(Text, RemapPatchesTheFontIdsInTheStoredBody)
{
    auto text = ReadRecordAs<KVRenderTextDef>(FixtureRecords("text_records")[0]);
    KVRenderIdMap map;
    map.SetAt(6, 16);
    text->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
    text->ApplyIdRemap(map);
    EXPECT_TRUE(text->GetRecords().empty()) << "records parsed for the remap are freed again";
    text->ParseBody();
    for (const auto& record : text->GetRecords())
        EXPECT_EQ(record->m_fontId, 16);
}

TEST(Text, RecordBoundsNeedTheFontInTheDictionary)
{
    auto* dictionary = new KVRenderDictionary;
    dictionary->EnableUndo();
    KVRef<KVRenderDictionary> held(dictionary);
    KVRenderFontDef* font = MakeFont().release();
    font->EnableUndo();
    font->SetDictionary(dictionary);
    dictionary->SetAt(6, font);

    KVRenderTextDef text;
    text.SetDictionary(dictionary);
    text.SetFont(font);
    text.SetHeight(1024);
    text.AddText(100, 0, KVString(u"AB"));
    EXPECT_EQ(text.GetBoundsRect(), KVRect(100, 0, 100 + 512 + 500, 1000));

    KVRenderTextRecord orphan;
    orphan.m_fontId = 99;
    EXPECT_TRUE(text.GetRecordBounds(orphan).IsEmpty());
    text.SetDictionary(nullptr);
}

TEST(TextField, RecordFieldsAndTheFontClassBit)
{
    const auto records = FixtureRecords("text_records");
    auto field = ReadRecordAs<KVRenderTextFieldDef>(records[2]);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetFontId(), 6);
    EXPECT_EQ(field->GetFontHeight(), 240);
    EXPECT_EQ(field->GetTextColor(), 0x0000FF80u);
    EXPECT_EQ(field->GetMaxLength(), 50);
    EXPECT_EQ(field->GetAlign(), 2u);
    EXPECT_EQ(field->GetIndent(), 30);
    EXPECT_EQ(field->GetLeading(), -20);
    EXPECT_EQ(field->GetVariableName(), KVString(u"myVar"));
    EXPECT_EQ(field->GetInitialText(), KVString(u"Hello <b>W\u00f6rld</b>"));

    auto classBit = ReadRecordAs<KVRenderTextFieldDef>(records[3]);
    ASSERT_TRUE(classBit);
    EXPECT_EQ(classBit->GetFontId(), KVRenderTextFieldDef::kNoFont);
    EXPECT_EQ(classBit->GetVariableName(), KVString(u"v"));
    KVRenderIdMap map;
    map.SetAt(static_cast<uint32_t>(KVRenderTextFieldDef::kNoFont), 5);
    classBit->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
    classBit->ApplyIdRemap(map);
    EXPECT_EQ(classBit->GetFontId(), KVRenderTextFieldDef::kNoFont);
}

TEST(TextField, LockedDictionaryWritesReadOnlyOutlinedUnselectable)
{
    auto* dictionary = new KVRenderDictionary;
    dictionary->EnableUndo();
    KVRef<KVRenderDictionary> held(dictionary);
    dictionary->SetFlags(KVRenderDictionary::kLockText);
    auto field = ReadRecordAs<KVRenderTextFieldDef>(FixtureRecords("text_records")[2]);
    const uint16_t stored = field->GetEditFlags();
    field->SetDictionary(dictionary);
    const Bytes bytes = WriteRecord(*field);
    field->SetDictionary(nullptr);
    auto copy = ReadRecordAs<KVRenderTextFieldDef>(bytes);
    EXPECT_EQ(copy->GetEditFlags(), stored | 0x1108);
    EXPECT_EQ(field->GetEditFlags(), stored);
}

TEST(TextField, UndoRecordsRestoreThroughTheSetters)
{
    KVRenderTextFieldDef field;
    KVUndoData height;
    height.m_changeCode = kTextFieldFontHeightChanged;
    height.m_valueType = KVUndoValueType::longValue;
    height.SetValue<int32_t>(360);
    field.ApplyUndo(height);
    EXPECT_EQ(field.GetFontHeight(), 360);

    KVUndoData color;
    color.m_changeCode = kTextFieldTextColorChanged;
    color.m_valueType = KVUndoValueType::dwordValue;
    color.SetValue<uint32_t>(0x112233FF);
    field.ApplyUndo(color);
    EXPECT_EQ(field.GetTextColor(), 0x112233FFu);

    KVUndoData other;
    other.m_changeCode = 10001;
    other.SetValue<int32_t>(7);
    field.ApplyUndo(other);
    EXPECT_EQ(field.GetAlign(), 0u);
}

TEST(TextField, OwnFormatWithAndWithoutTheMarker)
{
    auto field = ReadRecordAs<KVRenderTextFieldDef>(FixtureRecords("text_records")[2]);
    field->SetCSMSettings(ReadRecordAs<KVRenderTextCSMSettings>(FixtureRecords("font_records")[7]).release());
    const Bytes stored = kvtest::StoreObject(*field);
    auto copy = std::unique_ptr<KVObject>(kvtest::LoadObject(stored));
    auto* loaded = dynamic_cast<KVRenderTextFieldDef*>(copy.get());
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->GetCSMSettings());
    EXPECT_EQ(loaded->GetInitialText(), field->GetInitialText());

    // Older data: the character id where the marker is, and no settings object.
    KVRenderTextFieldDef plain;
    plain.SetCharacterId(22);
    Bytes old = kvtest::StoreObject(plain);
    old.erase(old.begin() + 8, old.begin() + 12);
    old.erase(old.begin() + 8 + 4 + 4 + 4, old.begin() + 8 + 4 + 4 + 4 + 8);   // the null object
    const uint32_t length = static_cast<uint32_t>(old.size() - 8);
    for (int i = 0; i < 4; ++i)
        old[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    auto oldCopy = std::unique_ptr<KVObject>(kvtest::LoadObject(old));
    auto* oldField = dynamic_cast<KVRenderTextFieldDef*>(oldCopy.get());
    ASSERT_TRUE(oldField);
    EXPECT_EQ(oldField->GetCharacterId(), 22);
    EXPECT_EQ(oldField->GetCSMSettings(), nullptr);
}

TEST(TextField, StringWithoutItsZeroIsAnArchiveError)
{
    EXPECT_EQ(kvtest::ReadRecordError(FixtureRecords("edit_text_unterminated")[0]), KVArchiveException::endOfFile);
}
