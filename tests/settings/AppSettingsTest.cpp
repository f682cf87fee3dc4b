// Version texts, the profile's name and accessors, and the folders kept in the settings.
#include <gtest/gtest.h>

#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"
#include "tests/support/TempDir.h"

namespace {

TEST(VersionTest, FieldsComeFromTheVersionTexts)
{
    struct Case {
        const char* file;
        const char* product;
        uint16_t major, minor;
        const char* shortText;
        const char* build;
        const char* majorText;
        uint16_t productMajor;
    };
    const Case cases[] = {
        {"2011.00.402", "2011.00.402", 2011, 0, "2011.00", "402", "2011", 2011},
        {"3.12.77", "3.1", 3, 12, "3.1", ".77", "3", 3},
        // Without a ".": no major, the minor from the first two characters, no product major.
        {"57", "5", 0, 57, "", "57", "", 0},
        {"123", "", 0, 12, "", "123", "", 0},
        {"1.2", "x.1", 1, 2, "", "1.2", "x", 0},
        {"", "", 0, 0, "", "", "", 0},
    };
    for (const Case& c : cases) {
        const KVAppVersion version = KVAppVersion::FromTexts(c.file, c.product);
        EXPECT_EQ(version.major, c.major) << c.file;
        EXPECT_EQ(version.minor, c.minor) << c.file;
        EXPECT_EQ(version.shortVersionText, c.shortText) << c.file;
        EXPECT_EQ(version.buildText, c.build) << c.file;
        EXPECT_EQ(version.majorText, c.majorText) << c.file;
        EXPECT_EQ(version.productMajor, c.productMajor) << c.file;
        EXPECT_EQ(version.packedVersion, (uint32_t{c.major} << 16) | c.minor) << c.file;
        EXPECT_EQ(version.playerVersionText, std::string("WIN ") + c.file);
    }
}

TEST(AppSettingsTest, TheProfileIsNamedAfterTheMajorVersion)
{
    EXPECT_EQ(KVAppSettings::ProfileName("2011"), "Ostrand\\2011\\Walk");
    EXPECT_EQ(KVAppSettings::FullProfilePath("2011"), "SOFTWARE\\Korvent\\Ostrand\\2011\\Walk\\");
    EXPECT_EQ(KVAppSettings::ProfileName(""), "Ostrand\\\\Walk");
    EXPECT_NE(KVAppSettings::ProfileFile("2011"), KVAppSettings::ProfileFile("2012"));
    EXPECT_EQ(KVAppData().GetFullProfilePath(), "SOFTWARE\\Korvent\\Ostrand\\2011\\Walk\\");
}

TEST(AppSettingsTest, ValuesKeepTheirTypeAndSectionAndSurviveReopening)
{
    kvtest::TempDir folder;
    const auto file = folder / "settings.conf";
    {
        KVAppSettings settings(file);
        EXPECT_EQ(settings.GetSettingsInt(KVSettingNames::kAutoSaveInterval, KVSettingNames::kAutoSaveIntervalDefault),
                  300000u);
        EXPECT_EQ(settings.GetSectionString(KVSettingNames::kCommonData, "ContactName"), KVString());
        settings.WriteSettingsInt(KVSettingNames::kWarningFlags, 0xFFFFFDFF);
        settings.WriteSettingsInt(KVSettingNames::kAutoSaveInterval, 0);
        settings.WriteSectionString(KVSettingNames::kCommonData, "ContactName", KVString(u"Zoë Ørsted\u4e2d"));
        settings.WriteSectionString(KVSettingNames::kTemplates, "00000001-0002-0003", KVString(u"/tours/a.kvos"));
    }
    KVAppSettings settings(file);
    EXPECT_EQ(settings.GetSettingsInt(KVSettingNames::kWarningFlags, 0), 0xFFFFFDFFu);
    // A stored 0 is a value, not an absent one.
    EXPECT_EQ(settings.GetSettingsInt(KVSettingNames::kAutoSaveInterval, 300000), 0u);
    EXPECT_EQ(settings.GetSectionString(KVSettingNames::kCommonData, "ContactName"), KVString(u"Zoë Ørsted\u4e2d"));
    // Texts are not integers, and integers live in "Settings" only.
    EXPECT_EQ(settings.GetSettingsInt("ContactName", 7), 7u);
    EXPECT_EQ(settings.GetSectionString(KVSettingNames::kSettings, "ContactName"), KVString());
    settings.DeleteSectionEntry(KVSettingNames::kCommonData, "ContactName");
    EXPECT_EQ(KVAppSettings(file).GetSectionString(KVSettingNames::kCommonData, "ContactName"), KVString());
}

TEST(AppSettingsTest, WithoutAProfileReadsGiveTheDefaultsAndWritesAreDropped)
{
    KVAppData data;
    EXPECT_EQ(KVAppData::Get(), &data);
    data.WriteSettingsInt(KVSettingNames::kPdfQuality, 50);
    EXPECT_EQ(data.GetSettingsInt(KVSettingNames::kPdfQuality, KVSettingNames::kPdfQualityDefault), 100u);
    EXPECT_EQ(data.GetSectionString(KVSettingNames::kCommonData, KVSettingNames::kIdxServer), KVString());
}

TEST(FoldersTest, FoldersLieUnderTheProgramsFolder)
{
    const KVAppFolders folders = KVAppFolders::Under("/opt/ostrand");
    EXPECT_EQ(folders.help, std::filesystem::path("/opt/ostrand/Help/Walk"));
    EXPECT_EQ(folders.webLinksFile, std::filesystem::path("/opt/ostrand/Documents/OstrandWebInfo.ini"));
    EXPECT_EQ(folders.themes, std::filesystem::path("/opt/ostrand/Themes"));
    EXPECT_EQ(folders.assistant, std::filesystem::path("/opt/ostrand/Assistant"));
    EXPECT_EQ(folders.tours, std::filesystem::path("/opt/ostrand/Tours"));
    EXPECT_EQ(folders.tutorials, std::filesystem::path("/opt/ostrand/Tutorials"));
    EXPECT_TRUE(folders.exportFolder.empty());
}

TEST(FoldersTest, TheUsersFoldersAreReadAtStartAndWrittenAtExit)
{
    kvtest::TempDir folder;
    const auto file = folder / "settings.conf";
    {
        KVAppData data;
        data.OpenProfile(file);
        data.ComputeFolders("/opt/ostrand");
        EXPECT_TRUE(data.GetFolders().importFolder.empty());
        data.GetFolders().exportFolder = "/home/u/Out";
        data.GetFolders().importFolder = "/home/u/Bilder";
        data.SaveFolders();
    }
    KVAppData data;
    data.OpenProfile(file);
    data.ComputeFolders("/opt/ostrand");
    EXPECT_EQ(data.GetFolders().exportFolder, std::filesystem::path("/home/u/Out"));
    EXPECT_EQ(data.GetFolders().importFolder, std::filesystem::path("/home/u/Bilder"));
    EXPECT_TRUE(data.GetFolders().filesFolder.empty());
    EXPECT_EQ(data.GetFolders().documents, std::filesystem::path("/opt/ostrand/Documents"));
}

TEST(FoldersTest, AnExitBeforeTheFoldersWereReadKeepsTheStoredOnes)
{
    kvtest::TempDir folder;
    const auto file = folder / "settings.conf";
    KVAppSettings(file).GetProfile().WriteString(KVSettingNames::kFolders, KVSettingNames::kFilesFolder, "/tours");
    {
        KVAppData data;
        data.OpenProfile(file);
        data.SaveFolders();
    }
    EXPECT_EQ(KVAppSettings(file).GetProfile().GetString(KVSettingNames::kFolders, KVSettingNames::kFilesFolder),
              "/tours");
}

} // namespace
