// The theme catalogue: which files the scan lists, which it passes over and why, and the lookup.
#include <gtest/gtest.h>

#include "document/settings/KVAppData.h"
#include "document/settings/KVDocumentThemeFlags.h"
#include "document/settings/KVFileEnumeration.h"
#include "tests/settings/ThemeRecordBytes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

using namespace kvtest;

namespace {

RecordFields Fields(uint8_t idNode, uint32_t major, uint32_t minor, uint32_t build, uint32_t flags = 2)
{
    RecordFields f;
    f.id = IdBytes(idNode, 1, 0);
    f.major = major;
    f.minor = minor;
    f.build = build;
    f.flags = flags;
    return f;
}

KVUniqueID IdOf(uint8_t node, uint32_t low = 1)
{
    KVUniqueID id;
    id.SetBytes(Concat({Bytes(16, node), U32(low), U32(0)}).data(), 24);
    return id;
}

std::vector<std::string> Names(const KVThemeCatalog& catalog, const std::filesystem::path& root)
{
    std::vector<std::string> names;
    for (const KVThemeCatalogEntry& entry : catalog.GetEntries())
        names.push_back(std::filesystem::path(entry.filePath.ToUtf8()).lexically_relative(root).string());
    return names;
}

TEST(ThemeCatalogTest, TheScanListsThemesBelowTheFolderByRecordVersionAndFlags)
{
    TempDir themes;
    RecordFields always = Fields(1, 1, 0, 1, 0);
    always.id = IdBytes(0x55, 0x10101010, 0x10101010);  // "10101010-1010-1010"
    WriteThemeFile(themes / "a-v1.kvot", RecordBytes(1, Fields(1, 1, 0, 1, 0)));
    WriteThemeFile(themes / "b-v2.kvot", RecordBytes(2, Fields(2, 1, 0, 1)));
    WriteThemeFile(themes / "c-v3-unlisted.kvot", RecordBytes(3, Fields(3, 1, 0, 1, 0x5)));
    WriteThemeFile(themes / "d-v3.KVOT", RecordBytes(3, Fields(4, 1, 0, 1, 0x2)));
    WriteThemeFile(themes / "e-sample.kvot", RecordBytes(3, always));
    WriteThemeFile(themes / "Sub" / "Deeper" / "f.Kvot", RecordBytes(3, Fields(6, 1, 0, 1, 0xFFFFFFFF)));
    WriteThemeFile(themes / "g.kvos", RecordBytes(1));
    WriteThemeFile(themes / "kvot", RecordBytes(1));

    KVThemeCatalog catalog;
    catalog.ScanThemeFolder(themes.Path());
    EXPECT_EQ(Names(catalog, themes.Path()),
              (std::vector<std::string>{"Sub/Deeper/f.Kvot", "a-v1.kvot", "d-v3.KVOT", "e-sample.kvot"}));
    EXPECT_TRUE(catalog.GetScanProblems().empty());
    const KVThemeCatalogEntry& first = catalog.GetEntries().front();
    EXPECT_TRUE(first.info.themeId == IdOf(6));
    EXPECT_EQ(first.info.name, KVString(u"Harbour"));
    EXPECT_EQ(first.card, nullptr);
}

TEST(ThemeCatalogTest, BrokenThemeFilesArePassedOverWithTheirReason)
{
    TempDir themes;
    const Bytes good = RecordBytes(3, Fields(1, 1, 0, 1));
    WriteThemeFile(themes / "1-good.kvot", good);
    WriteFileBytes(themes / "2-not-storage.kvot", MakeBytes({'n', 'o', 't', ' ', 'a', ' ', 't', 'h', 'e', 'm', 'e'}));
    WriteFileBytes(themes / "3-empty.kvot", {});
    WriteThemeFile(themes / "4-no-thin.kvot", good, u"THAS");
    WriteThemeFile(themes / "5-cut.kvot", Bytes(good.begin(), good.end() - 3));
    WriteThemeFile(themes / "6-version-9.kvot", RecordBytes(9));
    WriteThemeFile(themes / "7-bad-id.kvot", Concat({U32(3), U32(2), Bytes(40, 0)}));
    WriteThemeFile(themes / "8-huge-text.kvot",
                   Concat({U32(1), IdBytes(1, 1, 0), IdBytes(2, 1, 0), {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF},
                           U32(0x7FFFFFFF)}));
    WriteThemeFile(themes / "9-good.kvot", good);

    KVThemeCatalog catalog;
    catalog.ScanThemeFolder(themes.Path());
    EXPECT_EQ(Names(catalog, themes.Path()), (std::vector<std::string>{"1-good.kvot", "9-good.kvot"}));
    std::vector<std::string> problems;
    for (const KVThemeCatalog::Problem& problem : catalog.GetScanProblems())
        problems.push_back(problem.file.filename().string() + ": " + problem.reason);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "2-not-storage.kvot: it is not a theme file",
                            "3-empty.kvot: it is not a theme file",
                            "4-no-thin.kvot: it holds no theme information",
                            "5-cut.kvot: its theme information is cut short",
                            "6-version-9.kvot: its theme information has version 9, unknown to this program",
                            "7-bad-id.kvot: its theme information is damaged (archive error 8)",
                            "8-huge-text.kvot: its theme information is cut short",
                        }));
}

