// The theme: its stored versions written byte by byte, its summary block, its setters and undo.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/sources/KVOAssetSourceBlob.h"
#include "assets/theme/KVOAssetTheme.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using namespace kvasset;
using kvtest::Bytes;
using kvtest::StoredBytes;

// The asset part (version 3) of a node without children.
StoredBytes& Asset(StoredBytes& out, const std::u16string& name, uint32_t flags, int32_t kind, const std::u16string& type,
                   int32_t sourceId)
{
    return out.U32(3).Named(name).U32(flags).I32(kind).UnsetRect().Str(type).Str(u"").I32(sourceId).EmptySurface()
        .U32(0).UndefinedValue().EmptyCollection().Str(u"No Details").Str(u"");
}

// A file-data source as the theme stores its two blobs.
StoredBytes& Blob(StoredBytes& out)
{
    out.U32(1).U32(3);
    Asset(out, u"", 0, kKindSource, u"Asset Source", -1);
    out.Str(u"");
    for (int i = 0; i < 48; ++i)
        out.U8(0);
    out.EmptyCollection().EmptyCollection();
    return out.U32(0).I32(kKindSource).Str(u"Asset Source").I32(-1).EmptyCollection();
}

StoredBytes& Property(StoredBytes& out, int32_t id, const std::u16string& value, const std::u16string& caption,
                      const std::u16string& key)
{
    return out.U32(1).I32(id).Str(value).Str(caption).Str(key);
}

// A stored theme of the version; every property record holds id 7 and the texts "v", "c", "k".
Bytes ThemeBytes(uint32_t version, uint32_t themeFlags)
{
    StoredBytes out;
    out.U32(version);
    out.U32(1).U32(1).Str(u"").EmptyCollection(); // base version, the dictionary's marked contents
    Asset(out, u"Harbour", 0x9, kKindBase, u"Ostrand Theme", -1);
    // The source counter is stored as loading leaves it (restarted, then stepped twice).
    out.U32(0).U32(0x10000002).U32(0x20003).U32(0);
    out.Id(0x11, 1, 2).Id(0x22, 3, 4);
    out.U32(themeFlags).U32(0xAABBCCFF).U32(0x1800);
    out.I32(300).I32(-1).U32(1);
    out.EmptyCollection().I32(-1).I32(2);
    out.Str(u"Ann").Str(u"Korvent").Str(u"ann@example.test").Str(u"notes");
    Blob(out);
    Blob(out);
    out.U32(2).U32(5).U32(17);
    const int records = version == 2 || version == 3 ? 20 : version == 4 ? 50 : 0;
    for (int i = 0; i < records; ++i)
        Property(out, 7, u"v", u"c", u"k");
    if (version >= 3)
        out.I32(4000).I32(3000).Str(u"Pic");
    return out.Get();
}

class ThemeStoredFormTest : public kvtest::AssetTest {
protected:
    KVRef<KVOAssetTheme> Load(const Bytes& bytes)
    {
        KVRef<KVOAssetTheme> theme(new KVOAssetTheme);
        theme->EnableUndo();
        KVUndoSuppressor quiet;
        m_unread = kvtest::LoadBytesUnread(bytes, [&](KVArchive& ar) { theme->Serialize(ar); });
        return theme;
    }
    size_t m_unread = 0;
};

