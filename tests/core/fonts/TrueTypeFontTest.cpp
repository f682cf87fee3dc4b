// The TrueType reader on small hand-built font files: tables, "head" fields, name records of
// both platforms, and broken files.
#include "core/fonts/KVTrueTypeFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

uint32_t Tag(const char* t)
{
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
           uint8_t(t[3]);
}

struct Table {
    const char* tag;
    Bytes bytes;
};

// An sfnt file: offset table, records, then each table at a 4-byte boundary.
Bytes MakeFont(const std::vector<Table>& tables)
{
    Bytes file;
    Put32(file, 0x00010000);
    Put16(file, static_cast<uint32_t>(tables.size()));
    Put16(file, 0);
    Put16(file, 0);
    Put16(file, 0);
    uint32_t offset = 12 + 16 * static_cast<uint32_t>(tables.size());
    for (const Table& t : tables) {
        Put32(file, Tag(t.tag));
        Put32(file, 0);
        Put32(file, offset);
        Put32(file, static_cast<uint32_t>(t.bytes.size()));
        offset += (static_cast<uint32_t>(t.bytes.size()) + 3) & ~3u;
    }
    for (const Table& t : tables) {
        file.insert(file.end(), t.bytes.begin(), t.bytes.end());
        while (file.size() % 4)
            file.push_back(0);
    }
    return file;
}

struct NameRecord {
    uint16_t platform, encoding, language, id;
    Bytes text;
};

