// Builds a built-in movie: compiled scripts, exported symbols for script classes, and bitmaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/undo/KVRef.h"
#include "tools/as2c/As2Compiler.h"
#include "swf/model/KVRenderDictionary.h"
#include "tools/support/MovieBytes.h"

class KVRenderSpriteDef;

namespace kvtools {

// Pixels of a bitmap, 0xAARRGGBB, not premultiplied, rows top down.
struct MovieImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

class MovieBuilder {
public:
    explicit MovieBuilder(const MovieSettings& settings);

    // The script's classes (as exported class sprites) and its frame-1 actions.
    bool AddScript(const As2CompiledScript& script, std::string& error);
    // An empty one-frame sprite exported under the name, for attachMovie and registerClass.
    bool AddSymbol(const std::string& exportName, std::string& error);
    // A lossless bitmap exported as bitmapName and a sprite exported as clipName that shows it
    // at its pixel size from (0, 0).
    bool AddImage(const std::string& bitmapName, const std::string& clipName, const MovieImage& image,
                  std::string& error);

    bool Write(std::vector<uint8_t>& out, std::string& error);

    KVRenderDictionary& GetDictionary() { return *m_dictionary; }

private:
    bool NextId(int32_t& id, std::string& error);
    bool NameIsFree(const std::string& name, std::string& error) const;

    MovieSettings m_settings;
    KVRef<KVRenderDictionary> m_dictionary;
    KVRenderSpriteDef* m_root = nullptr;
    std::vector<uint8_t> m_frameActions;
};

} // namespace kvtools
