// Sound steps shared by the media converters: decoded PCM turned into a sprite's streamed sound
// (MP3 or SWF ADPCM blocks, one per sprite frame) or into an event sound's data.
#pragma once

#include <cstdint>
#include <vector>

class KVConverterProgress;
class KVRenderSoundDef;
class KVRenderSpriteDef;

// Interleaved 16-bit PCM at one of the four SWF rates.
struct KVConverterPCM {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 22050;
    int rateIndex = 2;
    int chunkReference = 32000;

    int64_t GetFrameCount() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

namespace kvmedia {

// Whether MP3 can be made for this PCM (the encoder exists and takes its rate).
bool CanEncodeMP3(const KVConverterPCM& pcm);

// The stream head on the sprite's first frame and a block on every frame. Progress runs from
// 95 up; a cancel (honoured in the MP3 step and in the ADPCM blocks) gives false, and so does a
// block too large for its tag.
bool EncodeSoundStreamMP3(KVRenderSpriteDef& sprite, double frameRate, const KVConverterPCM& pcm,
                          KVConverterProgress& progress);
bool EncodeSoundStreamADPCM(KVRenderSpriteDef& sprite, double frameRate, const KVConverterPCM& pcm, int codeBits,
                            KVConverterProgress& progress);

// The whole sound into the definition's format, sample count and data. Progress runs from 50 up.
bool EncodeSoundMP3(KVRenderSoundDef& sound, const KVConverterPCM& pcm, KVConverterProgress& progress);
bool EncodeSoundADPCM(KVRenderSoundDef& sound, const KVConverterPCM& pcm, int codeBits,
                      KVConverterProgress& progress);

} // namespace kvmedia
