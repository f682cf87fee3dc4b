// Reading a whole media file, bounded, for the sources that keep or parse its bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string/KVString.h"

// Media files larger than this are refused rather than read into memory.
inline constexpr uint64_t kMaxSourceFileSize = 512ull * 1024 * 1024;

// False when the file cannot be opened, is too large or was read short.
bool ReadSourceFile(const KVString& nativePath, std::vector<uint8_t>& bytes);
