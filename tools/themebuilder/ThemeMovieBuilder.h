// Builds one movie from theme builder manifests: compiled classes, init sprites, symbols with
// their labels, frame scripts and children, and the root's frame script.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/undo/KVRef.h"
#include "tools/themebuilder/ThemeManifest.h"

class KVRenderDictionary;
class KVRenderSpriteDef;

namespace kvtools {

class ThemeMovieBuilder {
public:
    ThemeMovieBuilder();
    ~ThemeMovieBuilder();
    ThemeMovieBuilder(const ThemeMovieBuilder&) = delete;
    ThemeMovieBuilder& operator=(const ThemeMovieBuilder&) = delete;

    // Adds what the manifest describes after what earlier manifests added: their classes are
    // defined first, and their symbols can be placed by name. False with a message.
    bool Add(const ThemeManifest& manifest, std::string& error);

    // The compressed movie of everything added so far.
    bool Write(std::vector<uint8_t>& out, std::string& error);

    KVRenderDictionary& GetDictionary() { return *m_dictionary; }

private:
    bool AddInitSprite(const ThemeManifest& manifest, const ManifestInitSprite& sprite, std::string& error);
    bool AddSymbol(const ThemeManifest& manifest, const ManifestSymbol& symbol, std::string& error);
    bool RegisterClass(const ThemeManifest& manifest, const ManifestSymbol& symbol, std::string& error);
    int32_t NewSprite(int32_t frames);
    int32_t NextId();

    KVRef<KVRenderDictionary> m_dictionary;
    KVRenderSpriteDef* m_root = nullptr;
    std::map<std::string, int32_t> m_symbolIds;
    std::vector<std::vector<uint8_t>> m_mainScripts;
    int m_width = 550;
    int m_height = 400;
    double m_fps = 24;
    uint32_t m_background = 0xFFFFFF;
    int32_t m_lastId = 0;
};

} // namespace kvtools
