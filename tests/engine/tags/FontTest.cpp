// Fonts and their side tags: records, glyph data while in use, metrics, writing and hooks.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/file/KVArchive.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderFontSideTags.h"
#include "tests/engine/tags/TagTestSupport.h"

using kvtest::Bytes;
using kvtest::FixtureRecords;
using kvtest::ReadRecordAs;
using kvtest::WriteRecord;

namespace {

// Attaches for the scope, like a text that shows the font.
struct InUse {
    explicit InUse(KVRenderDefinition& definition) : definition(definition) { definition.AttachInstance(); }
    ~InUse() { definition.DetachInstance(); }
    KVRenderDefinition& definition;
};

std::unique_ptr<KVRenderFontDef> FontRecord(size_t index)
{
    return ReadRecordAs<KVRenderFontDef>(FixtureRecords("font_records")[index]);
}

KVRenderShapeDef* NewGlyph(const Bytes& bytes)
{
    auto* shape = new KVRenderShapeDef(0, KVRect(), nullptr);
    shape->SetHasStyles(false);
    shape->SetTagData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    shape->EnableUndo();
    return shape;
}

} // namespace

TEST(Font, RecordsAndSideTagsWriteBackByteForByte)
{
    const auto records = FixtureRecords("font_records");
    ASSERT_EQ(records.size(), 9u);
    for (size_t i = 0; i < records.size(); ++i) {
        std::unique_ptr<KVObject> object = kvtest::ReadRecord(records[i]);
        ASSERT_TRUE(object) << i;
        EXPECT_EQ(WriteRecord(*object), records[i]) << "record " << i;
    }
    auto info2 = ReadRecordAs<KVRenderFontInfoDef>(records[5]);
    EXPECT_EQ(info2->GetKind(), kTagDefineFontInfo2);
    auto idOnly = ReadRecordAs<KVRenderTextCSMSettings>(records[8]);
    EXPECT_EQ(idOnly->GetCharacterId(), 21);
    EXPECT_EQ(idOnly->GetTagLength(), 0u);
}

TEST(Font, DefineFontTakesCodesNameAndStyleFromItsInfo)
{
    auto font = FontRecord(0);
    font->SetFontInfo(ReadRecordAs<KVRenderFontInfoDef>(FixtureRecords("font_records")[1]).release());
    EXPECT_FALSE(font->HasGlyphsParsed());
    {
        InUse use(*font);
        EXPECT_EQ(font->GetGlyphCount(), 4);
        EXPECT_EQ(font->GetFontName(), KVString(u"Sans"));
        EXPECT_TRUE(font->IsBold());
        EXPECT_TRUE(font->IsItalic());
        EXPECT_EQ(font->GetGlyphIndex(u'C'), 2);
        EXPECT_EQ(font->GetGlyphIndex(u'Z'), 0);
        InUse again(*font);
        EXPECT_EQ(font->GetGlyphCount(), 4);
    }
    EXPECT_FALSE(font->HasGlyphsParsed()) << "the last user frees the glyphs";
    InUse third(*font);
    EXPECT_EQ(font->GetGlyphCount(), 4);
}

TEST(Font, DefineFont2MetricsCodesAndKerning)
{
    auto font = FontRecord(2);
    EXPECT_EQ(font->GetFontName(), KVString(u"Serif")) << "the header is read with the record";
    EXPECT_TRUE(font->IsBold());
    EXPECT_FALSE(font->IsItalic());
    InUse use(*font);
    EXPECT_EQ(font->GetAscent(), 800);
    EXPECT_EQ(font->GetDescent(), 200);
    EXPECT_EQ(font->GetLeading(), -10);
    EXPECT_EQ(font->GetAdvance(1), -20);
    EXPECT_EQ(font->GetAdvance(99), 500);
    EXPECT_EQ(font->GetGlyphBounds(0), KVRect(0, -800, 500, 0));
    EXPECT_EQ(font->GetGlyphBounds(7), KVRect(0, 0, 0, 0));
    EXPECT_EQ(font->GetCodeForGlyph(1), 66);
    EXPECT_EQ(font->GetCodeForGlyph(5), -1);
    ASSERT_EQ(font->GetKerning().size(), 1u);
    EXPECT_EQ(font->GetKerning()[0].adjustment, -30);
    KVRenderShapeDef* glyph = font->GetGlyphShape(9);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->GetTagLength(), 3u) << "the first glyph, ending where the code table starts";
    glyph->DetachInstance();
}

