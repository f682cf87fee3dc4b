// Stores through an archive into bytes, and loads from bytes, for golden-byte tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/file/KVArchive.h"

namespace kvtest {

using Bytes = std::vector<uint8_t>;

// Runs `write` on a storing archive over a memory file and returns what it wrote.
Bytes StoreBytes(const std::function<void(KVArchive&)>& write, uint32_t extraMode = 0, bool bigEndian = false);

// Runs `read` on a loading archive over a copy of the bytes.
void LoadBytes(const Bytes& bytes, const std::function<void(KVArchive&)>& read, uint32_t extraMode = 0,
               bool bigEndian = false);

// Bytes from a list of values, each 0..255.
Bytes MakeBytes(std::initializer_list<int> values);

} // namespace kvtest
