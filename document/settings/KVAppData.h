// What the application keeps beyond its windows: settings, version texts, folders, the theme
// catalogue and the key of stored passwords. The running application owns one; code without
// windows (documents, auto-save, publishing) reaches it through Get.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/string/KVString.h"
#include "document/settings/KVAppFolders.h"
#include "document/settings/KVAppSettings.h"
#include "document/settings/KVAppVersion.h"
#include "document/settings/KVPasswordKey.h"
#include "document/settings/KVThemeCatalog.h"

class KVAppData {
public:
    // Becomes the one Get returns until it is destroyed.
    explicit KVAppData(KVAppVersion version = KVAppVersion::OfThisBuild());
    ~KVAppData();
    KVAppData(const KVAppData&) = delete;
    KVAppData& operator=(const KVAppData&) = delete;

    // The running application's data (the one constructed last and not yet destroyed), or null.
    static KVAppData* Get();

    // ---- start-up and shut-down steps ----
    // Opens the profile of this version's major version, or the given file.
    void OpenProfile();
    void OpenProfile(const std::filesystem::path& file);
    bool HasProfile() const { return m_settings != nullptr; }
    void ComputeFolders(const std::filesystem::path& programFolder);
    // Writes the user's three folders back; nothing before ComputeFolders, so that a start-up
    // that failed early does not overwrite them with empty texts.
    void SaveFolders();
    bool ImportPasswordKey(const std::filesystem::path& keyFile = kvp::RsaKeyPair::DefaultPath());
    void ReleasePasswordKey() { m_passwordKey.Release(); }
    void ScanThemeFolder(const std::filesystem::path& themesFolder) { m_catalog.ScanThemeFolder(themesFolder); }

    // ---- settings; without a profile reads give the defaults and writes are dropped ----
    KVAppSettings* GetSettings() { return m_settings.get(); }
    uint32_t GetSettingsInt(std::string_view entry, uint32_t defaultValue) const;
    void WriteSettingsInt(std::string_view entry, uint32_t value);
    KVString GetSectionString(std::string_view section, std::string_view entry) const;
    void WriteSectionString(std::string_view section, std::string_view entry, const KVString& value);

    const KVAppVersion& GetVersion() const { return m_version; }
    // "SOFTWARE\Korvent\Ostrand\<major>\Walk\".
    std::string GetFullProfilePath() const { return KVAppSettings::FullProfilePath(m_version.majorText); }
    const KVAppFolders& GetFolders() const { return m_folders; }
    KVAppFolders& GetFolders() { return m_folders; }
    const KVThemeCatalog& GetThemeCatalog() const { return m_catalog; }
    KVThemeCatalog& GetThemeCatalog() { return m_catalog; }
    KVPasswordKey& GetPasswordKey() { return m_passwordKey; }

private:
    KVAppVersion m_version;
    std::unique_ptr<KVAppSettings> m_settings;
    KVAppFolders m_folders;
    bool m_foldersComputed = false;
    KVThemeCatalog m_catalog;
    KVPasswordKey m_passwordKey;
    KVAppData* m_previous;
};
