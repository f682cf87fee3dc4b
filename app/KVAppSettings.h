// The application's per-user settings, version texts and folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/profile/Profile.h"

struct KVAppVersion {
    std::string fileVersion;
    std::string productVersion;
    std::string majorText;          // the product version before its first "."
    std::string buildText;          // the file version's last three characters
    uint16_t major = 0;
    uint16_t minor = 0;

    // Derives the fields from the two version texts.
    static KVAppVersion FromTexts(const std::string& fileVersion, const std::string& productVersion);
};

struct KVAppFolders {
    std::filesystem::path program;
    std::filesystem::path themes;
    std::filesystem::path documents;
    std::filesystem::path help;
    std::filesystem::path tutorials;
    std::filesystem::path webLinksFile;

    // The folders under the program's folder.
    static KVAppFolders Under(const std::filesystem::path& programFolder);
};

class KVAppSettings {
public:
    // The profile file of that major version (settings do not carry over between versions).
    explicit KVAppSettings(const std::string& majorVersionText);

    kvp::Profile& GetProfile() { return *m_profile; }
    const kvp::Profile& GetProfile() const { return *m_profile; }

    uint32_t GetSettingsInt(const std::string& entry, uint32_t defaultValue) const;
    void WriteSettingsInt(const std::string& entry, uint32_t value);
    std::string GetSectionString(const std::string& section, const std::string& entry) const;
    void WriteSectionString(const std::string& section, const std::string& entry, const std::string& value);

private:
    std::unique_ptr<kvp::Profile> m_profile;
};

// The folder of the running program (empty when it cannot be read).
std::filesystem::path ProgramFolder();
