// Every conformance movie loads, is written back by our writer, and loads again the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/engine/swf/SWFTestSupport.h"

namespace {

std::filesystem::path ConformanceRoot()
{
    return std::filesystem::path(OW_SHARED_DIR) / "conformance" / "avm1";
}

std::vector<std::string> ListConformanceMovies()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ConformanceRoot(), error)) {
        if (std::filesystem::exists(entry.path() / "test.swf"))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ConformanceRoundTrip : public testing::TestWithParam<std::string> {};

} // namespace

TEST(ConformanceMovies, ArePresent)
{
    if (!std::filesystem::exists(ConformanceRoot()))
        GTEST_SKIP() << "no conformance movies beside the project (" << ConformanceRoot().string() << ")";
    EXPECT_FALSE(ListConformanceMovies().empty());
}

TEST_P(ConformanceRoundTrip, LoadsWritesAndLoadsAgain)
{
    kvtest::Bytes bytes = kvtest::ReadFileBytes((ConformanceRoot() / GetParam() / "test.swf").string());
    ASSERT_FALSE(bytes.empty());
    kvtest::LoadedMovie first = kvtest::LoadMovie(bytes);
    ASSERT_TRUE(first.ok);
    kvtest::Bytes written = kvtest::WriteMovie(first.dictionary.get(), bytes[0] == 'C', first.backgroundColor,
                                               first.frameRect);
    kvtest::LoadedMovie second = kvtest::LoadMovie(written);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(kvtest::DescribeTimeline(*second.root), kvtest::DescribeTimeline(*first.root));
    EXPECT_EQ(kvtest::DescribeCharacters(second), kvtest::DescribeWrittenCharacters(first));
    EXPECT_EQ(second.frameRate, first.frameRate);
    EXPECT_EQ(second.backgroundColor, first.backgroundColor);
    // The second write is the fixed point of the first.
    EXPECT_EQ(kvtest::WriteMovie(second.dictionary.get(), bytes[0] == 'C', second.backgroundColor, second.frameRect),
              written);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ConformanceRoundTrip);
INSTANTIATE_TEST_SUITE_P(Avm1, ConformanceRoundTrip, testing::ValuesIn(ListConformanceMovies()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(
                                 static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });
