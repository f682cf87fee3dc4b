// What start-up and shut-down do with the settings, the folders and the key of stored passwords.
#include <gtest/gtest.h>

#include "app/KVOstrandApp.h"
#include "document/settings/KVSettingNames.h"

namespace {

using namespace KVSettingNames;

KVAppSettings StoredSettings()
{
    return KVAppSettings(KVAppSettings::ProfileFile(KVAppVersion::OfThisBuild().majorText));
}

TEST(AppDataStartupTest, StartUpReadsTheSettingsAndShutDownWritesThemBackAndDropsTheKey)
{
    {
        KVAppSettings before = StoredSettings();
        before.WriteSettingsInt(kWarningAnswerFlags, 0x30);
        before.GetProfile().WriteString(kFolders, kImportFolder, "/home/u/Pictures");
    }
    KVOstrandApp app;
    ASSERT_FALSE(app.InitInstance({"--register"}));  // everything but the windows
    EXPECT_EQ(*app.GetWarningAnswerFlags(), 0x30u);
    EXPECT_EQ(app.GetFolders().importFolder, std::filesystem::path("/home/u/Pictures"));
    EXPECT_EQ(app.GetData().GetFullProfilePath(), "SOFTWARE\\Korvent\\Ostrand\\2011\\Walk\\");
    EXPECT_EQ(app.GetThemeCatalog().GetCount(), 0);  // no themes beside the test program

    const std::optional<KVString> stored = EncryptString(KVString(u"secret"));
    ASSERT_TRUE(stored) << app.GetData().GetPasswordKey().GetError();
    EXPECT_EQ(DecryptString(*stored), KVString(u"secret"));

    *app.GetWarningFlags() = 0xFFFFFFFE;
    app.SaveWarningFlags();
    app.SaveWarningFlags();
    EXPECT_EQ(StoredSettings().GetSettingsInt(kWarningFlags, 0), 0xFFFFFFFEu);
    EXPECT_EQ(StoredSettings().GetSettingsInt(kWarningAnswerFlags, 0), 0x30u);

    app.SetFolders([&] {
        KVAppFolders folders = app.GetFolders();
        folders.exportFolder = "/home/u/Published";
        return folders;
    }());
    *app.GetWarningFlags() = 0xFFFFFFFC;
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(EncryptString(KVString(u"secret")));
    EXPECT_EQ(StoredSettings().GetSettingsInt(kWarningFlags, 0), 0xFFFFFFFCu);
    EXPECT_EQ(StoredSettings().GetProfile().GetString(kFolders, kExportFolder), "/home/u/Published");
    EXPECT_EQ(StoredSettings().GetProfile().GetString(kFolders, kImportFolder), "/home/u/Pictures");
}

TEST(AppDataStartupTest, ShutDownWithoutStartUpWritesNothing)
{
    {
        KVAppSettings before = StoredSettings();
        before.WriteSettingsInt(kWarningFlags, 0x7);
        before.GetProfile().WriteString(kFolders, kFilesFolder, "/home/u/Tours");
    }
    KVOstrandApp app;
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(StoredSettings().GetSettingsInt(kWarningFlags, 0), 0x7u);
    EXPECT_EQ(StoredSettings().GetProfile().GetString(kFolders, kFilesFolder), "/home/u/Tours");
}

} // namespace
