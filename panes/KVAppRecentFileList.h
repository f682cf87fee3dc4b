// The list of recently used tour files: newest first, at most eight, kept in the settings.
#pragma once

#include <string>
#include <vector>

class KVAppSettings;

class KVAppRecentFileList {
public:
    static constexpr size_t kMaxEntries = 8;
    static constexpr const char* kSection = "Recent File List";

    // Puts the path first (moving it when it is listed); the oldest falls off beyond eight.
    void Add(const std::string& path);
    void Remove(size_t index);
    // The index of the first entry equal to the path (case-sensitive), -1 when none.
    int Find(const std::string& path) const;
    size_t GetSize() const { return m_paths.size(); }
    const std::string& operator[](size_t index) const { return m_paths[index]; }

    // "File1" to "File8" of the section; empty values end the list.
    void ReadList(const KVAppSettings& settings);
    void WriteList(KVAppSettings& settings) const;

private:
    std::vector<std::string> m_paths;
};
