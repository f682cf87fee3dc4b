// Settings accessors, version texts and folders.
#include "app/KVAppSettings.h"

#include <charconv>
#include <system_error>

namespace {

uint16_t DecimalPrefix(std::string_view text)
{
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<uint16_t>(value);
}

} // namespace

KVAppVersion KVAppVersion::FromTexts(const std::string& fileVersion, const std::string& productVersion)
{
    KVAppVersion version;
    version.fileVersion = fileVersion;
    version.productVersion = productVersion;
    const auto dot = fileVersion.find('.');
    version.major = DecimalPrefix(dot == std::string::npos ? std::string_view() : std::string_view(fileVersion).substr(0, dot));
    const size_t minorStart = dot == std::string::npos ? 0 : dot + 1;
    if (minorStart < fileVersion.size())
        version.minor = DecimalPrefix(std::string_view(fileVersion).substr(minorStart, 2));
    version.buildText = fileVersion.size() >= 3 ? fileVersion.substr(fileVersion.size() - 3) : fileVersion;
    version.majorText = productVersion.substr(0, productVersion.find('.'));
    return version;
}

KVAppFolders KVAppFolders::Under(const std::filesystem::path& programFolder)
{
    KVAppFolders folders;
    folders.program = programFolder;
    folders.themes = programFolder / "Themes";
    folders.documents = programFolder / "Documents";
    folders.help = programFolder / "Help" / "Walk";
    folders.tutorials = programFolder / "Tutorials";
    folders.webLinksFile = folders.documents / "OstrandWebInfo.ini";
    return folders;
}

KVAppSettings::KVAppSettings(const std::string& majorVersionText)
    : m_profile(std::make_unique<kvp::Profile>(kvp::Profile::DefaultPath("Ostrand-" + majorVersionText + "-Walk")))
{
}

uint32_t KVAppSettings::GetSettingsInt(const std::string& entry, uint32_t defaultValue) const
{
    return static_cast<uint32_t>(m_profile->GetInt("Settings", entry, static_cast<int32_t>(defaultValue)));
}

void KVAppSettings::WriteSettingsInt(const std::string& entry, uint32_t value)
{
    m_profile->WriteInt("Settings", entry, static_cast<int32_t>(value));
}

std::string KVAppSettings::GetSectionString(const std::string& section, const std::string& entry) const
{
    return m_profile->GetString(section, entry, "");
}

void KVAppSettings::WriteSectionString(const std::string& section, const std::string& entry, const std::string& value)
{
    m_profile->WriteString(section, entry, value);
}

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}
