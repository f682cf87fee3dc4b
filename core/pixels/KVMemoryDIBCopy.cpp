// KVMemoryDIB: copies between surfaces.
#include <algorithm>
#include <cstring>

#include "core/pixels/KVMemoryDIB.h"

bool KVMemoryDIB::BitBlt(const KVMemoryDIB& source, int32_t x, int32_t y)
{
    if (!IsValid() || !source.IsValid() || m_bitCount != source.m_bitCount ||
        (m_bitCount != 32 && m_bitCount != 24))
        return false;
    const size_t bpp = m_bitCount / 8;
    // Parts of the source that would land left of or below this surface are cut off as well.
    const int64_t skipX = x < 0 ? -int64_t{x} : 0;
    const int64_t skipY = y < 0 ? -int64_t{y} : 0;
    const int64_t width = std::min<int64_t>(source.m_width - skipX, int64_t{m_width} - x - skipX);
    const int64_t height = std::min<int64_t>(source.m_height - skipY, int64_t{m_height} - y - skipY);
    for (int64_t r = 0; r < height; ++r) {
        const uint8_t* from = source.GetStoredScanLine(int32_t(r + skipY)) + bpp * size_t(skipX);
        uint8_t* to = GetStoredScanLine(int32_t(y + skipY + r)) + bpp * size_t(x + skipX);
        if (width > 0)
            std::memcpy(to, from, bpp * size_t(width));
    }
    return true;
}

void KVMemoryDIB::CopyPixels(const KVMemoryDIB& source, bool flipped)
{
    if (!flipped) {
        std::memcpy(m_bits, source.m_bits, GetImageSize());
        return;
    }
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(GetScanLine(y), source.GetStoredScanLine(y), m_stride);
}

bool KVMemoryDIB::Recreate(const KVMemoryDIB& source, bool flipped, bool takeFlag)
{
    if (&source == this && !flipped)
        return true;
    m_colorWord = source.m_colorWord;
    if (IsValid() && source.IsValid() && m_bitCount == source.m_bitCount && m_width == source.m_width &&
        m_height == source.m_height) {
        if (&source == this) {
            // Flipping in place goes through a copy.
            KVMemoryDIB copy;
            copy.Recreate(source, false, true);
            CopyPixels(copy, true);
        } else {
            CopyPixels(source, flipped);
        }
        return true;
    }
    Destroy();
    if (!source.IsValid())
        return true;
    if (!Create(source.m_width, source.m_height, source.m_bitCount, m_colorBufferFlag, m_dpiX, m_dpiY))
        return false;
    CopyPixels(source, flipped);
    if (takeFlag) {
        if (m_bitCount == 32 && source.HasTransparency())
            SetTransparency();
        else
            ClearTransparency();
    }
    return true;
}

bool KVMemoryDIB::CopyFrom(const KVMemoryDIB& source) { return Recreate(source, false, true); }

bool KVMemoryDIB::CopyFlippedFrom(const KVMemoryDIB& source) { return Recreate(source, true, false); }

bool KVMemoryDIB::CopyFlippedWithFlagFrom(const KVMemoryDIB& source) { return Recreate(source, true, true); }

bool KVMemoryDIB::CopyRowsFrom(const KVMemoryDIB& source, bool storedOrder)
{
    if (!IsValid() || !source.IsValid() || m_bitCount != source.m_bitCount)
        return false;
    const size_t bytes = std::min(m_stride, source.m_stride);
    const int32_t rows = std::min(m_height, source.m_height);
    for (int32_t r = 0; r < rows; ++r) {
        if (storedOrder)
            std::memcpy(GetStoredScanLine(r), source.GetStoredScanLine(r), bytes);
        else
            std::memcpy(GetScanLine(r), source.GetScanLine(r), bytes);
    }
    return true;
}

bool KVMemoryDIB::SetBits(const KVBitmapInfoHeader& header, const uint8_t* bits)
{
    if (!IsValid() || !bits || header.biWidth != m_width || header.biHeight != m_height)
        return false;
    if (header.biBitCount == m_bitCount) {
        std::memcpy(m_bits, bits, GetImageSize());
        return true;
    }
    const int from = header.biBitCount;
    if ((from != 24 && from != 32) || (m_bitCount != 24 && m_bitCount != 32))
        return false;
    const size_t fromBpp = size_t(from) / 8;
    const size_t toBpp = m_bitCount / 8;
    const size_t fromStride = GetDIBStride(from, header.biWidth);
    for (int32_t r = 0; r < m_height; ++r) {
        const uint8_t* in = bits + fromStride * size_t(r);
        uint8_t* out = GetStoredScanLine(r);
        for (int32_t c = 0; c < m_width; ++c) {
            std::memcpy(out + toBpp * size_t(c), in + fromBpp * size_t(c), 3);
            if (toBpp == 4)
                out[4 * size_t(c) + 3] = 255;
        }
    }
    return true;
}
