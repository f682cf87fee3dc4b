// The manifest of a movie the theme builder makes: scripts, symbols, frame labels and placements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kvtools {

// A child placed on a symbol's timeline; an empty character name places a new empty sprite
// that has no name of its own.
struct ManifestPlacement {
    int frame = 1;
    std::string character;
    std::string instance;
    int depth = 1;
    double x = 0;
    double y = 0;
};

struct ManifestFrameScript {
    int frame = 1;
    std::string source;
};

struct ManifestLabel {
    int frame = 1;
    std::string text;
};

struct ManifestSymbol {
    std::string name;     // the definition's name; exported under it when `exported`
    bool exported = false;
    int frames = 1;
    std::string className; // registered for the symbol by its init action, when not empty
    std::vector<ManifestLabel> labels;
    std::vector<ManifestFrameScript> scripts;
    std::vector<ManifestPlacement> placements;
    int line = 0;
};

// A sprite exported under `name` whose init action is a compiled statement file; a later one of
// the same name replaces the action of the earlier one, as the publisher does with its own block.
struct ManifestInitSprite {
    std::string name;
    std::filesystem::path file;
};

struct ThemeManifest {
    std::filesystem::path folder; // relative paths of the manifest are taken from here
    int width = 0;                // pixels; 0 keeps what an earlier manifest set
    int height = 0;
    double fps = 0;
    uint32_t background = 0;      // 0xRRGGBB
    bool hasBackground = false;
    std::vector<std::filesystem::path> classPath;
    std::vector<std::string> classes; // full names, compiled with everything they use
    std::vector<ManifestInitSprite> initSprites;
    std::vector<ManifestSymbol> symbols;
    std::filesystem::path mainScript; // the root's frame-1 script; empty for none
};

// Reads a manifest. False with "file:line: message" in `error`.
bool ReadThemeManifest(const std::filesystem::path& path, ThemeManifest& out, std::string& error);

} // namespace kvtools