TEST_F(ThemeStoredFormTest, EveryVersionLoadsItsFieldsAndItsPropertyRecords)
{
    struct Case {
        uint32_t version;
        int firstFilled, lastFilled;   // real-estate rows refilled from the table
        int storedRecords;
        bool containerFields;
    };
    const Case cases[] = {{1, -1, -2, 0, false}, {2, 14, 24, 20, false}, {3, 14, 24, 20, true}, {4, 0, 24, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        KVRef<KVOAssetTheme> theme = Load(ThemeBytes(c.version, KVOAssetTheme::kRealEstateTheme));
        EXPECT_EQ(m_unread, 0u);
        EXPECT_EQ(theme->GetName(), u"Harbour");
        EXPECT_EQ(theme->GetBackgroundColor(), 0xAABBCCFFu);
        EXPECT_EQ(theme->GetFrameRate(), 0x1800u);
        EXPECT_EQ(theme->GetOperatingMode(), 2);
        EXPECT_EQ(theme->GetDesignerContact(), u"ann@example.test");
        uint32_t major, minor, build;
        theme->GetVersion(major, minor, build);
        EXPECT_EQ(major * 10000 + minor * 100 + build, 20517u);
        // Restarted after loading; the base and then the theme step past it once each.
        EXPECT_EQ(theme->GetNextSourceId(), 0x10000002u);
        for (int i = 0; i < KVOAssetTheme::kPropertyCount; ++i) {
            const KVPresentationProperty& record = theme->GetProperty(i);
            if (i >= c.firstFilled && i <= c.lastFilled) {
                EXPECT_TRUE(record.m_value.IsEmpty()) << i;
                EXPECT_NE(record.m_key, u"k") << i;
            } else if (i < c.storedRecords) {
                EXPECT_EQ(record.m_id, 7) << i;
                EXPECT_EQ(record.m_key, u"k") << i;
            } else {
                EXPECT_EQ(record.m_id, -1) << i;
            }
        }
        EXPECT_EQ(theme->GetProperty(24).m_key, c.lastFilled == 24 ? u"KVRECopyright" : u"") ;
        EXPECT_EQ(theme->GetDefaultContainerWidth(), c.containerFields ? 4000 : -1);
        EXPECT_EQ(theme->GetDefaultMediaPrefix(), c.containerFields ? u"Pic" : u"");
    }
}

TEST_F(ThemeStoredFormTest, TheWriterReproducesVersionFourAndRefusesOthers)
{
    const Bytes fixture = ThemeBytes(4, 0);
    KVRef<KVOAssetTheme> theme = Load(fixture);
    const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { theme->Serialize(ar); });
    const auto diverge = std::mismatch(stored.begin(), stored.end(), fixture.begin(), fixture.end());
    EXPECT_EQ(stored, fixture) << "first difference at " << (diverge.first - stored.begin());
    for (uint32_t version : {0u, 5u}) {
        KVRef<KVOAssetTheme> other(new KVOAssetTheme);
        other->EnableUndo();
        EXPECT_EQ(kvtest::ArchiveCause([&] {
                      kvtest::LoadBytes(StoredBytes().U32(version).Get(), [&](KVArchive& ar) { other->Serialize(ar); });
                  }),
                  KVArchiveException::badSchema);
    }
}

TEST_F(ThemeStoredFormTest, SavingWithBothBuildBitsStoresAndKeepsTheNextBuild)
{
    for (uint32_t flags : {0x3u, 0x1u, 0x2u}) {
        KVRef<KVOAssetTheme> theme = Load(ThemeBytes(4, flags));
        BeginUndoGroup(u"save");
        const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { theme->Serialize(ar); });
        EndUndoGroup();
        const bool increments = flags == 0x3;
        KVRef<KVOAssetTheme> back = Load(stored);
        uint32_t major, minor, build;
        back->GetVersion(major, minor, build);
        EXPECT_EQ(build, increments ? 18u : 17u) << flags;
        theme->GetVersion(major, minor, build);
        EXPECT_EQ(build, increments ? 18u : 17u) << flags;
        if (increments) {
            ASSERT_TRUE(UndoLastAction());
            theme->GetVersion(major, minor, build);
            EXPECT_EQ(build, 17u);
        }
    }
}

