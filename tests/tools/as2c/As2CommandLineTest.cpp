// The as2c command: options, exit status, messages and the written movie.
#include "tests/tools/as2c/As2TestSupport.h"

#include "tests/support/TempDir.h"
#include "swf/model/KVRenderDoInitAction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace kvtest {
namespace {

struct RunResult {
    int status = -1;
    std::string errors;
};

RunResult RunAs2c(const TempDir& dir, const std::string& arguments)
{
    std::string errorsPath = (dir / "stderr.txt").string();
    std::string command = std::string("'") + OW_AS2C_EXECUTABLE + "' " + arguments + " 2>'" + errorsPath + "'";
    int raw = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errorsPath);
    result.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(As2CommandLine, CompilesAMovieWithItsOptions)
{
    TempDir dir;
    WriteTextFile(dir / "lib" / "util" / "Say.as", "class util.Say { static function hi() { trace(\"hi\"); } }");
    WriteTextFile(dir / "main.as", "import util.Say;\nSay.hi();\n");
    std::string out = (dir / "out.swf").string();
    RunResult run = RunAs2c(dir, "'" + (dir / "main.as").string() + "' -o '" + out + "' --swf-version 7 --frames 3 " +
                                     "--size 320x240 --fps 30 -cp '" + (dir / "lib").string() + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<uint8_t> bytes = ReadBytes(out);
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FWS");
    As2ReadMovie movie(bytes);
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.filter.GetVersion(), 7);
    EXPECT_EQ(movie.filter.GetFrameRate(), 30u * 256);
    EXPECT_EQ(movie.filter.GetFrameRect(), KVRect(0, 0, 6400, 4800));
    EXPECT_EQ(movie.root->GetFrameCount(), 3);
    auto* say = dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->LookupName(u"__Packages.util.Say"));
    ASSERT_NE(say, nullptr);
    ASSERT_NE(say->GetInitAction(), nullptr);
    EXPECT_TRUE(HasAction(ActionBytes(say->GetInitAction()), 0x8E)) << "the class's methods (DefineFunction2)";
}

TEST(As2CommandLine, ReportsErrorsAndWritesNothing)
{
    TempDir dir;
    WriteTextFile(dir / "bad.as", "var x = ;\n");
    std::string out = (dir / "out.swf").string();
    RunResult run = RunAs2c(dir, "'" + (dir / "bad.as").string() + "' -o '" + out + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, (dir / "bad.as").string() + ":1:9: error: expected an expression but found ';'\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    run = RunAs2c(dir, "'" + (dir / "missing.as").string() + "' -o '" + out + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("cannot open"), std::string::npos);

    for (const char* bad : {"", "main.as", "main.as -o", "main.as -o x.swf --frames 0", "main.as -o x.swf --size 10",
                            "main.as -o x.swf --fps abc", "main.as -o x.swf --swf-version 3", "main.as -o x.swf --what"}) {
        run = RunAs2c(dir, bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.errors.find("usage: as2c"), std::string::npos) << bad;
    }
}

} // namespace
} // namespace kvtest
