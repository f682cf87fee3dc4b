// The per-user settings file: typed values, the file's form and mode, damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/profile/Profile.h"
#include "tests/support/TempDir.h"

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Profile, ValuesSurviveAReload)
{
    kvtest::TempDir dir;
    const auto path = dir / "sub/App.conf";
    const kvp::Profile::Bytes blob = {0x00, 0xFF, 0x0A, 0x3D};
    {
        kvp::Profile profile(path);
        EXPECT_EQ(profile.LoadError(), "");
        EXPECT_TRUE(profile.WriteInt("Settings", "Count", -42));
        EXPECT_TRUE(profile.WriteString("Settings\\Folders", "Last", "/home/u/a=b %20\n[x]\tend"));
        EXPECT_TRUE(profile.WriteString("Settings\\Folders", "we=ird [name]", "v"));
        EXPECT_TRUE(profile.WriteBinary("Workspace\\Layout", "State", blob));
        EXPECT_TRUE(profile.WriteBinary("Workspace\\Layout", "Empty", {}));
    }
    kvp::Profile profile(path);
    EXPECT_EQ(profile.LoadError(), "");
    EXPECT_EQ(profile.GetInt("Settings", "Count", 7), -42);
    // Names compare without regard to case, as registry names do.
    EXPECT_EQ(profile.GetInt("SETTINGS", "count", 7), -42);
    EXPECT_EQ(profile.GetString("settings\\folders", "Last"), "/home/u/a=b %20\n[x]\tend");
    EXPECT_EQ(profile.GetString("Settings\\Folders", "we=ird [name]"), "v");
    EXPECT_EQ(profile.GetBinary("Workspace\\Layout", "State"), blob);
    EXPECT_EQ(profile.GetBinary("Workspace\\Layout", "Empty"), kvp::Profile::Bytes());

    // Missing values and values of another type give the defaults.
    EXPECT_EQ(profile.GetInt("Settings", "Missing", 7), 7);
    EXPECT_EQ(profile.GetInt("Settings\\Folders", "Last", 7), 7);
    EXPECT_EQ(profile.GetString("Settings", "Count", "dflt"), "dflt");
    EXPECT_FALSE(profile.GetBinary("Settings", "Count"));

    EXPECT_TRUE(profile.DeleteEntry("Settings", "Count"));
    EXPECT_TRUE(profile.DeleteSection("Workspace\\Layout"));
    kvp::Profile reloaded(path);
    EXPECT_EQ(reloaded.GetInt("Settings", "Count", 7), 7);
    EXPECT_FALSE(reloaded.GetBinary("Workspace\\Layout", "State"));
    EXPECT_EQ(reloaded.GetString("Settings\\Folders", "Last"), "/home/u/a=b %20\n[x]\tend");
}

TEST(Profile, FileIsPrivateAndWholeAfterEachWrite)
{
    kvtest::TempDir dir;
    const auto path = dir / "App.conf";
    kvp::Profile profile(path);
    ASSERT_TRUE(profile.WriteString("Settings", "Key", "value"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("[Settings]\nKey=str:value\n"), std::string::npos) << text;
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(Profile, DamagedFileKeepsWhatCanBeReadAndIsKeptAside)
{
    kvtest::TempDir dir;
    const auto path = dir / "App.conf";
    const std::string damaged =
        "orphan=int:1\n[Good]\nA=int:12\nB=int:12x\nC=str:bad%zz\nD=bin:abc\nE=float:1\n"
        "garbage line\n[Broken\nF=str:kept\n\x01\xFF\n";
    WriteFile(path, damaged);

    kvp::Profile profile(path);
    EXPECT_NE(profile.LoadError().find("damaged"), std::string::npos) << profile.LoadError();
    EXPECT_EQ(profile.GetInt("Good", "A", 0), 12);
    EXPECT_EQ(profile.GetInt("Good", "B", -1), -1);
    EXPECT_EQ(profile.GetString("Good", "F"), "kept");

    ASSERT_TRUE(profile.WriteInt("Good", "G", 3));
    EXPECT_EQ(ReadFile(dir / "App.conf.damaged"), damaged);
    kvp::Profile reloaded(path);
    EXPECT_EQ(reloaded.LoadError(), "");
    EXPECT_EQ(reloaded.GetInt("Good", "G", 0), 3);
}

TEST(Profile, UnwritableFolderReportsAnError)
{
    kvtest::TempDir dir;
    WriteFile(dir / "file", "x");
    kvp::Profile profile(dir / "file" / "App.conf");  // a file stands where the folder should be
    EXPECT_FALSE(profile.WriteInt("S", "K", 1));
    EXPECT_NE(profile.WriteError(), "");
    EXPECT_EQ(profile.GetInt("S", "K", 0), 1);  // still held in memory
}

TEST(Profile, DefaultPathFollowsXdgConfigHome)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(kvp::Profile::DefaultPath("OstrandWalk"), "/somewhere/config/Korvent/OstrandWalk.conf");
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/test", 1);
    EXPECT_EQ(kvp::Profile::DefaultPath("App"),
              std::filesystem::path(std::getenv("HOME")) / ".config/Korvent/App.conf");
    if (saved)
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
