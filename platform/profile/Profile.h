// The per-user settings: sections of typed values in one text file, written atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvp {

class Profile {
public:
    using Bytes = std::vector<uint8_t>;
    using Value = std::variant<int32_t, std::string, Bytes>;

    // The settings file of an application: <config>/Korvent/<application>.conf, where <config>
    // is $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    static std::filesystem::path DefaultPath(std::string_view application);

    // Reads the file if it exists. A damaged file never fails the constructor: what can be read
    // is kept, the rest is reported by LoadError and the file is kept aside before the first write.
    explicit Profile(std::filesystem::path file);

    const std::filesystem::path& GetPath() const { return m_path; }

    // Empty when the file was read cleanly or did not exist.
    std::string LoadError() const;

    // Section names may hold backslashes ("Settings\Folders"); section and entry names compare
    // without regard to ASCII case. A value of another type than asked for gives the default.
    int32_t GetInt(std::string_view section, std::string_view entry, int32_t defaultValue) const;
    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue = {}) const;
    std::optional<Bytes> GetBinary(std::string_view section, std::string_view entry) const;

    // Each write stores the value and rewrites the file; false when the file could not be written
    // (the value is kept in memory all the same).
    bool WriteInt(std::string_view section, std::string_view entry, int32_t value);
    bool WriteString(std::string_view section, std::string_view entry, std::string_view value);
    bool WriteBinary(std::string_view section, std::string_view entry, const Bytes& value);
    bool DeleteEntry(std::string_view section, std::string_view entry);
    bool DeleteSection(std::string_view section);

    // The message of the last failed write; empty after a successful one.
    std::string WriteError() const;

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Section = std::map<std::string, Value, NoCase>;

    void Load();
    bool Write(std::string_view section, std::string_view entry, Value value);
    bool Save();
    const Value* Find(std::string_view section, std::string_view entry) const;

    std::filesystem::path m_path;
    mutable std::mutex m_mutex;
    std::map<std::string, Section, NoCase> m_sections;
    std::string m_loadError;
    std::string m_writeError;
    bool m_keepDamagedCopy = false;
};

} // namespace kvp
