// The decoder interface of playing sounds, the view of sound data the decoders read, and the
// factory that picks a decoder by compression.
#pragma once

#include <cstdint>
#include <memory>

class KVRenderSoundDef;

// The bytes and format of a sound definition, or of the stream block in use.
struct KVSoundSource {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint32_t format = 0;  // the SWF sound format byte
};

KVSoundSource SoundSourceOf(const KVRenderSoundDef& definition);

class KVSoundDecompressor {
public:
    KVSoundDecompressor() = default;
    KVSoundDecompressor(const KVSoundDecompressor&) = delete;
    KVSoundDecompressor& operator=(const KVSoundDecompressor&) = delete;
    virtual ~KVSoundDecompressor() = default;

    // Writes `frames` frames of PCM in the source's rate and channels (16-bit for compressed
    // formats) to buffer, or decodes and discards them when buffer is null. Returns the frames
    // the data really held; the rest of the buffer is silence.
    virtual int32_t Decode(uint8_t* buffer, int32_t frames) { return 0; }
    // Starts over on the given data, then skips framesToSkip frames.
    virtual int32_t Init(const KVSoundSource& source, bool firstBlock, int32_t framesToSkip) { return 0; }
};

// By compression nibble (format & 0xF0); null for a format that has no decoder here.
std::unique_ptr<KVSoundDecompressor> CreateSoundDecompressor(uint32_t compression);
