// The application's folders: the three the user last chose, and those under the program's folder.
#pragma once

#include <filesystem>

class KVAppSettings;

struct KVAppFolders {
    // Kept in "Settings\Folders"; empty until the user chooses one.
    std::filesystem::path exportFolder;
    std::filesystem::path filesFolder;
    std::filesystem::path importFolder;

    std::filesystem::path program;
    std::filesystem::path assistant;
    std::filesystem::path themes;
    std::filesystem::path tours;
    std::filesystem::path documents;
    std::filesystem::path help;
    std::filesystem::path tutorials;
    std::filesystem::path webLinksFile;

    // The folders under the program's folder; the user's three stay empty. Nothing is created.
    static KVAppFolders Under(const std::filesystem::path& programFolder);
    // As Under, with the user's three read from the settings.
    static KVAppFolders Compute(const std::filesystem::path& programFolder, const KVAppSettings& settings);
    // Writes the user's three back.
    void Save(KVAppSettings& settings) const;
};

// The folder of the running program (empty when it cannot be read).
std::filesystem::path ProgramFolder();
