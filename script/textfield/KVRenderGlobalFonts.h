// The device fonts every player shares: the built-in font movie ("_sans", "_serif", "_typewriter"
// in four styles each) read once into one dictionary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"

class KVRenderDictionary;
class KVRenderFontDef;
class KVRenderShapeDef;

// A glyph drawn for a device font that lacks its character, in the font's units (1024 an em).
struct KVFallbackGlyph {
    KVRenderShapeDef* shape = nullptr;
    int32_t advance = 0;
    KVRect bounds;
    // True when no installed face has the character and the shape is a box in its place.
    bool missing = false;
};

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
    // For a font of this dictionary that has no glyph of the character: the character from the
    // installed face nearest the font's family and style that has it, or a visible box when none
    // has; made once and kept. Null for any other font. Safe from any thread.
    static const KVFallbackGlyph* FindFallbackGlyph(const KVRenderFontDef& font, uint32_t code);
    // Lets go of the dictionary (program exit; tests).
    static void Release();
};
