// The movie engine's working surface: rows of premultiplied B, G, R, A pixels in 16-bit lanes,
// with the copies, sampling and shifted effect layers the rasterizer and the filters use.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/KVRect.h"
#include "core/pixels/KVSpanPixel.h"

class KVFillStyleGradient;
class KVMemoryDIB;

class KVRenderBitmap {
public:
    static constexpr uint16_t kFlagTransparent = 0x2;

    KVRenderBitmap() = default;
    KVRenderBitmap(KVMemoryDIB* dib, bool flip, bool premultiply, bool invertAlpha);
    KVRenderBitmap(const KVRenderBitmap&) = delete;
    KVRenderBitmap& operator=(const KVRenderBitmap&) = delete;
    virtual ~KVRenderBitmap();

    // Never shrinks the storage; a size of 0 or below frees it. When storage cannot be had the
    // surface keeps its sizes without pixels, and every operation then does nothing.
    void SetSize(int32_t width, int32_t height);
    void FreePixels();
    void Erase();
    void Fill(const KVSpanPixel& pixel);
    void Assign(const KVRenderBitmap& other);
    // The rectangle's left and top are 16.16 positions in the source, its width and height pixels.
    void CopyFrom(const KVRenderBitmap& source, const KVRect& rectangle);
    // With invert alpha the DIB's own alpha bytes are inverted first.
    void SetFromDIB(KVMemoryDIB* dib, bool flip, bool premultiply, bool invertAlpha);

    // y and x in 16.16, each clamped into the surface; null without pixels.
    KVSpanPixel* GetPixelAt(int32_t y, int32_t x) const;
    // The mean of a grid of samples around (row, column); zero for an empty surface.
    void SampleBox(KVSpanPixel& out, int32_t row, int32_t column, int32_t width, int32_t height) const;

    // Effect layers from a source of the same size, moved by (dx, dy) as one pixel sequence.
    void ShiftTinted(const KVRenderBitmap& source, const KVSpanPixel& colour, int32_t dx, int32_t dy);
    void ShiftInverted(const KVRenderBitmap& source, const KVSpanPixel& colour, int32_t dx, int32_t dy);
    void ShiftGradient(const KVRenderBitmap& source, const KVFillStyleGradient& gradient, int32_t dx, int32_t dy);
    void ShiftGradientHalf(const KVRenderBitmap& source, const KVFillStyleGradient& gradient, int32_t dx, int32_t dy,
                           bool upper);

    KVSpanPixel* GetPixels() const { return m_pixels.get(); }
    KVSpanPixel* GetRow(int32_t y) const { return m_pixels ? m_pixels.get() + int64_t{y} * m_width : nullptr; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetCapacity() const { return m_capacity; }
    // Pixels in width * height, or 0 without storage.
    int64_t GetPixelCount() const { return m_pixels ? int64_t{m_width} * m_height : 0; }
    uint16_t GetFlags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    bool HasTransparency() const { return (m_flags & kFlagTransparent) != 0; }

private:
    struct AlignedFree {
        void operator()(KVSpanPixel* p) const;
    };

    // The source moved by dy rows and dx pixels into this surface (sized like the source).
    void Shift(const KVRenderBitmap& source, int32_t dx, int32_t dy);

    std::unique_ptr<KVSpanPixel, AlignedFree> m_pixels;
    uint16_t m_flags = 0;
    int32_t m_height = 0;
    int32_t m_width = 0;
    int32_t m_capacity = 0;
};
