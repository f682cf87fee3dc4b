// The program's raster surface: a bottom-up bitmap of 1 to 32 bits per pixel with premultiplied
// operations, resampling, the stored record of documents and conversion through the image library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/color/KVColor.h"
#include "core/pixels/KVBaseDIB.h"
#include "core/pixels/KVSpanPixel.h"
#include "core/string/KVString.h"

class KVFile;
struct _Image;
using KVLibraryImage = _Image;   // an image of the image library

class KVMemoryDIB : public KVBaseDIB {
    KV_DECLARE_SERIAL(KVMemoryDIB)
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kFlagTransparency = 0x1;
    // The largest pixel block a surface holds: the image size field is 32 bits.
    static constexpr uint64_t kMaxImageSize = 0x7FFFFFFF;
    // Filters of the image library's resize.
    static constexpr int kFilterTriangle = 3;
    static constexpr int kFilterLanczos = 22;

    KVMemoryDIB() = default;
    ~KVMemoryDIB() override;

    void Serialize(KVArchive& ar) override;

    // Four 16-bit lanes B, G, R, A a pixel (values in their low bytes), rows one after the other.
    virtual bool CreateFromSpans(const KVSpanPixel* spans, int32_t width, int32_t height, bool storedOrder,
                                 bool invertAlpha);
    virtual bool Create(int32_t width, int32_t height, int bitCount, bool colorBuffer = false,
                        int32_t dpiX = 96, int32_t dpiY = 96, int unused = 0);

    bool Build();
    void BuildHeader();
    bool CreateSection();
    // Builds the surface again at the new size; old pixels are lost.
    bool SetSize(int32_t width, int32_t height);
    bool Destroy() override;

    // Row y counted from the top, and stored row y (0 is the bottom row); null without bits.
    // Inline: the rasterizer asks for every row it resolves.
    uint8_t* GetScanLine(int32_t y) const
    {
        return m_bits ? m_bits + GetImageSize() - size_t(m_stride) * size_t(y + 1) : nullptr;
    }
    uint8_t* GetStoredScanLine(int32_t y) const;
    uint32_t GetStride() const { return m_stride; }
    uint32_t GetImageSize() const { return m_info ? m_info->header.biSizeImage : 0; }
    uint32_t GetInfoSize() const { return m_infoSize; }
    int32_t GetDpiX() const { return m_dpiX; }
    int32_t GetDpiY() const { return m_dpiY; }
    uint32_t GetColorWord() const { return m_colorWord; }
    void SetColorWord(uint32_t color) { m_colorWord = color; }
    bool HasColorBuffer() const { return m_colorBufferFlag; }
    KVRGBAColor* GetColorBuffer() const { return m_colorBuffer.get(); }

    bool HasTransparency() const { return (m_flags & kFlagTransparency) != 0; }
    void SetTransparency() { m_flags |= kFlagTransparency; }
    void ClearTransparency() { m_flags &= ~kFlagTransparency; }

    // y and x in 16.16, each clamped into the image; only at the matching depth.
    uint8_t* GetPixelPtr24(int32_t y, int32_t x) const;
    uint8_t* GetPixelPtr32(int32_t y, int32_t x) const;

    // Pixel operations (32 bits a pixel unless noted).
    bool Fill(uint32_t color);
    bool Clear();   // any depth
    bool SetAlpha(uint32_t color);
    bool UpdateTransparency();
    bool InvertAlpha();
    bool PremultiplyAlpha();
    bool ApplyAlphaGradient(uint8_t fromAlpha, uint8_t toAlpha, bool horizontal);

    // Copies between surfaces.
    bool BitBlt(const KVMemoryDIB& source, int32_t x, int32_t y);
    bool CopyFrom(const KVMemoryDIB& source);
    bool CopyContentFrom(const KVMemoryDIB& source) { return CopyFrom(source); }
    bool CopyFlippedFrom(const KVMemoryDIB& source);
    bool CopyFlippedWithFlagFrom(const KVMemoryDIB& source);
    bool CopyRowsFrom(const KVMemoryDIB& source, bool storedOrder);
    // `bits` holds the rows the header describes (its own stride, stored order).
    bool SetBits(const KVBitmapInfoHeader& header, const uint8_t* bits);
    std::unique_ptr<KVMemoryDIB> Resample(int32_t width, int32_t height) const;

    // The stored form: "BM", sizes and the zlib stream of header and pixels (or, uncompressed,
    // a BMP file). Empty when there is nothing to encode or it fails.
    std::vector<uint8_t> EncodeBlob(bool compress = true) const;
    bool DecodeBlob(const uint8_t* blob, size_t size);

    // Image-library glue. The invert-for-BMP flags are kept for callers: the library reads and
    // writes the alpha of BMP files the right way round, so no inversion is needed.
    KVLibraryImage* CreateImage(bool opacity, bool dropAlpha) const;
    bool SetFromImage(KVLibraryImage* image, bool invertForBMP);
    bool LoadFromMemory(const uint8_t* data, size_t size, int* status, KVString* reason, KVString* description,
                        bool invertForBMP = false);
    bool LoadFromFile(const KVString& path, int* status, KVString* reason, KVString* description,
                      bool invertForBMP = false);
    bool LoadFromResource(uint32_t resourceId, const char16_t* resourceType, bool invertForBMP = false);
    bool SaveToFile(const KVString& path, const KVString& format, bool flip);
    bool SaveToMemory(KVFile& out, const KVString& format, bool flip);
    std::unique_ptr<KVMemoryDIB> CreateResized(int32_t width, int32_t height, bool opacity, int filter) const;
    bool Resize(int32_t width, int32_t height, bool opacity, int filter);
    std::unique_ptr<KVMemoryDIB> CreateScaledByFactor(double factor, bool opacity) const;
    std::unique_ptr<KVMemoryDIB> CreateScaledCopy(int32_t width, int32_t height, bool keepAspect, bool opacity,
                                                  bool pad, uint32_t background, int filter) const;
    void ScaleFrom(const KVMemoryDIB& source, int32_t width, int32_t height, bool keepAspect, bool opacity,
                   bool pad, uint32_t background, int filter);

private:
    struct AlignedFree {
        void operator()(uint8_t* p) const;
    };

    bool Is32() const { return IsValid() && m_bitCount == 32; }
    // Re-creates this surface like the source (size, depth) and copies its pixels.
    bool Recreate(const KVMemoryDIB& source, bool flipped, bool takeFlag);
    void CopyPixels(const KVMemoryDIB& source, bool flipped);
    // The encoded bytes ready to hand to the library (flip and format prepared); empty on failure.
    std::vector<uint8_t> EncodeWithLibrary(const KVString& format, bool flip);

    int32_t m_dpiX = 0;
    int32_t m_dpiY = 0;
    uint32_t m_infoSize = 0;
    uint32_t m_stride = 0;
    uint32_t m_flags = 0;
    uint32_t m_colorWord = 0;
    bool m_colorBufferFlag = false;
    std::unique_ptr<KVRGBAColor[]> m_colorBuffer;
    std::unique_ptr<KVBitmapInfo> m_ownedInfo;
    std::unique_ptr<uint8_t, AlignedFree> m_ownedBits;
};

// Enters the stored classes of the pixel surfaces in the class registry. Idempotent.
void RegisterPixelClasses();
