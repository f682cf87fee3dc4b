// Packs a theme's design movie and stage aspects into an installable theme file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kvtools {

struct ThemeAspectLine {
    std::u16string name;
    int32_t width = 0;   // twips
    int32_t height = 0;  // twips
};

struct ThemePackageInput {
    std::filesystem::path designMovie;
    std::vector<ThemeAspectLine> aspects;  // the first is the default aspect
    std::u16string name;
    std::u16string designerName;
    std::vector<uint8_t> themeId;          // 24 bytes of the stored id; empty keeps a fresh one
};

// Reads an aspects table: one "name<TAB>width<TAB>height" line per aspect, '#' lines and blank
// lines skipped. False with the reason for a malformed line or an empty table.
bool ReadAspectTable(const std::filesystem::path& path, std::vector<ThemeAspectLine>& out, std::string& error);

// Builds the theme from the design movie with its presentation asset and a starting presentation
// of three acts, and writes the theme file's four streams. The file is written beside the target
// under a temporary name and renamed into place, so a failure leaves no partial file.
bool WriteThemePackage(const ThemePackageInput& input, const std::filesystem::path& output, std::string& error);

} // namespace kvtools