TEST(Font, TheNameEndsBeforeItsTerminatingZero)
{
    // The same record with the name's terminating zero counted in its length, as tools write it.
    Bytes record = FixtureRecords("font_records")[2];
    const Bytes name = {5, 'S', 'e', 'r', 'i', 'f'};
    auto at = std::search(record.begin(), record.end(), name.begin(), name.end());
    ASSERT_NE(at, record.end());
    *at = 6;
    record.insert(at + static_cast<std::ptrdiff_t>(name.size()), 0);
    const bool longHeader = (record[0] & 0x3F) == 0x3F;
    if (longHeader) {
        uint32_t length = record[2] | record[3] << 8 | record[4] << 16 | uint32_t{record[5]} << 24;
        ++length;
        for (int i = 0; i < 4; ++i)
            record[2 + i] = static_cast<uint8_t>(length >> (8 * i));
    } else {
        ASSERT_LT(record[0] & 0x3F, 0x3E);
        ++record[0];
    }
    auto font = ReadRecordAs<KVRenderFontDef>(record);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetFontName(), KVString(u"Serif"));
}

TEST(Font, DefineFont3AnswersInEmUnitsOf1024)
{
    auto font = FontRecord(3);
    InUse use(*font);
    EXPECT_EQ(font->GetAscent(), 900);
    EXPECT_EQ(font->GetAdvance(0), 600);
    EXPECT_EQ(font->GetGlyphBounds(0), KVRect(0, -900, 500, 0));
    EXPECT_EQ(font->GetGlyphIndex(0x263A), 0);

    auto ansiOnly = FontRecord(4);
    EXPECT_FALSE(ansiOnly->IsBold());
    EXPECT_EQ(ansiOnly->GetFontFlags(), KVRenderFontDef::kANSI);
}

TEST(Font, RebuiltBodyReadsBackTheSame)
{
    auto font = FontRecord(2);
    {
        InUse use(*font);
        font->RebuildTagData();
    }
    auto copy = std::make_unique<KVRenderFontDef>();
    copy->SetTagData(font->GetTagData(), font->GetTagLength());
    InUse use(*copy);
    EXPECT_EQ(copy->GetFontName(), KVString(u"Serif"));
    EXPECT_EQ(copy->GetFontFlags() & KVRenderFontDef::kWideCodes, KVRenderFontDef::kWideCodes);
    EXPECT_EQ(copy->GetGlyphCount(), 2);
    EXPECT_EQ(copy->GetGlyphIndex(66), 1);
    EXPECT_EQ(copy->GetAdvance(1), -20);
    EXPECT_EQ(copy->GetLeading(), -10);
    EXPECT_EQ(copy->GetGlyphBounds(0), KVRect(0, -800, 500, 0));
    ASSERT_EQ(copy->GetKerning().size(), 1u);
    EXPECT_EQ(copy->GetKerning()[0].second, 66u);
}