Bytes Latin(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes Utf16BE(const std::u16string& s)
{
    Bytes b;
    for (char16_t c : s)
        Put16(b, c);
    return b;
}

Bytes MakeNameTable(const std::vector<NameRecord>& records)
{
    Bytes table;
    Put16(table, 0);
    Put16(table, static_cast<uint32_t>(records.size()));
    Put16(table, 6 + 12 * static_cast<uint32_t>(records.size()));
    Bytes strings;
    for (const NameRecord& r : records) {
        for (uint16_t v : {r.platform, r.encoding, r.language, r.id})
            Put16(table, v);
        Put16(table, static_cast<uint32_t>(r.text.size()));
        Put16(table, static_cast<uint32_t>(strings.size()));
        strings.insert(strings.end(), r.text.begin(), r.text.end());
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

Bytes MakeHead()
{
    Bytes head(54, 0);
    head[18] = 0x08;   // units per em 2048
    head[36] = 0xFF;   // xMin -200
    head[37] = 0x38;
    head[43] = 100;    // yMax 100
    head[45] = 3;      // macStyle bold and italic
    head[51] = 1;      // long offsets
    return head;
}

const std::vector<NameRecord> kNames = {
    {1, 0, 0, 0, Latin("Mac copyright")},
    {1, 0, 0, 5, Latin("Mac version")},
    {1, 0, 0, 7, Latin("Mac trademark \xA9")},
    {3, 1, 1033, 0, Utf16BE(u"Win copyright")},
    // Non-Latin characters: only the low byte of each unit is kept (0x0416 -> 0x16).
    {3, 1, 1033, 5, Utf16BE(u"V\u0416\u00E9")},
    {3, 1, 1031, 7, Utf16BE(u"German trademark")},
    {3, 0, 1033, 7, Utf16BE(u"Symbol trademark")},
    {1, 0, 0, 9, Latin("Designer")},
};

} // namespace

TEST(TrueTypeFont, NameTableAloneIsEnough)
{
    const Bytes file = MakeFont({{"name", MakeNameTable(kNames)}});
    KVTrueTypeFont mac;
    EXPECT_EQ(mac.LoadFromFile(file, KVTrueTypeFont::kMacintoshNames), 0);
    EXPECT_TRUE(mac.IsLoaded());
    EXPECT_EQ(mac.GetFoundTableCount(), 1);
    EXPECT_EQ(mac.GetCopyright(), KVString(u"Mac copyright"));
    EXPECT_EQ(mac.GetVersion(), KVString(u"Mac version"));
    // 8-bit text through the ANSI code page.
    EXPECT_EQ(mac.GetTrademark(), KVString(u"Mac trademark \u00A9"));
    EXPECT_EQ(mac.m_unitsPerEm, 0);

    KVTrueTypeFont windows;
    EXPECT_EQ(windows.LoadFromFile(file, KVTrueTypeFont::kWindowsNames), 0);
    EXPECT_EQ(windows.GetCopyright(), KVString(u"Win copyright"));
    EXPECT_EQ(windows.GetVersion(), KVString(u"V\u0016\u00E9"));
    // Only US English records of the Unicode encoding count.
    EXPECT_TRUE(windows.GetTrademark().IsEmpty());
}

TEST(TrueTypeFont, HeadFieldsAndChecksums)
{
    const Bytes file = MakeFont({{"head", MakeHead()}, {"name", MakeNameTable(kNames)}, {"glyf", Bytes(5, 1)}});
    KVTrueTypeFont font;
    ASSERT_EQ(font.LoadFromFile(file, KVTrueTypeFont::kMacintoshNames), 0);
    EXPECT_EQ(font.GetSfntVersion(), 0x00010000u);
    EXPECT_EQ(font.GetFoundTableCount(), 3);
    EXPECT_EQ(font.m_unitsPerEm, 2048);
    EXPECT_EQ(font.m_xMin, -200);
    EXPECT_EQ(font.m_yMax, 100);
    EXPECT_EQ(font.m_macStyle, 3);
    EXPECT_EQ(font.m_indexToLocFormat, 1);
    const KVTrueTypeTable* glyf = font.GetTable(KVTrueTypeFont::kGlyf);
    ASSERT_NE(glyf, nullptr);
    EXPECT_EQ(glyf->length, 5u);
    EXPECT_EQ(glyf->paddedLength, 8u);
    EXPECT_EQ(glyf->bytes, Bytes({1, 1, 1, 1, 1, 0, 0, 0}));
    // The records carry checksum 0; the mismatch is noted and nothing more.
    EXPECT_FALSE(glyf->checksumMatches);
    EXPECT_EQ(font.GetTable(KVTrueTypeFont::kCmap), nullptr);
}

TEST(TrueTypeFont, BrokenFilesFailCleanly)
{
    const Bytes names = MakeNameTable(kNames);
    // A name string that runs past its table is skipped; the others are read.
    Bytes overlong = names;
    overlong[6 + 8] = 0x7F;   // first record's length
    KVTrueTypeFont font;
    ASSERT_EQ(font.LoadFromFile(MakeFont({{"name", overlong}}), KVTrueTypeFont::kMacintoshNames), 0);
    EXPECT_TRUE(font.GetCopyright().IsEmpty());
    EXPECT_EQ(font.GetVersion(), KVString(u"Mac version"));

    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"no name table", MakeFont({{"head", MakeHead()}, {"hhea", Bytes(36)}, {"maxp", Bytes(6)}, {"hmtx", Bytes(4)},
                                    {"loca", Bytes(4)}, {"glyf", Bytes(4)}, {"cmap", Bytes(4)}, {"OS/2", Bytes(4)}})},
        {"records past the end", [] {
             Bytes f = MakeFont({{"name", MakeNameTable(kNames)}});
             f[5] = 200;
             return f;
         }()},
        {"table past the end", [] {
             Bytes f = MakeFont({{"name", MakeNameTable(kNames)}});
             f[12 + 8] = 0x7F;   // the name table's offset
             return f;
         }()},
    };
    for (const Case& c : cases) {
        KVTrueTypeFont broken;
        EXPECT_EQ(broken.LoadFromFile(c.file, KVTrueTypeFont::kMacintoshNames), 1) << c.what;
        EXPECT_FALSE(broken.IsLoaded()) << c.what;
        EXPECT_TRUE(broken.GetCopyright().IsEmpty()) << c.what;
    }

    // A short name table header, and a storage offset that cuts the records off.
    Bytes cut = names;
    cut[4] = 0;
    cut[5] = 6 + 12;   // storage right after the first record
    KVTrueTypeFont shortened;
    ASSERT_EQ(shortened.LoadFromFile(MakeFont({{"name", cut}}), KVTrueTypeFont::kMacintoshNames), 0);
    EXPECT_TRUE(shortened.GetVersion().IsEmpty());
    EXPECT_TRUE(shortened.GetTrademark().IsEmpty());
    KVTrueTypeFont tiny;
    EXPECT_EQ(tiny.LoadFromFile(MakeFont({{"name", Bytes(3)}}), KVTrueTypeFont::kMacintoshNames), 0);
    EXPECT_TRUE(tiny.GetCopyright().IsEmpty());
}

TEST(TrueTypeFont, EveryCutOfAFileIsReadOrRefused)
{
    const Bytes file = MakeFont({{"head", MakeHead()}, {"name", MakeNameTable(kNames)}});
    for (size_t size = 0; size < file.size(); ++size) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        KVTrueTypeFont font;
        const int result = font.LoadFromFile(cut, KVTrueTypeFont::kMacintoshNames);
        EXPECT_EQ(result == 0, font.IsLoaded()) << size;
    }
}
