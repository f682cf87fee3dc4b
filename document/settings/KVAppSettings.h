// The application's per-user settings: the profile of one major version and its accessors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/string/KVString.h"
#include "platform/profile/Profile.h"

class KVAppSettings {
public:
    // The settings of that major version (settings do not carry over between versions).
    explicit KVAppSettings(const std::string& majorVersionText);
    // The settings kept in that file.
    explicit KVAppSettings(const std::filesystem::path& file);

    // "Ostrand\<major>\Walk", the name of the profile below the maker's key.
    static std::string ProfileName(const std::string& majorVersionText);
    // "SOFTWARE\Korvent\" + the profile name + "\": the base the frames name their layouts after.
    static std::string FullProfilePath(const std::string& majorVersionText);
    // The file that holds the profile of that major version.
    static std::filesystem::path ProfileFile(const std::string& majorVersionText);

    kvp::Profile& GetProfile() { return *m_profile; }
    const kvp::Profile& GetProfile() const { return *m_profile; }

    // Integers in "Settings".
    uint32_t GetSettingsInt(std::string_view entry, uint32_t defaultValue) const;
    void WriteSettingsInt(std::string_view entry, uint32_t value);
    // Texts of any section; "" when absent.
    KVString GetSectionString(std::string_view section, std::string_view entry) const;
    void WriteSectionString(std::string_view section, std::string_view entry, const KVString& value);
    void DeleteSectionEntry(std::string_view section, std::string_view entry);

private:
    std::unique_ptr<kvp::Profile> m_profile;
};
