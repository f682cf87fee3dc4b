// The movie of the device fonts: "_sans", "_serif" and "_typewriter" in four styles each, made
// from the installed DejaVu faces, as the program's built-in global font dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/undo/KVRef.h"

class KVRenderDictionary;

namespace kvtools {

// One device font: its name, style and the installed face it is made from.
struct DeviceFontFace {
    const char16_t* deviceName;
    bool bold;
    bool italic;
    const char16_t* familyName; // the installed family
    const char16_t* fullName;   // the face of that family
    const char16_t* exportName; // unique per definition; the regular face takes the device name
};

// The twelve faces in character-id order (ids from 1).
const std::vector<DeviceFontFace>& DeviceFontFaces();

// The dictionary with one font definition per face, each carrying its DefineFont2 body of the
// 8-bit character range and exported in the first frame; null with `error` set when a face is
// missing or cannot be turned into a font.
KVRef<KVRenderDictionary> BuildDeviceFontDictionary(std::string& error);

// The dictionary written as a compressed SWF movie.
bool WriteDeviceFontMovie(std::vector<uint8_t>& out, std::string& error);

} // namespace kvtools
