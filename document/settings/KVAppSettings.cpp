// The settings accessors over the per-user profile file.
#include "document/settings/KVAppSettings.h"

#include "document/settings/KVSettingNames.h"

namespace {

constexpr std::string_view kFamily = "Ostrand";
constexpr std::string_view kEdition = "Walk";
constexpr std::string_view kMakerKey = "SOFTWARE\\Korvent\\";

} // namespace

KVAppSettings::KVAppSettings(const std::string& majorVersionText) : KVAppSettings(ProfileFile(majorVersionText))
{
}

KVAppSettings::KVAppSettings(const std::filesystem::path& file) : m_profile(std::make_unique<kvp::Profile>(file))
{
}

std::string KVAppSettings::ProfileName(const std::string& majorVersionText)
{
    return std::string(kFamily) + "\\" + majorVersionText + "\\" + std::string(kEdition);
}

std::string KVAppSettings::FullProfilePath(const std::string& majorVersionText)
{
    return std::string(kMakerKey) + ProfileName(majorVersionText) + "\\";
}

std::filesystem::path KVAppSettings::ProfileFile(const std::string& majorVersionText)
{
    // One file per profile name, beside the other settings files of the maker.
    return kvp::Profile::DefaultPath(std::string(kFamily) + "-" + majorVersionText + "-" + std::string(kEdition));
}

uint32_t KVAppSettings::GetSettingsInt(std::string_view entry, uint32_t defaultValue) const
{
    return static_cast<uint32_t>(
        m_profile->GetInt(KVSettingNames::kSettings, entry, static_cast<int32_t>(defaultValue)));
}

void KVAppSettings::WriteSettingsInt(std::string_view entry, uint32_t value)
{
    m_profile->WriteInt(KVSettingNames::kSettings, entry, static_cast<int32_t>(value));
}

KVString KVAppSettings::GetSectionString(std::string_view section, std::string_view entry) const
{
    return KVString::FromUtf8(m_profile->GetString(section, entry, ""));
}

void KVAppSettings::WriteSectionString(std::string_view section, std::string_view entry, const KVString& value)
{
    m_profile->WriteString(section, entry, value.ToUtf8());
}

void KVAppSettings::DeleteSectionEntry(std::string_view section, std::string_view entry)
{
    m_profile->DeleteEntry(section, entry);
}
