// KVMP3FrameHeader: frame lengths of MPEG-1, 2 and 2.5 layer III from their headers.
#include "media/codec/KVMP3FrameHeader.h"

namespace {

constexpr int32_t kBitratesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int32_t kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int32_t kRatesV1[3] = {44100, 48000, 32000};

} // namespace

bool KVMP3FrameHeader::Parse(const uint8_t* p)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    int32_t version = (p[1] >> 3) & 3;   // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    int32_t layer = (p[1] >> 1) & 3;     // 1 layer III
    int32_t bitrateIndex = (p[2] >> 4) & 15;
    int32_t rateIndex = (p[2] >> 2) & 3;
    int32_t padding = (p[2] >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    bool mpeg1 = version == 3;
    int32_t bitrate = (mpeg1 ? kBitratesV1 : kBitratesV2)[bitrateIndex] * 1000;
    sampleRate = kRatesV1[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
    samplesPerFrame = mpeg1 ? 1152 : 576;
    frameLength = (mpeg1 ? 144 : 72) * bitrate / sampleRate + padding;
    return frameLength > 4;
}

uint32_t FindMP3Frame(const uint8_t* data, uint32_t length, uint32_t offset, KVMP3FrameHeader& header)
{
    while (length >= 4 && offset <= length - 4) {
        if (header.Parse(data + offset))
            return offset;
        ++offset;
    }
    return length;
}
