// A large movie made of shapes and bitmaps, written byte by byte for the read/write benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvbench {

// A plain ("FWS") movie of about targetBytes: frames placing many DefineShape records with long
// edge runs and DefineBitsLossless bitmaps of noisy pixels.
std::vector<uint8_t> MakeLargeMovie(size_t targetBytes);

// The same movie as a "CWS" file (body deflated by zlib at the default level).
std::vector<uint8_t> CompressMovie(const std::vector<uint8_t>& plain);

} // namespace kvbench
