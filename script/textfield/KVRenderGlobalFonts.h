// The device fonts every player shares: the built-in font movie ("_sans", "_serif", "_typewriter"
// in four styles each) read once into one dictionary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/string/KVString.h"

class KVRenderDictionary;
class KVRenderFontDef;

class KVRenderGlobalFonts {
public:
    static constexpr uint32_t kFontMovieId = 155;

    // Reads the font movie from memory, replacing a dictionary read before; false when the bytes
    // are not a movie.
    static bool Load(const uint8_t* bytes, size_t length);
    // The built-in movie from the program's resources, tried once; false when it is absent.
    static bool LoadBuiltIn();
    // Null until a movie was read.
    static KVRenderDictionary* GetDictionary();
    // The font of that name and style (the closest by name when no style matches), or null.
    static KVRenderFontDef* FindFont(const KVString& name, bool bold, bool italic);
    // Lets go of the dictionary (program exit; tests).
    static void Release();
};
