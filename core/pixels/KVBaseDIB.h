// The header of a device-independent bitmap and the abstract pixel surface that holds one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/object/KVObject.h"

// The 40-byte bitmap information header, field by field.
struct KVBitmapInfoHeader {
    static constexpr uint32_t kSize = 40;

    uint32_t biSize = kSize;
    int32_t biWidth = 0;
    int32_t biHeight = 0;   // positive: rows stored bottom-up
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;   // uncompressed at every depth
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// The header and its colour table (each entry a little-endian word: blue, green, red, 0; at 16
// bits per pixel the three channel masks).
struct KVBitmapInfo {
    KVBitmapInfoHeader header;
    std::vector<uint32_t> colors;

    size_t GetSize() const { return KVBitmapInfoHeader::kSize + 4 * colors.size(); }
    // Writes GetSize() bytes.
    void WriteTo(uint8_t* out) const;
    // Reads a header and its colour table from `size` bytes; false when they do not hold one.
    static bool ReadFrom(const uint8_t* in, size_t size, KVBitmapInfo& info);
};

// Bytes per stored row: ((bit count * width + 31) >> 5) * 4; 0 for a negative width.
uint64_t GetDIBStride(int bitCount, int32_t width);

// True for the depths a surface may have: 1, 4, 8, 16, 24 and 32 bits per pixel.
bool IsValidDIBDepth(int bitCount);

class KVBaseDIB : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(KVBaseDIB)
public:
    KVBaseDIB() = default;
    KVBaseDIB(const KVBaseDIB&) = delete;
    KVBaseDIB& operator=(const KVBaseDIB&) = delete;

    // Frees the pixels and the header.
    virtual bool Destroy() = 0;

    bool IsValid() const { return m_info != nullptr && m_bits != nullptr; }
    uint16_t GetBitCount() const { return m_bitCount; }
    uint8_t* GetBits() const { return m_bits; }
    const KVBitmapInfo* GetBitmapInfo() const { return m_info; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

protected:
    uint16_t m_bitCount = 0;
    uint8_t* m_bits = nullptr;
    KVBitmapInfo* m_info = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
