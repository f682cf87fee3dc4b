// Bitmap styles: clipped or repeating bitmaps, taken pixel for pixel when drawn 1:1 and filtered
// (bilinear, or a box average when scaled down) otherwise, then through the colour tables.
#include <algorithm>
#include <cmath>

#include "player/raster/KVRasterData.h"
#include "player/raster/KVRasterFillStyle.h"
#include "player/raster/KVRasterSampling.h"
#include "player/surface/KVRenderBitmap.h"

namespace {

constexpr int64_t kOne = 0x10000;

int64_t ToFixed(double v)
{
    // Far points are bounded before the conversion; they clamp or wrap like any other.
    return static_cast<int64_t>(std::clamp(v * 65536.0, -9.0e15, 9.0e15));
}

int64_t FloorMod(int64_t v, int64_t m)
{
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
}

bool IsEmpty(const KVRenderBitmap* b)
{
    return !b || !b->GetPixels() || b->GetWidth() <= 0 || b->GetHeight() <= 0;
}

const KVSpanPixel& PixelAt(const KVRenderBitmap& b, int64_t col, int64_t row)
{
    col = std::clamp<int64_t>(col, 0, b.GetWidth() - 1);
    row = std::clamp<int64_t>(row, 0, b.GetHeight() - 1);
    return b.GetRow(static_cast<int32_t>(row))[col];
}

bool NeedsResampling(const KVRasterFillStyle& style)
{
    return style.data && style.data->area[kRasterDataResampleOffset] != 0;
}

void Wrap(const KVRasterFillStyle& style, int64_t& bx, int64_t& by)
{
    const KVRenderBitmap& b = *style.bitmap;
    if (style.IsClippedBitmap()) {
        bx = std::clamp<int64_t>(bx, 0, int64_t(b.GetWidth()) * kOne - 1);
        by = std::clamp<int64_t>(by, 0, int64_t(b.GetHeight()) * kOne - 1);
    } else {
        bx = FloorMod(bx, int64_t(b.GetWidth()) * kOne);
        by = FloorMod(by, int64_t(b.GetHeight()) * kOne);
    }
}

KVSpanPixel Filtered(const KVRasterFillStyle& style, int64_t bx, int64_t by)
{
    const KVRenderBitmap& b = *style.bitmap;
    const float* m = style.data->real;
    const int64_t ia = static_cast<int64_t>(std::fabs(m[0])), id = static_cast<int64_t>(std::fabs(m[3]));
    const int64_t col = bx >> 16, row = by >> 16;
    if (ia < 2 && id < 2) {
        const std::array<uint32_t, 4>& w =
            GetRasterTables().bilinear[static_cast<size_t>(((bx >> 13) & 7) * 8 + ((by >> 13) & 7))];
        const KVSpanPixel* p[4] = {&PixelAt(b, col, row), &PixelAt(b, col + 1, row), &PixelAt(b, col, row + 1),
                                   &PixelAt(b, col + 1, row + 1)};
        KVSpanPixel out;
        for (int k = 0; k < 4; ++k) {
            uint32_t sum = 0;
            for (int i = 0; i < 4; ++i)
                sum = std::min<uint32_t>(sum + p[i]->lane[k] * w[static_cast<size_t>(i)], 0xFFFF);
            out.lane[k] = static_cast<uint16_t>(sum >> 3);
        }
        return out;
    }
    KVSpanPixel out;
    b.SampleBox(out, static_cast<int32_t>(row), static_cast<int32_t>(col),
                static_cast<int32_t>(std::clamp<int64_t>(ia, 1, 1 << 16)),
                static_cast<int32_t>(std::clamp<int64_t>(id, 1, 1 << 16)));
    return out;
}

KVSpanPixel Finish(const KVRasterFillStyle& style, KVSpanPixel p)
{
    if (style.flags & KVRasterFillStyle::kFlagChannelTables)
        return ApplyChannelTables(style.data->area, p);
    return p;
}

} // namespace

KVSpanPixel SampleBitmapPixel(const KVRasterFillStyle& style, int32_t x, int32_t y)
{
    if (IsEmpty(style.bitmap) || !style.data)
        return {};
    const float* m = style.data->real;
    int64_t bx = ToFixed(double(m[0]) * x + double(m[2]) * y + m[4]);
    int64_t by = ToFixed(double(m[1]) * x + double(m[3]) * y + m[5]);
    Wrap(style, bx, by);
    if (!NeedsResampling(style))
        return Finish(style, PixelAt(*style.bitmap, bx >> 16, by >> 16));
    return Finish(style, Filtered(style, bx, by));
}

void SampleBitmapSpan(const KVRasterFillStyle& style, int32_t x, int32_t y, int count, KVSpanPixel* out)
{
    if (IsEmpty(style.bitmap) || !style.data) {
        std::fill(out, out + count, KVSpanPixel{});
        return;
    }
    const KVRenderBitmap& b = *style.bitmap;
    const float* m = style.data->real;
    int64_t bx = ToFixed(double(m[0]) * x + double(m[2]) * y + m[4]);
    int64_t by = ToFixed(double(m[1]) * x + double(m[3]) * y + m[5]);
    const int64_t sx = ToFixed(m[0]), sy = ToFixed(m[1]);
    const int64_t w16 = int64_t(b.GetWidth()) * kOne, h16 = int64_t(b.GetHeight()) * kOne;
    if (style.IsClippedBitmap() && !NeedsResampling(style)) {
        for (int i = 0; i < count; ++i, bx += sx, by += sy) {
            int64_t cx = bx, cy = by;
            Wrap(style, cx, cy);
            out[i] = Finish(style, PixelAt(b, cx >> 16, cy >> 16));
        }
        return;
    }
    // Filtered pieces that do not cross the bitmap's edge: wrap or clamp before each piece.
    auto until = [](int64_t v, int64_t step, int64_t limit) -> int64_t {
        if (step > 0)
            return (limit - v + step - 1) / step;
        if (step < 0)
            return (v + 1 + (-step) - 1) / (-step);
        return INT64_MAX;
    };
    int done = 0;
    while (done < count) {
        Wrap(style, bx, by);
        int64_t n = std::min(until(bx, sx, w16), until(by, sy, h16));
        n = std::clamp<int64_t>(n, 1, count - done);
        const bool nearest = !NeedsResampling(style);
        for (int64_t i = 0; i < n; ++i, ++done, bx += sx, by += sy) {
            int64_t cx = bx, cy = by;
            if (style.IsClippedBitmap())
                Wrap(style, cx, cy);
            out[done] = Finish(style, nearest ? PixelAt(b, cx >> 16, cy >> 16) : Filtered(style, cx, cy));
        }
    }
}
