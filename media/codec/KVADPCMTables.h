// The IMA step table and the SWF ADPCM index adjustments, shared by the decoder and the encoder.
#pragma once

#include <array>
#include <cstdint>

namespace kvadpcm {

inline constexpr std::array<int32_t, 89> kStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

inline constexpr int32_t kMaxStepIndex = 88;
inline constexpr int32_t kPacketFrames = 4096;
inline constexpr int32_t kMinCodeSize = 2;
inline constexpr int32_t kMaxCodeSize = 5;

inline constexpr int32_t kAdjust2[] = {-1, 2};
inline constexpr int32_t kAdjust3[] = {-1, -1, 2, 4};
inline constexpr int32_t kAdjust4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
inline constexpr int32_t kAdjust5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};

// The index adjustment for a code's magnitude bits at a code size of 2 to 5.
constexpr int32_t IndexAdjustment(int32_t codeSize, uint32_t magnitude)
{
    switch (codeSize) {
    case 2: return kAdjust2[magnitude & 1];
    case 3: return kAdjust3[magnitude & 3];
    case 4: return kAdjust4[magnitude & 7];
    default: return kAdjust5[magnitude & 15];
    }
}

constexpr int32_t ClampSample(int32_t value) { return value < -32768 ? -32768 : value > 32767 ? 32767 : value; }
constexpr int32_t ClampIndex(int32_t value) { return value < 0 ? 0 : value > kMaxStepIndex ? kMaxStepIndex : value; }

} // namespace kvadpcm
