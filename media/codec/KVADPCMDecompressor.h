// The SWF ADPCM decoder: a 2-bit code-size field, then packets of 4096 frames, each opening with a
// literal sample and step index per channel followed by one 2- to 5-bit code per channel and frame.
#pragma once

#include "media/codec/KVSoundDecompressor.h"

class KVADPCMDecompressor : public KVSoundDecompressor {
public:
    int32_t Decode(uint8_t* buffer, int32_t frames) override;
    int32_t Init(const KVSoundSource& source, bool firstBlock, int32_t framesToSkip) override;

    int32_t GetCodeSize() const { return m_codeSize; }

private:
    // Most significant bit first; bits past the end of the data are not read (the exhausted flag
    // is set instead).
    uint32_t ReadBits(int32_t count);
    // One frame into out (null to discard); false when the data ran out.
    bool DecodeFrame(int16_t* out);
    int32_t DecodeFrames(int16_t* out, int32_t frames);

    bool m_stereo = false;
    int32_t m_codeSize = 0;  // 0 until the field is read, then 2-5
    int32_t m_predicted[2] = {0, 0};
    int32_t m_stepIndex[2] = {0, 0};
    int32_t m_counter = 0;   // frames decoded
    const uint8_t* m_data = nullptr;
    uint64_t m_bitLength = 0;
    uint64_t m_bitPosition = 0;
    bool m_exhausted = false;
};
