// The theme packager's inputs: the aspects table it accepts and refuses, and a failed package
// that leaves nothing behind.
#include "tools/themepackage/ThemePackage.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace {

using kvtools::ThemeAspectLine;

bool ReadTable(const kvtest::TempDir& dir, const std::string& text, std::vector<ThemeAspectLine>& out,
               std::string& error)
{
    std::ofstream(dir / "aspects.tsv", std::ios::binary) << text;
    return kvtools::ReadAspectTable(dir / "aspects.tsv", out, error);
}

TEST(ThemePackage, TheAspectsTableIsReadLineByLine)
{
    kvtest::TempDir dir;
    std::vector<ThemeAspectLine> aspects;
    std::string error;
    ASSERT_TRUE(ReadTable(dir, "# comment\r\n\r\nWide\t16000\t9000\r\nSquare\t1\t1\n", aspects, error)) << error;
    ASSERT_EQ(aspects.size(), 2u);
    EXPECT_EQ(aspects[0].name, u"Wide");
    EXPECT_EQ(aspects[0].width, 16000);
    EXPECT_EQ(aspects[0].height, 9000);
    EXPECT_EQ(aspects[1].name, u"Square");

    const struct {
        const char* text;
        const char* reason;
    } refused[] = {
        {"", "lists no aspect"},
        {"# only a comment\n", "lists no aspect"},
        {"Wide\t16000\n", ":1: expected name, width and height"},
        {"Wide\t16000\t9000\textra\n", ":1: expected name, width and height"},
        {"\t16000\t9000\n", ":1: expected name, width and height"},
        {"Ok\t1\t1\nWide\t0\t9000\n", ":2: the size must be positive twips"},
        {"Wide\t-5\t9000\n", ":1: the size must be positive twips"},
        {"Wide\t16000\t9k\n", ":1: the size must be positive twips"},
        {"Wide\t99999999999\t9000\n", ":1: the size must be positive twips"},
    };
    for (const auto& c : refused) {
        std::vector<ThemeAspectLine> out;
        error.clear();
        EXPECT_FALSE(ReadTable(dir, c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave " << error;
    }
}

TEST(ThemePackage, AFailedPackageLeavesNoThemeFile)
{
    const struct {
        const char* movie;
        const char* reason;
    } broken[] = {
        {"not a movie", "not a readable SWF movie"},
        {"", "not a readable SWF movie"},
        // A movie header with nothing in it reads, but it gives the theme no actor.
        {"FWS not really a movie", "defines no actor"},
    };
    for (const auto& c : broken) {
        kvtest::TempDir dir;
        std::ofstream(dir / "design.swf", std::ios::binary) << c.movie;
        kvtools::ThemePackageInput input;
        input.designMovie = dir / "design.swf";
        input.aspects.push_back({u"Wide", 16000, 9000});
        input.name = u"Broken";
        std::string error;
        EXPECT_FALSE(kvtools::WriteThemePackage(input, dir / "Themes" / "Broken.kvot", error)) << c.movie;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.movie << " gave " << error;
        EXPECT_FALSE(std::filesystem::exists(dir / "Themes" / "Broken.kvot")) << c.movie;
        EXPECT_FALSE(std::filesystem::exists(dir / "Themes" / "Broken.kvot.part")) << c.movie;
    }
}

} // namespace
