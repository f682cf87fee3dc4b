// Process-wide codec state of the media converters.
#include "media/import/KVMediaCodecs.h"

#include <atomic>

#include "platform/mediaio/Mp3Encoder.h"

namespace {

// Written once on the UI thread before any conversion starts, read by the workers.
std::atomic<bool> g_mp3Present{false};

} // namespace

bool ProbeMediaCodecs(uint32_t, const KVString&)
{
    g_mp3Present = kvp::Mp3Encoder::IsAvailable();
    return true;
}

bool FreeCodecPresets()
{
    return false;
}

bool IsVP6CompressorPresent()
{
    return false;
}

bool IsMP3EncoderPresent()
{
    return g_mp3Present;
}
