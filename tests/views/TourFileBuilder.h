// Writes tour files stream by stream for the start-page reader's tests: whole, or with a stream
// left out or cut short.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/settings/KVThemeInfoRecord.h"

namespace kvtest {

using Bytes = std::vector<uint8_t>;

// The storage file holding the named streams.
void WriteTourStreams(const std::filesystem::path& path, const std::map<std::u16string, Bytes>& streams);
// "KVPreviewSnapshot": a width x height picture of one colour and the stage colour.
Bytes SnapshotStream(int width, int height, uint32_t pixel, uint32_t background);
// A theme record in the given version's layout.
Bytes ThemeStream(const KVThemeInfoRecord& record, uint32_t version);
// "KVPreviewPresentation" over a payload, compressed or stored as it is.
Bytes PreviewStream(const Bytes& payload, bool compress);
// A playback payload: an empty dictionary, the two words and a presentation without stops.
Bytes PlaybackPayload(uint32_t background, uint32_t frameRate);
void PutU32(Bytes& out, uint32_t value);

} // namespace kvtest
