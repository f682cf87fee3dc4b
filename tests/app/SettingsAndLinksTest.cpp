// Version texts, folders and the web links of the installation.
#include <gtest/gtest.h>

#include <fstream>

#include "app/KVAppSettings.h"
#include "app/KVAppWebLinks.h"
#include "tests/support/TempDir.h"

namespace {

TEST(VersionTest, FieldsComeFromTheVersionTexts)
{
    struct Case {
        const char* file;
        const char* product;
        uint16_t major, minor;
        const char* build;
        const char* majorText;
    };
    const Case cases[] = {
        {"2011.00.402", "2011.00.402", 2011, 0, "402", "2011"},
        {"3.12.77", "3.1", 3, 12, ".77", "3"},
        {"5", "5", 0, 5, "5", "5"},
        {"", "", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        const KVAppVersion version = KVAppVersion::FromTexts(c.file, c.product);
        EXPECT_EQ(version.major, c.major) << c.file;
        EXPECT_EQ(version.minor, c.minor) << c.file;
        EXPECT_EQ(version.buildText, c.build) << c.file;
        EXPECT_EQ(version.majorText, c.majorText) << c.file;
    }
}

TEST(WebLinksTest, EachSectionGivesItsUrlAndMissingOnesGiveNothing)
{
    kvtest::TempDir folder;
    const auto ini = folder / "OstrandWebInfo.ini";
    std::ofstream(ini) << "; links\n[HOME PAGE]\nURL=https://example.org/home\n"
                          "[tech support]\r\n url = \"https://example.org/help\" \r\n"
                          "[THEMES]\nName=x\n[TUTORIALS]\nURL=https://example.org/tutorials\n";
    KVAppWebLinks links(ini, folder / "Tutorials");
    EXPECT_EQ(links.GetHomePageUrl(), "https://example.org/home");
    EXPECT_EQ(links.GetTechSupportUrl(), "https://example.org/help");
    EXPECT_EQ(links.GetThemesUrl(), "");
    EXPECT_EQ(links.GetCustomersOnlyUrl(), "");
    EXPECT_EQ(links.GetTutorialsUrl(), "https://example.org/tutorials");
    EXPECT_EQ(KVAppWebLinks(folder / "missing.ini", folder.Path()).GetHomePageUrl(), "");

    std::filesystem::create_directories(folder / "Tutorials");
    std::ofstream(folder / "Tutorials" / "TutorialContents.html") << "<html></html>";
    EXPECT_EQ(links.GetTutorialsUrl(), "file://" + (folder / "Tutorials" / "TutorialContents.html").string());
}

TEST(WebLinksTest, LongValuesAreCutAsTheProfileReadCutsThem)
{
    kvtest::TempDir folder;
    std::ofstream(folder / "links.ini") << "[HOME PAGE]\nURL=https://example.org/" << std::string(400, 'a') << "\n";
    EXPECT_EQ(ReadIniString(folder / "links.ini", "home page", "URL").size(), 254u);
}

TEST(FoldersTest, FoldersLieUnderTheProgramsFolder)
{
    const KVAppFolders folders = KVAppFolders::Under("/opt/ostrand");
    EXPECT_EQ(folders.help, std::filesystem::path("/opt/ostrand/Help/Walk"));
    EXPECT_EQ(folders.webLinksFile, std::filesystem::path("/opt/ostrand/Documents/OstrandWebInfo.ini"));
    EXPECT_EQ(folders.themes, std::filesystem::path("/opt/ostrand/Themes"));
}

} // namespace
