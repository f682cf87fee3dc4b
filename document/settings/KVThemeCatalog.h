// The catalogue of installed themes, filled once at start-up from the theme files' records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "document/settings/KVThemeCatalogEntry.h"

class KVThemeCatalog {
public:
    // A theme file the scan passed over, and why.
    struct Problem {
        std::filesystem::path file;
        std::string reason;
    };

    // Theme files carry this extension, in any case.
    static constexpr const char* kThemeExtension = "kvot";
    // The id of the maker's own sample theme, which is listed whatever its flags.
    static constexpr const char16_t* kAlwaysListedId = u"10101010-1010-1010";

    void AddTail(const KVThemeCatalogEntry& entry) { m_entries.push_back(entry); }
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // In the order the scan met the files.
    const std::list<KVThemeCatalogEntry>& GetEntries() const { return m_entries; }
    std::list<KVThemeCatalogEntry>& GetEntries() { return m_entries; }

    // The first entry with this theme id whose version major and minor are each at least the
    // given ones; null when none.
    const KVThemeCatalogEntry* Find(const KVUniqueID& themeId, uint32_t minMajor, uint32_t minMinor) const;

    // Appends every listed theme found below the folder. Files that cannot be read, have no
    // theme information or hold a damaged record are passed over and noted in GetScanProblems.
    void ScanThemeFolder(const std::filesystem::path& themesFolder);
    const std::vector<Problem>& GetScanProblems() const { return m_problems; }

    // Reads one theme file's record; nothing (and the reason) when it cannot.
    static std::optional<KVThemeInfoRecord> ReadThemeFile(const std::filesystem::path& file, uint32_t& version,
                                                          std::string& reason);
    // Whether a record of that version enters the catalogue.
    static bool IsListed(const KVThemeInfoRecord& record, uint32_t version);

private:
    std::list<KVThemeCatalogEntry> m_entries;
    std::vector<Problem> m_problems;
};

// Looks a tour's theme up in the running application's catalogue: the installed file's path and,
// through `build`, its build; nothing when no installed theme matches.
std::optional<KVString> FindThemeCatalogEntry(const KVUniqueID& themeId, uint32_t minMajor, uint32_t minMinor,
                                              uint32_t* build = nullptr);
