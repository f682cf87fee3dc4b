// Encoding a movie image as a PNG file (RGBA, 8 bits a channel), with optional text entries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/moviebuilder/MovieBuilder.h"

namespace kvtools {

// The PNG bytes of the image; each text entry becomes a tEXt chunk (keyword, text).
std::vector<uint8_t> EncodePng(const MovieImage& image, const std::vector<std::pair<std::string, std::string>>& texts);

} // namespace kvtools
