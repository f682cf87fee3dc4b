// Writing a tool's output file whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// Writes beside the target and renames, so that a failed run leaves no half-written file for the
// build to use. On failure `error` says why.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace kvtools
