// libFuzzer target of the sound decoders: any bytes, under any format byte, decode (or skip) to
// at most the frames asked for, without reading past the data.
// Seeds: corpus/fuzz_sound_decoders, the fixtures of tests/engine/media/fixtures behind a format
// byte (0x1A ADPCM, 0x2A MP3, 0x6A Nellymoser) and a skip byte, written by fuzz_seeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "media/codec/KVSoundDecompressor.h"
#include "media/sound/KVSoundFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Byte 0: the format; byte 1: how many frames to skip first (x 64); the rest is the sound.
    uint32_t format = data[0];
    int32_t skip = data[1] * 64;
    // The decoders read only [data, data + length): a copy of exactly that size lets the
    // sanitizer see any over-read.
    std::vector<uint8_t> sound(data + 2, data + size);
    auto decoder = CreateSoundDecompressor(format & kvsound::kCompressionMask);
    if (!decoder)
        return 0;
    KVSoundSource source{sound.data(), static_cast<uint32_t>(sound.size()), format};
    decoder->Init(source, true, skip);
    int32_t frameSize = kvsound::FrameSize(kvsound::DecodedFormat(format));
    std::vector<uint8_t> out(static_cast<size_t>(1024 * frameSize));
    for (int pass = 0; pass < 64; ++pass) {
        int32_t got = decoder->Decode(out.data(), 1024);
        if (got < 0 || got > 1024)
            std::abort();
        if (got == 0)
            break;
    }
    // A second block through the same decoder, as a stream hands them over.
    decoder->Init(source, false, 0);
    decoder->Decode(nullptr, 5000);
    return 0;
}
