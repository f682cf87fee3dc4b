// Starting programs, watching them end, and the temporary program file with its guarded removal.
#include "platform/process/ProcessStart.h"
#include "platform/process/ProcessWatch.h"
#include "platform/process/TempProgramFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/launcher/LauncherTestSupport.h"
#include "tests/support/TempDir.h"

using kvp::ProcessWatch;

TEST(ProcessStart, StartsAProgramWithItsArgumentsOrReportsWhy)
{
    kvtest::TempDir dir;
    const std::string out = dir / "args";
    const int pid = kvp::StartProgram("/bin/sh", {"sh", "-c", "printf '%s|' \"$0\" \"$1\" > \"$1\"", "zero", out});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kvtest::WaitExitCode(pid), 0);
    EXPECT_EQ(kvtest::ReadFileBytes(out), kvtest::ToBytes("zero|" + out + "|"));

    std::string error;
    EXPECT_EQ(kvp::StartProgram(dir / "missing", {"missing"}, &error), -1);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    const std::string own = kvp::OwnProgramPath();
    EXPECT_EQ(own.front(), '/');
    EXPECT_NE(own.find("launcher_tests"), std::string::npos) << own;
}

TEST(ProcessWatch, ReportsTheEndOrTheTimeOut)
{
    const int quick = kvp::StartProgram("/bin/sleep", {"sleep", "0.1"});
    const int slow = kvp::StartProgram("/bin/sleep", {"sleep", "10"});
    ASSERT_GT(quick, 0);
    ASSERT_GT(slow, 0);
    const ProcessWatch quickWatch = ProcessWatch::Open(quick);
    const ProcessWatch slowWatch = ProcessWatch::Open(slow);
    ASSERT_TRUE(quickWatch.IsOpen());
    ASSERT_TRUE(slowWatch.IsOpen());

    EXPECT_EQ(quickWatch.WaitForEnd(5000), ProcessWatch::WaitResult::Ended);
    EXPECT_EQ(slowWatch.WaitForEnd(50), ProcessWatch::WaitResult::TimedOut);
    // A process that is not this one's parent is taken for a parent that has already gone.
    EXPECT_EQ(ProcessWatch::OpenParent(slow).WaitForEnd(5000), ProcessWatch::WaitResult::Ended);
    EXPECT_FALSE(ProcessWatch::Open(0).IsOpen());

    ::kill(slow, SIGKILL);
    kvtest::WaitExitCode(quick);
    kvtest::WaitExitCode(slow);
}

TEST(TempProgramFile, IsPrivateAndGoesUnlessKept)
{
    kvtest::TempDir dir;
    std::string kept;
    {
        kvp::TempProgramFile file;
        ASSERT_TRUE(file.Create(dir.Path(), "QZX"));
        const std::string name = std::filesystem::path(file.Path()).filename();
        EXPECT_EQ(name.size(), 9u);
        EXPECT_EQ(name.substr(0, 3), "QZX");
        struct stat info {};
        ASSERT_EQ(::stat(file.Path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(file.Write(reinterpret_cast<const uint8_t*>("abc"), 3));
        EXPECT_TRUE(file.Finish());
        EXPECT_FALSE(file.Write(reinterpret_cast<const uint8_t*>("d"), 1));
        EXPECT_EQ(kvtest::ReadFileBytes(file.Path()), kvtest::ToBytes("abc"));

        kvp::TempProgramFile second;
        ASSERT_TRUE(second.Create(dir.Path(), "QZX"));
        kept = second.Path();
        second.Keep();
    }
    EXPECT_EQ(kvtest::FolderNames(dir.Path()), std::vector<std::string>{std::filesystem::path(kept).filename()});

    kvp::TempProgramFile failed;
    EXPECT_FALSE(failed.Create(dir / "missing", "QZX"));
}

TEST(TempProgramFile, RemovalTakesOnlyThisUsersFilesOfTheRightForm)
{
    kvtest::TempDir dir;
    const std::string folder = std::filesystem::canonical(dir.Path());
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory(dir / "QZXdir001");
    const std::string outside = dir / "sub" / "QZXabc123";
    kvtest::WriteBytes(outside, {1});
    std::filesystem::create_symlink(outside, dir / "QZXlink01");

    struct Case {
        std::string file;  // created before the removal, when not empty
        std::string path;
        bool removed;
    };
    const Case cases[] = {
        {"QZXabc123", folder + "/QZXabc123", true},
        {"QZXabc124", folder + "/sub/../QZXabc124", true},
        {"QZXabc125", "\"" + folder + "/QZXabc125\"", false},
        {"QZXabc126", folder + "/QZXabc126 ", false},
        {"ABCabc123", folder + "/ABCabc123", false},
        {"QZXabc12", folder + "/QZXabc12", false},
        {"QZXabc1234", folder + "/QZXabc1234", false},
        {"QZXab-123", folder + "/QZXab-123", false},
        {"", outside, false},
        {"", folder + "/QZXlink01", false},
        {"", folder + "/QZXdir001", false},
        {"", "QZXabc127", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.file.empty())
            kvtest::WriteBytes(dir / c.file, {1});
        EXPECT_EQ(kvp::RemoveTempProgram(c.path, folder, "QZX"), c.removed);
        if (!c.file.empty()) {
            EXPECT_EQ(std::filesystem::exists(dir / c.file), !c.removed);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "QZXdir001"));

    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner needs root to make";
    kvtest::WriteBytes(dir / "QZXother1", {1});
    ASSERT_EQ(::chown((dir / "QZXother1").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(kvp::RemoveTempProgram(folder + "/QZXother1", folder, "QZX"));
    EXPECT_TRUE(std::filesystem::exists(dir / "QZXother1"));
}
