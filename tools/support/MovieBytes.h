// Writing a dictionary built by a tool as the bytes of a compressed movie.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/KVRect.h"
#include "core/undo/KVRef.h"

class KVRenderDictionary;

namespace kvtools {

struct MovieSettings {
    uint32_t background = 0xFFFFFFFF;
    KVRect frame = KVRect(0, 0, 0, 0);
    uint32_t frameRate = 12 * 256; // 8.8 fixed point
};

// Builds the dictionary (null with `error` set refuses) and writes it through the SWF writer.
// Memory and writer failures, thrown or returned, come back as false with `error` saying why.
bool WriteMovieBytes(const std::function<KVRef<KVRenderDictionary>(std::string& error)>& build,
                     const MovieSettings& settings, std::vector<uint8_t>& out, std::string& error);

} // namespace kvtools
