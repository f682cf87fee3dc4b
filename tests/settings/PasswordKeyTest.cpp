// Stored passwords: the user's key file, the stored form and every way a value can fail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

using namespace kvtest;

namespace {

// One key made for the whole suite: making RSA keys is slow.
class PasswordKeyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempDir;
        KVPasswordKey key;
        ASSERT_TRUE(key.Import(KeyFile()));
        ASSERT_TRUE(key.EncryptString(KVString(u"x")));
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    static std::filesystem::path KeyFile() { return *s_folder / "Korvent" / "PasswordKey.pem"; }

    void SetUp() override { ASSERT_TRUE(m_key.Import(KeyFile())) << m_key.GetError(); }

    KVPasswordKey m_key;
    static TempDir* s_folder;
};

TempDir* PasswordKeyTest::s_folder = nullptr;

TEST_F(PasswordKeyTest, TextsComeBackThroughTheStoredFormAndAnotherImportOfTheKey)
{
    const KVString texts[] = {KVString(u"secret"), KVString(u"p\u00e4ss w\u00f6rd \u4e2d\u6587 \U0001F511"),
                              KVString(u""), KVString(std::u16string(190, u'a').c_str())};
    KVPasswordKey later;
    ASSERT_TRUE(later.Import(KeyFile()));
    for (const KVString& text : texts) {
        const std::optional<KVString> stored = m_key.EncryptString(text);
        ASSERT_TRUE(stored) << m_key.GetError();
        EXPECT_EQ(stored->GetLength(), 344);  // one 256-byte block
        EXPECT_EQ(stored->View().find_first_not_of(
                      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_="),
                  std::u16string_view::npos);
        EXPECT_NE(*stored, text);
        const std::optional<KVString> clear = later.DecryptString(*stored);
        ASSERT_TRUE(clear) << later.GetError();
        EXPECT_EQ(*clear, text);
    }
    // Encryption is randomised: the same password gives another stored text each time.
    EXPECT_NE(*m_key.EncryptString(KVString(u"secret")), *m_key.EncryptString(KVString(u"secret")));
}

TEST_F(PasswordKeyTest, FailuresAreErrorsNeverValues)
{
    EXPECT_FALSE(m_key.EncryptString(KVString(std::u16string(191, u'a').c_str())));
    EXPECT_NE(m_key.GetError().find("Failed to encrypt passed string."), std::string::npos);

    const KVString stored = *m_key.EncryptString(KVString(u"secret"));
    // Decrypting nothing gives nothing and is no failure.
    ASSERT_TRUE(m_key.DecryptString(KVString()));
    EXPECT_TRUE(m_key.DecryptString(KVString())->IsEmpty());

    std::vector<KVString> broken = {stored.Left(340), stored + u"AAAA", KVString(u"c2VjcmV0"), KVString(u"not base64!")};
    // One character changed anywhere, padding bits included.
    for (int at = 0; at < stored.GetLength() - 2; ++at) {
        KVString changed = stored;
        changed.SetAt(at, stored[at] == u'A' ? u'B' : u'A');
        broken.push_back(changed);
    }
    for (const KVString& text : broken) {
        EXPECT_FALSE(m_key.DecryptString(text)) << text.ToUtf8();
        EXPECT_NE(m_key.GetError().find("Failed to decrypt passed string."), std::string::npos);
    }
    EXPECT_EQ(m_key.DecryptString(stored), KVString(u"secret"));
}

TEST_F(PasswordKeyTest, TheKeyFileIsTheUsersAloneAndAnotherKeyCannotDecrypt)
{
    struct stat info {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Opened too widely by someone else: taken back to the user alone.
    ::chmod(KeyFile().c_str(), 0644);
    KVPasswordKey again;
    ASSERT_TRUE(again.Import(KeyFile()));
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    TempDir other;
    KVPasswordKey otherKey;
    ASSERT_TRUE(otherKey.Import(other / "PasswordKey.pem"));
    EXPECT_FALSE(std::filesystem::exists(other / "PasswordKey.pem"));  // made on first use
    const std::optional<KVString> storedElsewhere = otherKey.EncryptString(KVString(u"secret"));
    ASSERT_TRUE(storedElsewhere);
    EXPECT_TRUE(std::filesystem::exists(other / "PasswordKey.pem"));
    EXPECT_FALSE(m_key.DecryptString(*storedElsewhere));
}

TEST_F(PasswordKeyTest, ADamagedOrMissingKeyFailsEveryValueAndIsLeftAsItWas)
{
    TempDir folder;
    const auto damaged = folder / "PasswordKey.pem";
    const Bytes junk = {'-', '-', '-', 'x', '\n'};
    WriteFileBytes(damaged, junk);
    KVPasswordKey key;
    EXPECT_FALSE(key.Import(damaged));
    EXPECT_NE(key.GetError().find(damaged.string()), std::string::npos);
    EXPECT_FALSE(key.EncryptString(KVString(u"secret")));
    EXPECT_EQ(ReadFileBytes(damaged), junk);

    // Before any key exists nothing can have been stored with it.
    KVPasswordKey fresh;
    ASSERT_TRUE(fresh.Import(folder / "new.pem"));
    EXPECT_FALSE(fresh.DecryptString(*m_key.EncryptString(KVString(u"secret"))));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.pem"));

    const KVString stored = *m_key.EncryptString(KVString(u"secret"));
    m_key.Release();
    EXPECT_FALSE(m_key.EncryptString(KVString(u"secret")));
    EXPECT_FALSE(m_key.DecryptString(stored));
}

TEST_F(PasswordKeyTest, StoringAnEmptyPasswordRemovesItAndAFailureKeepsTheOldOne)
{
    TempDir folder;
    KVAppSettings settings(folder / "settings.conf");
    using namespace KVSettingNames;
    ASSERT_TRUE(m_key.StorePassword(settings, kCommonData, kIdxPassword, KVString(u"first")));
    const KVString stored = settings.GetSectionString(kCommonData, kIdxPassword);
    EXPECT_NE(stored, KVString(u"first"));
    EXPECT_EQ(m_key.LoadPassword(settings, kCommonData, kIdxPassword), KVString(u"first"));

    EXPECT_FALSE(m_key.StorePassword(settings, kCommonData, kIdxPassword, KVString(std::u16string(300, u'x').c_str())));
    EXPECT_EQ(settings.GetSectionString(kCommonData, kIdxPassword), stored);

    ASSERT_TRUE(m_key.StorePassword(settings, kCommonData, kIdxPassword, KVString()));
    EXPECT_EQ(settings.GetProfile().GetString(kCommonData, kIdxPassword, "absent"), "absent");
    EXPECT_EQ(m_key.LoadPassword(settings, kCommonData, kIdxPassword), KVString());
}

TEST_F(PasswordKeyTest, TheFreeRoutinesUseTheRunningApplicationsKey)
{
    EXPECT_FALSE(EncryptString(KVString(u"secret")));  // no application
    KVAppData data;
    EXPECT_FALSE(EncryptString(KVString(u"secret")));  // no key imported
    ASSERT_TRUE(data.ImportPasswordKey(KeyFile()));
    const std::optional<KVString> stored = EncryptString(KVString(u"secret"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(m_key.DecryptString(*stored), KVString(u"secret"));
    EXPECT_EQ(DecryptString(*stored), KVString(u"secret"));
}

} // namespace
