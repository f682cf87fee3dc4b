// The bitmap information header in its stored byte layout, and the abstract surface's record.
#include "core/pixels/KVBaseDIB.h"

#include "core/file/KVLittleEndian.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVBaseDIB, KVObject)

namespace {
constexpr uint32_t kMaxColors = 256;
}

uint64_t GetDIBStride(int bitCount, int32_t width)
{
    if (width < 0 || bitCount < 0)
        return 0;
    return ((uint64_t(bitCount) * uint64_t(width) + 31) >> 5) * 4;
}

bool IsValidDIBDepth(int bitCount)
{
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        return true;
    default:
        return false;
    }
}

void KVBitmapInfo::WriteTo(uint8_t* out) const
{
    KVPutU32(out + 0, header.biSize);
    KVPutU32(out + 4, static_cast<uint32_t>(header.biWidth));
    KVPutU32(out + 8, static_cast<uint32_t>(header.biHeight));
    KVPutU16(out + 12, header.biPlanes);
    KVPutU16(out + 14, header.biBitCount);
    KVPutU32(out + 16, header.biCompression);
    KVPutU32(out + 20, header.biSizeImage);
    KVPutU32(out + 24, static_cast<uint32_t>(header.biXPelsPerMeter));
    KVPutU32(out + 28, static_cast<uint32_t>(header.biYPelsPerMeter));
    KVPutU32(out + 32, header.biClrUsed);
    KVPutU32(out + 36, header.biClrImportant);
    for (size_t i = 0; i < colors.size(); ++i)
        KVPutU32(out + KVBitmapInfoHeader::kSize + 4 * i, colors[i]);
}

bool KVBitmapInfo::ReadFrom(const uint8_t* in, size_t size, KVBitmapInfo& info)
{
    if (size < KVBitmapInfoHeader::kSize)
        return false;
    KVBitmapInfoHeader& h = info.header;
    h.biSize = KVGetU32(in + 0);
    h.biWidth = static_cast<int32_t>(KVGetU32(in + 4));
    h.biHeight = static_cast<int32_t>(KVGetU32(in + 8));
    h.biPlanes = KVGetU16(in + 12);
    h.biBitCount = KVGetU16(in + 14);
    h.biCompression = KVGetU32(in + 16);
    h.biSizeImage = KVGetU32(in + 20);
    h.biXPelsPerMeter = static_cast<int32_t>(KVGetU32(in + 24));
    h.biYPelsPerMeter = static_cast<int32_t>(KVGetU32(in + 28));
    h.biClrUsed = KVGetU32(in + 32);
    h.biClrImportant = KVGetU32(in + 36);
    if (h.biSize != KVBitmapInfoHeader::kSize || h.biClrUsed > kMaxColors)
        return false;
    // The table runs to the end of the header bytes (at most the 256 entries of 8 bits a pixel).
    const size_t entries = (size - KVBitmapInfoHeader::kSize) / 4;
    if (entries > kMaxColors)
        return false;
    info.colors.resize(entries);
    for (size_t i = 0; i < entries; ++i)
        info.colors[i] = KVGetU32(in + KVBitmapInfoHeader::kSize + 4 * i);
    return true;
}
