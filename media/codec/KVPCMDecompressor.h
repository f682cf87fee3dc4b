// Uncompressed PCM: 8-bit unsigned or 16-bit little-endian signed samples, copied as stored.
#pragma once

#include "media/codec/KVSoundDecompressor.h"

class KVPCMDecompressor : public KVSoundDecompressor {
public:
    int32_t Decode(uint8_t* buffer, int32_t frames) override;
    int32_t Init(const KVSoundSource& source, bool firstBlock, int32_t framesToSkip) override;

private:
    uint32_t m_position = 0;  // frames decoded so far
    int32_t m_frameSize = 1;
    const uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_format = 0;
};
