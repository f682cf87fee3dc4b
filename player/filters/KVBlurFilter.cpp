// The running-sum box blur and the blur filter.
#include <algorithm>
#include <vector>

#include "player/filters/KVSurfaceFilterApply.h"
#include "player/surface/KVRenderBitmap.h"

namespace {

// Box width in pixels of a size in 16.16 pixels: 0 for 0, 1 for 1.0, 2 for 2.0, 3 for 2.5.
int64_t BoxWidth(int64_t size)
{
    const int64_t odd = (size % 2 == 0) ? size - 1 : size;
    return (odd >> 16) + 1;
}

// One line of `length` pixels, `step` apart, from `in` to `out`. The box for output i covers
// pixels i - k/2 .. i - k/2 + k - 1, each clamped to the line.
void BoxLine(const KVSpanPixel* in, KVSpanPixel* out, int64_t length, int64_t step, int64_t k)
{
    uint32_t sum[4] = {0, 0, 0, 0};
    const int64_t back = k / 2;
    auto at = [&](int64_t i) -> const KVSpanPixel& { return in[std::clamp<int64_t>(i, 0, length - 1) * step]; };
    for (int64_t j = 0; j < k; ++j)
        for (int lane = 0; lane < 4; ++lane)
            sum[lane] = std::min<uint32_t>(65535, sum[lane] + at(j - back).lane[lane]);
    for (int64_t i = 0;; ++i) {
        KVSpanPixel& target = out[i * step];
        for (int lane = 0; lane < 4; ++lane)
            target.lane[lane] = static_cast<uint16_t>(sum[lane] / k);
        if (i + 1 >= length)
            break;
        const KVSpanPixel& entering = at(i + 1 - back + k - 1);
        const KVSpanPixel& leaving = at(i - back);
        for (int lane = 0; lane < 4; ++lane) {
            const uint32_t added = std::min<uint32_t>(65535, sum[lane] + entering.lane[lane]);
            sum[lane] = added > leaving.lane[lane] ? added - leaving.lane[lane] : 0;
        }
    }
}

// One pass along rows (horizontal) or columns from source into destination (same size).
void BoxPass(const KVRenderBitmap& source, KVRenderBitmap& destination, int64_t size, bool horizontal)
{
    const int64_t width = source.GetWidth();
    const int64_t height = source.GetHeight();
    const int64_t k = BoxWidth(size);
    const KVSpanPixel* in = source.GetPixels();
    KVSpanPixel* out = destination.GetPixels();
    if (k <= 0) {
        std::copy(in, in + width * height, out);
        return;
    }
    if (horizontal) {
        for (int64_t y = 0; y < height; ++y)
            BoxLine(in + y * width, out + y * width, width, 1, k);
    } else {
        for (int64_t x = 0; x < width; ++x)
            BoxLine(in + x, out + x, height, width, k);
    }
}

} // namespace

void BlurPasses(KVRenderBitmap& surface, int passes, int64_t sizeX, int64_t sizeY)
{
    if ((sizeX == 0 && sizeY == 0) || passes <= 0 || surface.GetPixelCount() == 0)
        return;
    KVRenderBitmap temporary;
    temporary.SetSize(surface.GetWidth(), surface.GetHeight());
    temporary.SetFlags(surface.GetFlags());
    if (temporary.GetPixelCount() == 0)
        return;
    for (int pass = 0; pass < passes; ++pass) {
        BoxPass(surface, temporary, sizeX, true);
        BoxPass(temporary, surface, sizeY, false);
    }
}

void ApplyBlurFilter(const KVRenderSurfaceFilterBlur& filter, KVRenderBitmap& surface, int32_t scaleX,
                     int32_t scaleY)
{
    BlurPasses(surface, filter.m_flags >> 3, kvfilter::ScaledSize(filter.m_blurX, scaleX),
               kvfilter::ScaledSize(filter.m_blurY, scaleY));
}