TEST_F(ThemeStoredFormTest, TheSummaryBlockReadsEveryVersion)
{
    auto summary = [](uint32_t version) {
        StoredBytes out;
        out.U32(version);
        if (version == 1) {
            out.Id(0x11, 1, 2).Id(0x22, 3, 4).Str(u"Harbour").Str(u"Ann").Str(u"Korvent").Str(u"c").Str(u"n");
            out.U32(2).U32(5).U32(17);
        } else {
            out.Id(0x11, 1, 2).U32(2).U32(5).U32(17).Id(0x22, 3, 4).Str(u"Harbour").Str(u"Ann").Str(u"Korvent");
            out.Str(u"c").Str(u"n");
            if (version == 3)
                out.U32(0x2);
        }
        return out.Get();
    };
    for (uint32_t version : {1u, 2u, 3u}) {
        KVRef<KVOAssetTheme> theme(new KVOAssetTheme);
        theme->EnableUndo();
        EXPECT_EQ(kvtest::LoadBytesUnread(summary(version), [&](KVArchive& ar) { theme->SerializeSummary(ar); }), 0u);
        EXPECT_EQ(theme->GetName(), u"Harbour");
        EXPECT_EQ(theme->GetDesignerCompany(), u"Korvent");
        EXPECT_EQ(theme->GetSummaryFlags(), version == 3 ? 0x2u : 0u);
        uint32_t major, minor, build;
        theme->GetVersion(major, minor, build);
        EXPECT_EQ(build, 17u);
        if (version == 3) {
            // Storing recomputes the flags: no interactive element; the listing bit read stays, so
            // a tour kept without its installed theme is still listed once saved again.
            StoredBytes expected;
            expected.Append(summary(3));
            Bytes want = expected.Get();
            EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { theme->SerializeSummary(ar); }), want);
        }
    }
}

TEST_F(ThemeStoredFormTest, RealEstateAndContainerFlagsAreUndoable)
{
    KVRef<KVOAssetTheme> theme(new KVOAssetTheme);
    theme->EnableUndo();
    BeginUndoGroup(u"on");
    theme->SetRealEstateTheme(true);
    theme->SetHasDefaultContainer(true);
    EndUndoGroup();
    EXPECT_EQ(theme->GetProperty(9).m_key, u"KVREGarage");
    EXPECT_EQ(theme->GetProperty(12).m_id, 9);
    BeginUndoGroup(u"off");
    theme->SetRealEstateTheme(false);
    EndUndoGroup();
    EXPECT_EQ(theme->GetProperty(0).m_id, -1);
    EXPECT_TRUE(theme->GetProperty(0).m_key.IsEmpty());
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(theme->GetProperty(0).m_key, u"KVRETitle");
    EXPECT_TRUE(theme->GetProperty(0).m_value.IsEmpty());
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(theme->GetThemeFlags() & (KVOAssetTheme::kRealEstateTheme | KVOAssetTheme::kHasDefaultContainer), 0u);
    EXPECT_EQ(theme->DeleteDefaultAspect(), nullptr) << "no aspect to remove";
}

TEST_F(ThemeStoredFormTest, DesignerTextsAndSettingsAreUndoneAsOneAction)
{
    KVRef<KVOAssetTheme> theme(new KVOAssetTheme);
    theme->EnableUndo();
    BeginUndoGroup(u"edit");
    theme->SetDesignerName(u"Ann");
    theme->SetFrameRate(0x1800);
    theme->SetBackgroundColor(0x112233FF);
    theme->SetVersion(3, 1, 4);
    theme->SetDefaultContainerSize(10, 20);
    EndUndoGroup();
    ASSERT_TRUE(UndoLastAction());
    EXPECT_TRUE(theme->GetDesignerName().IsEmpty());
    EXPECT_EQ(theme->GetFrameRate(), 0x1E00u);
    EXPECT_EQ(theme->GetBackgroundColor(), 0xFFFFFFFFu);
    uint32_t major, minor, build;
    theme->GetVersion(major, minor, build);
    EXPECT_EQ(major * 10000 + minor * 100 + build, 10001u);
    EXPECT_EQ(theme->GetDefaultContainerWidth(), -1);
}

} // namespace
