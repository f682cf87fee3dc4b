// Helpers over the SWF sound format byte: compression, rate code, sample width and channels.
#pragma once

#include <cstdint>

namespace kvsound {

inline constexpr uint32_t kCompressionMask = 0xF0;
inline constexpr uint32_t kPCMNative = 0x00;
inline constexpr uint32_t kADPCM = 0x10;
inline constexpr uint32_t kMP3 = 0x20;
inline constexpr uint32_t kPCMLittleEndian = 0x30;
inline constexpr uint32_t kNellymoser = 0x60;
inline constexpr uint32_t kStereo = 0x01;
inline constexpr uint32_t k16Bit = 0x02;
inline constexpr uint32_t kRateMask = 0x0C;

// A mixing quantum: 1024 samples at 44.1 kHz, about 23.2 ms.
inline constexpr int32_t kQuantum44 = 1024;

constexpr uint32_t Compression(uint32_t format) { return format & kCompressionMask; }
constexpr uint32_t RateCode(uint32_t format) { return (format >> 2) & 3; }
constexpr int32_t RateOfCode(uint32_t code) { return code == 0 ? 5512 : 11025 << (code - 1); }
constexpr int32_t Rate(uint32_t format) { return RateOfCode(RateCode(format)); }
// A count of 44.1 kHz samples shifted right by this is the same duration at the format's rate.
constexpr int32_t RateShift(uint32_t format) { return 3 - static_cast<int32_t>(RateCode(format)); }
constexpr bool IsStereo(uint32_t format) { return (format & kStereo) != 0; }
constexpr bool Is16Bit(uint32_t format) { return (format & k16Bit) != 0; }
constexpr int32_t Channels(uint32_t format) { return IsStereo(format) ? 2 : 1; }
constexpr int32_t FrameSize(uint32_t format) { return (Is16Bit(format) ? 2 : 1) * Channels(format); }
constexpr bool IsPCM(uint32_t format)
{
    return Compression(format) == kPCMNative || Compression(format) == kPCMLittleEndian;
}
// The PCM layout a decoder delivers: compressed formats always decode to 16-bit samples, whatever
// the size bit of the stored byte says.
constexpr uint32_t DecodedFormat(uint32_t format)
{
    return (IsPCM(format) ? format : format | k16Bit) & ~kCompressionMask & 0xFF;
}
// The byte value of silence: 0x80 for 8-bit samples, 0 for 16-bit.
constexpr uint8_t SilenceByte(uint32_t format) { return Is16Bit(format) ? 0 : 0x80; }

} // namespace kvsound
