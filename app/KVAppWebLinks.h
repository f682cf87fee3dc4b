// The web links of the installation: the value "URL" of sections of the web-links INI file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The value of a key in a section of an INI file ("" when the file, section or key is missing),
// cut to 254 characters as the profile-string read does. Section and key names ignore ASCII case.
std::string ReadIniString(const std::filesystem::path& file, std::string_view section, std::string_view key);

class KVAppWebLinks {
public:
    KVAppWebLinks(std::filesystem::path iniFile, std::filesystem::path tutorialsFolder)
        : m_iniFile(std::move(iniFile)), m_tutorialsFolder(std::move(tutorialsFolder))
    {
    }

    std::string GetHomePageUrl() const { return Read("HOME PAGE"); }
    std::string GetTechSupportUrl() const { return Read("TECH SUPPORT"); }
    // The local tutorial contents page when it is installed, else the file's address.
    std::string GetTutorialsUrl() const;
    std::string GetThemesUrl() const { return Read("THEMES"); }
    std::string GetCustomersOnlyUrl() const { return Read("CUSTOMERS ONLY"); }

private:
    std::string Read(std::string_view section) const { return ReadIniString(m_iniFile, section, "URL"); }

    std::filesystem::path m_iniFile;
    std::filesystem::path m_tutorialsFolder;
};
