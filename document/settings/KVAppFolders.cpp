// The folder texts computed at start-up and the three the settings keep.
#include "document/settings/KVAppFolders.h"

#include <system_error>

#include "document/settings/KVAppSettings.h"
#include "document/settings/KVSettingNames.h"

namespace {

std::filesystem::path ReadFolder(const KVAppSettings& settings, std::string_view entry)
{
    return std::filesystem::path(settings.GetProfile().GetString(KVSettingNames::kFolders, entry, ""));
}

} // namespace

KVAppFolders KVAppFolders::Under(const std::filesystem::path& programFolder)
{
    KVAppFolders folders;
    folders.program = programFolder;
    folders.assistant = programFolder / "Assistant";
    folders.themes = programFolder / "Themes";
    folders.tours = programFolder / "Tours";
    folders.documents = programFolder / "Documents";
    folders.help = programFolder / "Help" / "Walk";
    folders.tutorials = programFolder / "Tutorials";
    folders.webLinksFile = folders.documents / "OstrandWebInfo.ini";
    return folders;
}

KVAppFolders KVAppFolders::Compute(const std::filesystem::path& programFolder, const KVAppSettings& settings)
{
    KVAppFolders folders = Under(programFolder);
    folders.exportFolder = ReadFolder(settings, KVSettingNames::kExportFolder);
    folders.filesFolder = ReadFolder(settings, KVSettingNames::kFilesFolder);
    folders.importFolder = ReadFolder(settings, KVSettingNames::kImportFolder);
    return folders;
}

void KVAppFolders::Save(KVAppSettings& settings) const
{
    kvp::Profile& profile = settings.GetProfile();
    profile.WriteString(KVSettingNames::kFolders, KVSettingNames::kExportFolder, exportFolder.string());
    profile.WriteString(KVSettingNames::kFolders, KVSettingNames::kFilesFolder, filesFolder.string());
    profile.WriteString(KVSettingNames::kFolders, KVSettingNames::kImportFolder, importFolder.string());
}

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}
