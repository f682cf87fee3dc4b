// Script limits: the ScriptLimits record of a movie and swfplay's --script-timeout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/player/PlayerTestSupport.h"

using namespace kvtest;
using Lines = std::vector<std::string>;

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutTag(std::vector<uint8_t>& out, uint32_t code, const std::vector<uint8_t>& body)
{
    Put16(out, code << 6 | 0x3F);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(body.size() >> shift));
    out.insert(out.end(), body.begin(), body.end());
}

// A version-8 movie of the given frames, each a DoAction body (empty for none), after the records
// that come first.
std::vector<uint8_t> Movie(const std::vector<std::vector<uint8_t>>& head, const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<uint8_t> body = {0x00}; // empty frame rectangle
    Put16(body, 12 << 8);                // 12 frames a second
    Put16(body, static_cast<uint32_t>(frames.size()));
    for (const auto& record : head)
        body.insert(body.end(), record.begin(), record.end());
    for (const auto& actions : frames) {
        if (!actions.empty())
            PutTag(body, 12, actions);
        PutTag(body, 1, {});
    }
    PutTag(body, 0, {});
    std::vector<uint8_t> movie = {'F', 'W', 'S', 8};
    uint32_t length = static_cast<uint32_t>(body.size() + 8);
    for (int shift = 0; shift < 32; shift += 8)
        movie.push_back(static_cast<uint8_t>(length >> shift));
    movie.insert(movie.end(), body.begin(), body.end());
    return movie;
}

std::vector<uint8_t> ScriptLimits(uint16_t depth, uint16_t seconds)
{
    std::vector<uint8_t> record;
    PutTag(record, 65, {static_cast<uint8_t>(depth), static_cast<uint8_t>(depth >> 8), static_cast<uint8_t>(seconds),
                        static_cast<uint8_t>(seconds >> 8)});
    return record;
}

// trace("text") as action bytes.
std::vector<uint8_t> TraceText(const std::string& text)
{
    // Push of a string (type 0), then Trace and the end.
    const auto length = static_cast<uint32_t>(text.size() + 2);
    std::string actions = {'\x96', static_cast<char>(length), static_cast<char>(length >> 8), '\0'};
    actions += text;
    actions += std::string_view("\0\x26\0", 3);
    return {actions.begin(), actions.end()};
}

// A jump to itself: a script that never ends.
const std::vector<uint8_t> kEndlessLoop = {0x99, 0x02, 0x00, 0xFB, 0xFF, 0x00};

TEST(ScriptLimitsTest, TheMovieRecordSetsDepthAndTimeAndWithoutItTheDefaultsHold)
{
    struct Case {
        std::vector<std::vector<uint8_t>> head;
        int depth;
        double seconds;
    } cases[] = {
        {{ScriptLimits(40, 3)}, 40, 3},
        {{}, KVActionRuntime::kDefaultMaxCallDepth, KVActionRuntime::kDefaultScriptTimeout},
        // Zeros say nothing: the defaults stay.
        {{ScriptLimits(0, 0)}, KVActionRuntime::kDefaultMaxCallDepth, KVActionRuntime::kDefaultScriptTimeout},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> movie = Movie(c.head, {TraceText("ran")});
        RecordingPlayer host;
        KVString error;
        ASSERT_TRUE(host.player.LoadMovieMemory(movie.data(), movie.size(), 0, &error)) << error.ToUtf8();
        EXPECT_EQ(host.player.GetRuntime().GetMaxCallDepth(), c.depth);
        EXPECT_EQ(host.player.GetRuntime().GetScriptTimeout(), c.seconds);
        host.Frames(1);
        EXPECT_EQ(host.Take(), Lines{"ran"});
    }
}

TEST(ScriptLimitsTest, SwfplayReportsTheStoppedScriptAndPlaysOn)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("script-limits-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> movie = Movie({}, {kEndlessLoop, TraceText("second frame")});
    {
        std::ofstream out(folder / "loop.swf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    }
    std::string command = std::string("'") + OW_SWFPLAY_PATH + "' '" + (folder / "loop.swf").string() +
                          "' --frames 2 --script-timeout 0.2 > '" + (folder / "out.txt").string() + "' 2> '" +
                          (folder / "err.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    auto read = [&](const char* name) {
        std::ifstream in(folder / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read("out.txt"), "second frame\n");
    EXPECT_NE(read("err.txt").find("frame 1: A script ran too long and was stopped."), std::string::npos);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
