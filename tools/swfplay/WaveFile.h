// Writes PCM in an SWF sound format as a RIFF WAVE file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// The samples in the layout of the format byte (rate, 8/16 bit, mono/stereo). False with a message
// when the file cannot be written; a failed write leaves no file behind.
bool WriteWaveFile(const std::string& path, uint32_t format, const std::vector<uint8_t>& samples, std::string& error);

} // namespace kvtools
