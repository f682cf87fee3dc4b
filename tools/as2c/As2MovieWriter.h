// A minimal SWF container for compiled scripts: header, background, the classes' init-action
// sprites, the frame-1 script and empty frames. A stand-in until the movie model's writer exists.
#pragma once

#include "tools/as2c/As2Compiler.h"

#include <cstdint>
#include <vector>

namespace kvtools {

struct As2MovieOptions {
    int swfVersion = 8;
    int frames = 1;
    int width = 550;   // pixels
    int height = 400;
    double fps = 24;
    uint32_t background = 0xFFFFFF; // 0xRRGGBB
};

// An uncompressed ("FWS") movie. The caller checks the options' ranges.
std::vector<uint8_t> As2WriteMovie(const As2CompiledScript& script, const As2MovieOptions& options);

} // namespace kvtools
