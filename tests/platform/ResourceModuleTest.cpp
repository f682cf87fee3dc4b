// The generated resource module: strings with their escapes, and embedded data by type and id.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/resources/ResourceModule.h"
#include "tests/platform/TestResourceModule.h"

namespace {

TEST(ResourceModule, StringTable)
{
    const kvp::ResourceModule& module = TestResourceModule();
    EXPECT_EQ(module.name, "TestModule");
    ASSERT_NE(module.FindString(1), nullptr);
    EXPECT_EQ(module.FindString(1)->text, "first");
    EXPECT_EQ(module.FindString(17)->text, "line one\nline two\ttabbed \\ back");
    EXPECT_EQ(module.FindString(18)->text, "");
    EXPECT_EQ(module.FindString(19)->text, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \"quoted\" ?\?=");
    EXPECT_EQ(module.FindString(300)->text.size(), 300u);
    EXPECT_EQ(module.FindString(65535)->text, "last id");
    EXPECT_EQ(module.FindString(2), nullptr);
    EXPECT_EQ(module.FindString(70000), nullptr);

    EXPECT_TRUE(module.HasStringBlock(5));    // holds 1
    EXPECT_TRUE(module.HasStringBlock(31));   // holds 17 to 19
    EXPECT_FALSE(module.HasStringBlock(32));
    EXPECT_TRUE(module.HasStringBlock(65530));
}

TEST(ResourceModule, DataResources)
{
    const kvp::ResourceModule& module = TestResourceModule();
    std::ifstream file(std::string(OW_TEST_RESOURCES_DIR) + "/sample.bin", std::ios::binary);
    const std::vector<unsigned char> expected((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(expected.empty());

    const kvp::DataResource* found = module.FindData("_______", 155);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(found->bytes.begin(), found->bytes.end()), expected);
    EXPECT_EQ(module.FindData("_______", 156), nullptr);
    EXPECT_EQ(module.FindData("______", 155), nullptr);

    const kvp::ResourceModule empty{"Empty", {}, {}};
    EXPECT_EQ(empty.FindString(1), nullptr);
    EXPECT_FALSE(empty.HasStringBlock(1));
    EXPECT_EQ(empty.FindData("_______", 155), nullptr);
}

} // namespace
