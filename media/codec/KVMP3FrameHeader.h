// The MPEG audio layer III frame header: enough of it to find where each frame ends.
#pragma once

#include <cstdint>

struct KVMP3FrameHeader {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t frameLength = 0;     // bytes, header included
    int32_t samplesPerFrame = 0; // 1152 for MPEG-1, 576 for MPEG-2 and 2.5

    // False unless the four bytes at p are a valid layer III header.
    bool Parse(const uint8_t* p);
};

// The offset of the first valid frame header in [offset, length), or length when none.
uint32_t FindMP3Frame(const uint8_t* data, uint32_t length, uint32_t offset, KVMP3FrameHeader& header);
