// KVRenderBitmap: storage, copies, conversion from pixel surfaces, sampling and effect layers.
#include "player/surface/KVRenderBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/pixels/KVCompositeKernels.h"
#include "core/pixels/KVMemoryDIB.h"
#include "player/shape/KVFillStyleGradient.h"

void KVRenderBitmap::AlignedFree::operator()(KVSpanPixel* p) const { std::free(p); }

KVRenderBitmap::KVRenderBitmap(KVMemoryDIB* dib, bool flip, bool premultiply, bool invertAlpha)
{
    SetFromDIB(dib, flip, premultiply, invertAlpha);
}

KVRenderBitmap::~KVRenderBitmap() = default;

void KVRenderBitmap::SetSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) {
        FreePixels();
        return;
    }
    const int64_t count = int64_t{width} * height;
    m_width = width;
    m_height = height;
    if (m_pixels && count <= m_capacity)
        return;
    m_pixels.reset();
    m_capacity = 0;
    if (count > INT32_MAX)
        return;
    // One pixel of room past the end for the kernels that read pixels in pairs.
    const size_t bytes = (size_t(count) * sizeof(KVSpanPixel) + sizeof(KVSpanPixel) + 15) & ~size_t{15};
    void* block = std::aligned_alloc(16, bytes);
    if (!block)
        return;
    m_pixels.reset(static_cast<KVSpanPixel*>(block));
    m_capacity = static_cast<int32_t>(count);
}

void KVRenderBitmap::FreePixels()
{
    m_pixels.reset();
    m_width = 0;
    m_height = 0;
    m_capacity = 0;
}

void KVRenderBitmap::Erase()
{
    if (m_pixels && m_width > 0 && m_height > 0)
        std::memset(static_cast<void*>(m_pixels.get()), 0, size_t(m_capacity) * sizeof(KVSpanPixel));
}

void KVRenderBitmap::Fill(const KVSpanPixel& pixel)
{
    const int64_t count = GetPixelCount();
    std::fill(m_pixels.get(), m_pixels.get() + count, pixel);
    if (pixel.A() < 255)
        m_flags |= kFlagTransparent;
    else
        m_flags &= ~kFlagTransparent;
}

void KVRenderBitmap::Assign(const KVRenderBitmap& other)
{
    if (&other == this)
        return;
    SetSize(other.m_width, other.m_height);
    m_flags = other.m_flags;
    const int64_t count = std::min(GetPixelCount(), other.GetPixelCount());
    if (count > 0)
        std::memcpy(static_cast<void*>(m_pixels.get()), other.m_pixels.get(), size_t(count) * sizeof(KVSpanPixel));
}

void KVRenderBitmap::CopyFrom(const KVRenderBitmap& source, const KVRect& rectangle)
{
    m_flags &= ~kFlagTransparent;
    const int64_t width = int64_t{rectangle.right} - rectangle.left;
    const int64_t height = int64_t{rectangle.bottom} - rectangle.top;
    if (width > INT32_MAX || height > INT32_MAX)
        return;
    SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!m_pixels || !source.m_pixels)
        return;
    const int32_t column = std::clamp(rectangle.left >> 16, 0, source.m_width - 1);
    const int32_t firstRow = std::clamp(rectangle.top >> 16, 0, source.m_height - 1);
    // Only what lies inside the source is copied; the rest of a row stays transparent black.
    const int32_t copied = std::min(m_width, source.m_width - column);
    bool transparent = false;
    for (int32_t y = 0; y < m_height; ++y) {
        KVSpanPixel* out = GetRow(y);
        const int32_t sourceRow = firstRow + y;
        if (sourceRow >= source.m_height) {
            std::fill(out, out + m_width, KVSpanPixel{});
            transparent = true;
            continue;
        }
        const KVSpanPixel* in = source.GetRow(sourceRow) + column;
        std::copy(in, in + copied, out);
        std::fill(out + copied, out + m_width, KVSpanPixel{});
        for (int32_t x = 0; x < copied && !transparent; ++x)
            transparent = in[x].A() < 250;
        transparent = transparent || copied < m_width;
    }
    if (transparent)
        m_flags |= kFlagTransparent;
}

void KVRenderBitmap::SetFromDIB(KVMemoryDIB* dib, bool flip, bool premultiply, bool invertAlpha)
{
    FreePixels();
    m_flags = 0;
    if (!dib || !dib->IsValid())
        return;
    const int bitCount = dib->GetBitCount();
    if (bitCount > 24 && invertAlpha)
        dib->InvertAlpha();
    SetSize(dib->GetWidth(), dib->GetHeight());
    if (dib->HasTransparency())
        m_flags |= kFlagTransparent;
    if (!m_pixels)
        return;
    if (bitCount == 24 || bitCount == 32) {
        const size_t bpp = size_t(bitCount) / 8;
        for (int32_t r = 0; r < m_height; ++r) {
            const uint8_t* in = dib->GetStoredScanLine(r);
            KVSpanPixel* out = GetRow(flip ? m_height - 1 - r : r);
            for (int32_t x = 0; x < m_width; ++x, in += bpp)
                out[x] = MakeSpanPixel(in[0], in[1], in[2], bpp == 4 ? in[3] : 255);
        }
    } else {
        // Other depths carry no pixels the engine draws: transparent black.
        std::memset(static_cast<void*>(m_pixels.get()), 0, size_t(GetPixelCount()) * sizeof(KVSpanPixel));
    }
    if (bitCount > 24 && premultiply)
        PremultiplySpan(m_pixels.get(), static_cast<int>(GetPixelCount()));
}

