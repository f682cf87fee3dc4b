// Variables loaded from files beside the movie (loadVariables, loadVariablesNum) and from the query
// of a loaded movie's URL; the decoding of URL-encoded pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player/core/KVUrlVariables.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "tests/engine/player/CompiledMovieRun.h"
#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/script/CompiledScriptRun.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

std::string Pairs(std::string_view encoded, bool ansi)
{
    std::string out;
    for (const auto& [name, value] : KVDecodeUrlVariables(encoded, ansi))
        out += "[" + name.ToUtf8() + "=" + value.ToUtf8() + "]";
    return out;
}

TEST(UrlVariablesTest, PairsDecodeInOrderAsUtf8OrAnsiText)
{
    struct Case {
        const char* encoded;
        bool ansi;
        const char* pairs;
    };
    const Case cases[] = {
        {"a=1&b=two", false, "[a=1][b=two]"},
        {"c=%41%20b&d=x+y&e=", false, "[c=A b][d=x y][e=]"},
        {"onlyname&=nokey&&f=1&f=2", false, "[onlyname=][f=1][f=2]"},
        {"k%3D=v%26w=z", false, "[k==v&w=z]"},
        {"bad=%4&pct=100%", false, "[bad=%4][pct=100%]"},
        {"y=%C3%A9", false, "[y=\xC3\xA9]"},
        {"y=%C3%A9", true, "[y=\xC3\x83\xC2\xA9]"},
        {"\xEF\xBB\xBFmarked=1", false, "[marked=1]"},
        {"line=a\r\n", false, "[line=a\r\n]"},
        {"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pairs(c.encoded, c.ansi), c.pairs) << c.encoded;
    EXPECT_EQ(KVUrlQuery(KVString(u"m.swf?q=1&n=2")), KVString(u"q=1&n=2"));
    EXPECT_EQ(KVUrlWithoutQuery(KVString(u"m.swf?q=1?x")), KVString(u"m.swf"));
    EXPECT_EQ(KVUrlQuery(KVString(u"m.swf")), KVString());
}

class PlayerVariablesLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("kv-variables-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "v.txt", std::ios::binary) << "a=1&b=two+words&c=%C3%A9";
        std::ofstream(folder / "w.txt", std::ios::binary) << "x=5";
        // A movie that tells the variables its URL gave it.
        TestMovie loaded(1);
        AddSource(loaded.root, 0, "trace('loaded ' + q + ' ' + n); stop();");
        KVRenderSWFFilter writer;
        writer.SaveFile(KVString::FromUtf8((folder / "m.swf").string()), loaded.GetDictionary(), 0xFFFFFFFF,
                        KVRect(0, 0, 2000, 2000), kTestFrameRate, false, false);
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    Lines Play(const std::string& frame0, const std::string& frame2, int frames)
    {
        TestMovie main(3);
        AddSource(main.root, 0, frame0);
        AddSource(main.root, 2, frame2 + "stop();");
        host.Load(main);
        host.player.SetBaseURL(KVString::FromUtf8(folder.string()));
        host.Frames(frames);
        return host.Take();
    }

    std::filesystem::path folder;
    RecordingPlayer host;
};

TEST_F(PlayerVariablesLoadingTest, FilesBecomeVariablesOfTheirTargetAndItsOnDataFollows)
{
    const Lines lines = Play(
        "var v = createEmptyMovieClip('v', 1); v.own = 'own';"
        "v.onData = function() { trace('data ' + this.a + ' ' + this.b + ' ' + escape(this.c) + ' ' + this.own); };"
        "loadVariables('v.txt', v);"
        "var m = createEmptyMovieClip('m', 2); m.kept = 'kept'; m.loadVariables('w.txt');"
        "var gone = createEmptyMovieClip('gone', 3); gone.kept = 'kept'; gone.loadVariables('none.txt');"
        "var out = createEmptyMovieClip('out', 4); out.loadVariables('../v.txt');"
        "loadVariablesNum('w.txt', 0);"
        "trace('asked ' + v.a + ' ' + x);",
        "trace('m ' + m.x + ' ' + m.kept + ' gone ' + gone.kept + ' ' + gone.a + ' out ' + out.a + ' level ' + x);", 4);
    EXPECT_EQ(lines, (Lines{"asked undefined undefined", "data 1 two words %C3%A9 own",
                            "m 5 kept gone kept undefined out undefined level 5"}));
}

TEST_F(PlayerVariablesLoadingTest, AMoviesQueryBecomesItsVariablesBeforeItsFirstFrame)
{
    Lines lines = Play(
        "var holder = createEmptyMovieClip('holder', 1); holder.loadMovie('m.swf?q=clip&n=%31');"
        "loadMovieNum('m.swf?q=level', 2);",
        "trace('after ' + holder.q + ' ' + _level2.q);", 4);
    // The order in which the two first frames run is the timeline's business, not this test's.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (Lines{"after clip level", "loaded clip 1", "loaded level undefined"}));
}

} // namespace
} // namespace kvtest
