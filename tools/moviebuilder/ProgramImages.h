// The program's own pictures by resource id: cursors, gallery palettes, button pictures, badges.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/moviebuilder/MovieBuilder.h"

namespace kvtools {

struct ProgramImage {
    uint32_t id = 0;
    const char* what = "";
    bool cursor = false;
    int32_t hotX = 0; // cursors: the pixel that points
    int32_t hotY = 0;
    MovieImage (*paint)() = nullptr;
};

// Every picture, in id order.
const std::vector<ProgramImage>& ProgramImages();
// The picture of an id; null when the program has none.
const ProgramImage* FindProgramImage(uint32_t id);

} // namespace kvtools