KVSpanPixel* KVRenderBitmap::GetPixelAt(int32_t y, int32_t x) const
{
    if (!m_pixels || m_width <= 0 || m_height <= 0)
        return nullptr;
    const int32_t row = std::clamp(y >> 16, 0, m_height - 1);
    const int32_t column = std::clamp(x >> 16, 0, m_width - 1);
    return GetRow(row) + column;
}

void KVRenderBitmap::SampleBox(KVSpanPixel& out, int32_t row, int32_t column, int32_t width, int32_t height) const
{
    out = KVSpanPixel{};
    if (!m_pixels || m_width <= 0 || m_height <= 0)
        return;
    const int32_t stepX = width > 10 ? std::max(1, width / 5) : 1;
    const int32_t stepY = height > 10 ? std::max(1, height / 5) : 1;
    uint32_t sum[4] = {0, 0, 0, 0};
    uint16_t count = 0;
    for (int64_t y = int64_t{row} - height / 2; y <= int64_t{row} + height / 2; y += stepY) {
        const KVSpanPixel* line = GetRow(static_cast<int32_t>(std::clamp<int64_t>(y, 0, m_height - 1)));
        for (int64_t x = int64_t{column} - width / 2; x <= int64_t{column} + width / 2; x += stepX) {
            const KVSpanPixel& p = line[std::clamp<int64_t>(x, 0, m_width - 1)];
            for (int i = 0; i < 4; ++i)
                sum[i] = std::min<uint32_t>(65535, sum[i] + p.lane[i]);
            ++count;
        }
    }
    if (count == 0)
        return;
    for (int i = 0; i < 4; ++i)
        out.lane[i] = static_cast<uint16_t>(sum[i] / count);
}

void KVRenderBitmap::Shift(const KVRenderBitmap& source, int32_t dx, int32_t dy)
{
    if (source.m_width != m_width || source.m_height != m_height)
        SetSize(source.m_width, source.m_height);
    m_flags = source.m_flags;
    if (!m_pixels || !source.m_pixels)
        return;
    // The visible pixels move as one sequence; the storage beyond them is not read.
    const int64_t count = GetPixelCount();
    const int64_t offset = int64_t{dy} * m_width + dx;
    KVSpanPixel* out = m_pixels.get();
    const KVSpanPixel* in = source.m_pixels.get();
    const int64_t moved = std::max<int64_t>(0, count - (offset < 0 ? -offset : offset));
    if (offset > 0) {
        std::memmove(static_cast<void*>(out + (count - moved)), in, size_t(moved) * sizeof(KVSpanPixel));
        std::fill(out, out + (count - moved), KVSpanPixel{});
    } else {
        std::memmove(static_cast<void*>(out), in + (count - moved), size_t(moved) * sizeof(KVSpanPixel));
        std::fill(out + moved, out + count, KVSpanPixel{});
    }
}

void KVRenderBitmap::ShiftTinted(const KVRenderBitmap& source, const KVSpanPixel& colour, int32_t dx, int32_t dy)
{
    Shift(source, dx, dy);
    const int64_t count = GetPixelCount();
    for (int64_t i = 0; i < count; ++i) {
        KVSpanPixel& p = m_pixels.get()[i];
        const uint32_t a = p.A();
        if (a == 0)
            continue;
        for (int k = 0; k < 3; ++k)
            p.lane[k] = static_cast<uint16_t>((colour.lane[k] * a) >> 8);
    }
}

void KVRenderBitmap::ShiftInverted(const KVRenderBitmap& source, const KVSpanPixel& colour, int32_t dx,
                                   int32_t dy)
{
    Shift(source, dx, dy);
    const int64_t count = GetPixelCount();
    for (int64_t i = 0; i < count; ++i) {
        KVSpanPixel& p = m_pixels.get()[i];
        const uint32_t a = std::min<uint32_t>(p.A(), 255);
        if (a < 255)
            for (int k = 0; k < 3; ++k)
                p.lane[k] = static_cast<uint16_t>((colour.lane[k] * (255 - a)) >> 8);
        p.lane[kLaneA] = static_cast<uint16_t>(255 - a);
    }
}

namespace {

KVSpanPixel RampPixel(const KVFillStyleGradient& gradient, uint32_t index)
{
    const KVRampEntry& e = gradient.m_ramp[std::min<uint32_t>(index, 255)];
    return MakeSpanPixel(e.b, e.g, e.r, e.a);
}

} // namespace

void KVRenderBitmap::ShiftGradient(const KVRenderBitmap& source, const KVFillStyleGradient& gradient, int32_t dx,
                                   int32_t dy)
{
    Shift(source, dx, dy);
    const int64_t count = GetPixelCount();
    for (int64_t i = 0; i < count; ++i) {
        KVSpanPixel& p = m_pixels.get()[i];
        if (p.A() != 0)
            p = RampPixel(gradient, p.A());
    }
}

void KVRenderBitmap::ShiftGradientHalf(const KVRenderBitmap& source, const KVFillStyleGradient& gradient, int32_t dx,
                                       int32_t dy, bool upper)
{
    Shift(source, dx, dy);
    const int64_t count = GetPixelCount();
    for (int64_t i = 0; i < count; ++i) {
        KVSpanPixel& p = m_pixels.get()[i];
        const uint16_t a = p.A();
        if (a == 0)
            continue;
        p = RampPixel(gradient, (upper ? 128u : 0u) + a / 2u);
        p.lane[kLaneA] = a;
    }
}