TEST(ThemeCatalogTest, AMissingFolderGivesAnEmptyCatalogue)
{
    TempDir root;
    KVThemeCatalog catalog;
    catalog.ScanThemeFolder(root / "Themes");
    EXPECT_EQ(catalog.GetCount(), 0);
    EXPECT_TRUE(catalog.GetScanProblems().empty());
}

TEST(ThemeCatalogTest, LookupTakesTheFirstEntryWhoseMajorAndMinorAreEachHighEnough)
{
    TempDir themes;
    WriteThemeFile(themes / "a.kvot", RecordBytes(3, Fields(7, 2, 0, 11)));
    WriteThemeFile(themes / "b.kvot", RecordBytes(3, Fields(7, 1, 5, 12)));
    WriteThemeFile(themes / "c.kvot", RecordBytes(3, Fields(7, 2, 6, 13)));
    KVAppData data;
    data.ScanThemeFolder(themes.Path());
    ASSERT_EQ(data.GetThemeCatalog().GetCount(), 3);

    struct Case {
        uint8_t id;
        uint32_t major, minor;
        const char* file;  // null: no match
        uint32_t build;
    };
    const Case cases[] = {
        {7, 1, 0, "a.kvot", 11}, {7, 2, 0, "a.kvot", 11}, {7, 1, 5, "b.kvot", 12},
        // 2.0 is not at least 1.5: the minor is compared on its own.
        {7, 1, 6, "c.kvot", 13}, {7, 2, 7, nullptr, 0}, {7, 3, 0, nullptr, 0}, {8, 0, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        uint32_t build = 0;
        const std::optional<KVString> path = FindThemeCatalogEntry(IdOf(c.id), c.major, c.minor, &build);
        if (!c.file) {
            EXPECT_FALSE(path) << c.major << "." << c.minor;
            continue;
        }
        ASSERT_TRUE(path) << c.major << "." << c.minor;
        EXPECT_EQ(*path, KVString::FromUtf8((themes / c.file).string()));
        EXPECT_EQ(build, c.build);
    }
}

TEST(FileEnumerationTest, ExtensionsCompareWithoutCaseAndStarTakesEveryFileWithOne)
{
    TempDir root;
    for (const char* name : {"a.TXT", "b.txt.bak", "c", ".txt", "d.Txt"})
        WriteFileBytes(root / name, {});
    std::filesystem::create_directories(root / "dir.txt");
    WriteFileBytes(root / "dir.txt" / "e.txt", {});
    std::filesystem::create_symlink(root.Path(), root / "loop");

    std::vector<std::filesystem::path> found;
    EnumerateFiles(root.Path(), "tXt", found);
    std::vector<std::string> names;
    for (const auto& path : found)
        names.push_back(path.lexically_relative(root.Path()).string());
    EXPECT_EQ(names, (std::vector<std::string>{".txt", "a.TXT", "d.Txt", "dir.txt/e.txt"}));

    found.clear();
    EnumerateFiles(root.Path(), "*", found);
    EXPECT_EQ(found.size(), 5u);  // all but "c" and the link
}

TEST(DocumentThemeFlagsTest, OnlyAVersion3ThemeReferenceGivesItsFlags)
{
    TempDir folder;
    struct Case {
        std::u16string stream;
        Bytes record;
        uint32_t flags;
    };
    const Bytes v3 = RecordBytes(3, Fields(1, 1, 0, 1, 0x8003));
    const Case cases[] = {
        {u"KVPresentationTheme", v3, 0x8003},
        {u"KVThemeInfo", v3, 0x8003},
        {u"KVPresentationTheme", RecordBytes(2), 0},
        {u"KVThemeInfo", RecordBytes(1), 0},
        {u"KVPresentationTheme", RecordBytes(4), 0},
        {u"KVPresentationTheme", Bytes(v3.begin(), v3.end() - 2), 0},
        {u"KVVersion", v3, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = folder / ("tour" + std::to_string(n++) + ".kvos");
        WriteThemeFile(file, c.record, c.stream);
        uint32_t flags = 0xDEAD;
        EXPECT_TRUE(ReadDocumentThemeFlags(file, flags)) << n;
        EXPECT_EQ(flags, c.flags) << n;
    }
    uint32_t flags = 0xDEAD;
    EXPECT_FALSE(ReadDocumentThemeFlags(folder / "missing.kvos", flags));
    EXPECT_EQ(flags, 0u);
}

} // namespace
