// The web links of the installation.
#include <gtest/gtest.h>

#include <fstream>

#include "app/KVAppWebLinks.h"
#include "tests/support/TempDir.h"

namespace {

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

} // namespace