TEST(Font, FontBuiltInMemoryGetsWideCodesAndWideOffsetsPast64K)
{
    for (size_t glyphSize : {size_t{3}, size_t{40000}}) {
        KVRenderFontDef font;
        Bytes bytes(glyphSize, 0);
        bytes[0] = 0x10;
        font.AddGlyph(NewGlyph(bytes), 512, KVRect(0, -700, 400, 0));
        font.AddGlyph(NewGlyph(bytes), 256, KVRect(0, -700, 200, 0));
        font.SetCodeTable({u'a', u'b'});
        font.SetFontName(u"Made");
        font.SetFontFlags(KVRenderFontDef::kHasLayout);
        font.RebuildTagData();
        ASSERT_GT(font.GetTagLength(), 0u);
        const uint8_t flags = font.GetTagData()[0];
        EXPECT_TRUE(flags & 0x04) << "wide codes";
        EXPECT_EQ((flags & 0x08) != 0, glyphSize > 3) << "wide offsets past 64 KB";

        KVRenderFontDef copy;
        copy.SetTagData(font.GetTagData(), font.GetTagLength());
        InUse use(copy);
        EXPECT_EQ(copy.GetGlyphCount(), 2);
        EXPECT_EQ(copy.GetGlyphIndex(u'b'), 1);
        EXPECT_EQ(copy.GetAdvance(1), 256);
    }
}

TEST(Font, RemapCarriesTheSideTags)
{
    auto font = FontRecord(0);
    font->SetFontInfo(ReadRecordAs<KVRenderFontInfoDef>(FixtureRecords("font_records")[1]).release());
    font->SetAlignZones(new KVRenderFontAlignZonesDef);
    font->GetAlignZones()->SetCharacterId(4);
    KVRenderIdMap map;
    map.SetAt(4, 60);
    font->SetRemapId(60);
    font->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
    font->ApplyIdRemap(map);
    EXPECT_EQ(font->GetCharacterId(), 60);
    EXPECT_EQ(font->GetFontInfo()->GetCharacterId(), 60);
    EXPECT_EQ(font->GetAlignZones()->GetCharacterId(), 60);

    KVRenderTextCSMSettings unowned;
    unowned.SetCharacterId(-4);
    unowned.ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
    map.SetAt(static_cast<uint32_t>(-4), 9);
    unowned.ApplyIdRemap(map);
    EXPECT_EQ(unowned.GetCharacterId(), -4);
}

TEST(Font, CollectedFontIsWrittenBeforeItsSideTags)
{
    auto font = FontRecord(0);
    font->SetFontInfo(new KVRenderFontInfoDef);
    font->SetAlignZones(new KVRenderFontAlignZonesDef);
    KVRenderDefinitionList list;
    font->CollectDependencies(list, nullptr);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetHead(), font.get());
    // Collected again later: moved up to be written now, in the same order.
    list.Push(nullptr);
    font->CollectDependencies(list, nullptr);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.Pop(), font.get());
    EXPECT_EQ(list.Pop(), font->GetAlignZones());
    EXPECT_EQ(list.Pop(), font->GetFontInfo());
}

TEST(Font, OwnFormatKeepsSideTagsAndBody)
{
    auto font = FontRecord(0);
    font->SetFontInfo(ReadRecordAs<KVRenderFontInfoDef>(FixtureRecords("font_records")[1]).release());
    const Bytes stored = kvtest::StoreObject(*font);
    std::unique_ptr<KVObject> loaded = kvtest::LoadObject(stored);
    auto* copy = dynamic_cast<KVRenderFontDef*>(loaded.get());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->GetFontInfo());
    EXPECT_EQ(copy->GetKind(), kTagDefineFont);
    InUse use(*copy);
    EXPECT_EQ(copy->GetGlyphIndex(u'D'), 3);
    EXPECT_EQ(kvtest::StoreObject(*copy), stored);
}

TEST(Font, TruncatedBodyKeepsWhatWasRead)
{
    // DefineFont2 announcing 1000 glyphs over a body of a few bytes.
    const Bytes record = kvtest::MakeBytes({0x3F, 0x0C, 11, 0, 0, 0, 9, 0, 0x00, 0, 1, 'X', 0xE8, 0x03, 4, 0, 6});
    auto font = ReadRecordAs<KVRenderFontDef>(record);
    ASSERT_TRUE(font);
    InUse use(*font);
    EXPECT_EQ(font->GetGlyphCount(), 0);
    EXPECT_EQ(font->GetAdvance(3), 0);
    EXPECT_EQ(font->GetGlyphShape(0), nullptr);
}
