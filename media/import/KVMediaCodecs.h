// Process-wide codec state of the media converters, probed once at start-up, and the sound
// rate tables they share.
#pragma once

#include <cstdint>

class KVString;

// Probes the installed codecs. No VP6 compressor exists here, and no compressor presets are
// kept, so only the MP3 encoder is looked for. Always true.
bool ProbeMediaCodecs(uint32_t resourceId, const KVString& resourceType);
// False when no presets are loaded (always, here).
bool FreeCodecPresets();
bool IsVP6CompressorPresent();
bool IsMP3EncoderPresent();

namespace kvmedia {

// The four SWF sound rates by rate index, and the chunk reference value that goes with each.
inline constexpr int kSoundRates[4] = {5512, 11025, 22050, 44100};
inline constexpr int kChunkReference[4] = {8000, 16000, 32000, 64000};

} // namespace kvmedia
