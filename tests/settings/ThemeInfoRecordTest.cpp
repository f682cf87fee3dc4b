// The theme information record: its three stored layouts, unknown versions and cut data.
#include <gtest/gtest.h>

#include "document/settings/KVThemeInfoRecord.h"
#include "tests/settings/ThemeRecordBytes.h"

using namespace kvtest;

namespace {

KVThemeInfoRecord ExpectedRecord(uint32_t version)
{
    const RecordFields f;
    KVThemeInfoRecord record;
    record.themeId.SetBytes(Concat({Bytes(16, 0xA1), U32(0x10101010), U32(0x10101010)}).data(), 24);
    record.secondId.SetBytes(Concat({Bytes(16, 0xB2), U32(7), U32(0)}).data(), 24);
    record.versionMajor = f.major;
    record.versionMinor = f.minor;
    record.build = f.build;
    record.flags = version == 3 ? f.flags : 0;
    record.name = u"Harbour";
    record.designerName = u"Ana";
    record.designerCompany = u"Korvent";
    record.designerContact = u"ana@example.org";
    return record;
}

void ExpectSame(const KVThemeInfoRecord& a, const KVThemeInfoRecord& b, uint32_t version)
{
    EXPECT_TRUE(a.themeId == b.themeId) << version;
    EXPECT_TRUE(a.secondId == b.secondId) << version;
    EXPECT_EQ(a.versionMajor, b.versionMajor) << version;
    EXPECT_EQ(a.versionMinor, b.versionMinor) << version;
    EXPECT_EQ(a.build, b.build) << version;
    EXPECT_EQ(a.flags, b.flags) << version;
    EXPECT_EQ(a.name, b.name) << version;
    EXPECT_EQ(a.designerName, b.designerName) << version;
    EXPECT_EQ(a.designerCompany, b.designerCompany) << version;
    EXPECT_EQ(a.designerContact, b.designerContact) << version;
    EXPECT_EQ(a.notes, b.notes) << version;
}

TEST(ThemeInfoRecordTest, EachVersionReadsAndWritesItsLayout)
{
    for (uint32_t version : {1u, 2u, 3u}) {
        const Bytes golden = RecordBytes(version);
        KVThemeInfoRecord read;
        uint32_t readVersion = 0;
        EXPECT_EQ(LoadBytesUnread(golden, [&](KVArchive& ar) { readVersion = read.Read(ar); }), 0u) << version;
        EXPECT_EQ(readVersion, version);
        ExpectSame(read, ExpectedRecord(version), version);
        EXPECT_EQ(StoreBytes([&](KVArchive& ar) { ExpectedRecord(version).Write(ar, version); }), golden) << version;
    }
}

TEST(ThemeInfoRecordTest, AnUnknownVersionIsRefused)
{
    for (uint32_t version : {0u, 4u, 0xFFFFFFFFu}) {
        KVThemeInfoRecord record;
        record.build = 9;
        EXPECT_EQ(ArchiveCause([&] {
                      LoadBytes(Concat({U32(version), RecordBytes(3)}), [&](KVArchive& ar) { record.Read(ar); });
                  }),
                  KVArchiveException::badSchema)
            << version;
        EXPECT_EQ(record.build, 9u);
        EXPECT_EQ(ArchiveCause([&] { StoreBytes([&](KVArchive& ar) { KVThemeInfoRecord().Write(ar, version); }); }),
                  KVArchiveException::badSchema);
    }
}

TEST(ThemeInfoRecordTest, DataCutAnywhereRaisesEndOfFileAndLeavesTheRecordAsItWas)
{
    for (uint32_t version : {1u, 2u, 3u}) {
        const Bytes golden = RecordBytes(version);
        for (size_t length = 0; length < golden.size(); ++length) {
            KVThemeInfoRecord record = ExpectedRecord(1);
            record.name = u"kept";
            const Bytes cut(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_EQ(ArchiveCause([&] { LoadBytes(cut, [&](KVArchive& ar) { record.Read(ar); }); }),
                      KVArchiveException::endOfFile)
                << version << " cut at " << length;
            EXPECT_EQ(record.name, KVString(u"kept"));
        }
    }
}

} // namespace
