// The instance handle, resource lookups and KVString::LoadString over the test resource module.
#include <gtest/gtest.h>

#include "core/string/KVString.h"
#include "core/util/KVModule.h"
#include "tests/platform/TestResourceModule.h"

namespace {

// Installs the test module as the program's own for the length of a test.
class KVModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = GetInstanceHandle();
        SetInstanceHandle(&TestResourceModule());
    }
    void TearDown() override { SetInstanceHandle(m_saved); }

private:
    KVInstanceHandle m_saved = nullptr;
};

TEST_F(KVModuleTest, LoadString)
{
    KVString s;
    EXPECT_TRUE(s.LoadString(1));
    EXPECT_EQ(s, u"first");
    EXPECT_TRUE(s.LoadString(19));
    EXPECT_EQ(s, u"caf\u00E9 \u20AC \U0001F600 \"quoted\" ?\?=");

    // A text longer than the first buffer comes whole.
    EXPECT_TRUE(s.LoadString(300));
    ASSERT_EQ(s.GetLength(), 300);
    EXPECT_EQ(s[299], u'a' + 299 % 26);

    // Missing and empty texts give the empty string and false.
    s = u"previous";
    EXPECT_FALSE(s.LoadString(2));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.LoadString(18));
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(KVModuleTest, LoadResourceStringCutsToTheBuffer)
{
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(LoadResourceString(1, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"fir");
    EXPECT_EQ(LoadResourceString(2, buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(LoadResourceString(1, buffer, 0), 0);
}

TEST_F(KVModuleTest, DataResources)
{
    const KVInstanceHandle module = FindResourceHandle(155, u"_______");
    EXPECT_EQ(module, &TestResourceModule());
    const auto bytes = LoadResourceData(module, u"_______", 155);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_TRUE(LoadResourceData(module, u"_______", 1).empty());
    EXPECT_TRUE(LoadResourceData(nullptr, u"_______", 155).empty());
}

TEST(KVModule, NoModuleMeansNoTexts)
{
    const KVInstanceHandle saved = GetInstanceHandle();
    SetInstanceHandle(nullptr);
    KVString s(u"x");
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_TRUE(s.IsEmpty());
    SetInstanceHandle(saved);
}

} // namespace
