// Solid and gradient sampling, the process-wide tables and the colour-transform channel tables.
#include "player/raster/KVRasterSampling.h"

#include <algorithm>
#include <cmath>

#include "player/raster/KVRasterData.h"
#include "player/raster/KVRasterFillStyle.h"
#include "player/shape/KVFillStyleGradient.h"
#include "swf/model/KVRenderColorTransform.h"

namespace {

KVRasterTables MakeTables()
{
    KVRasterTables t;
    for (uint32_t i = 0; i < 65536; ++i) {
        uint32_t r = static_cast<uint32_t>(std::sqrt(static_cast<double>(i)));
        while (r * r > i)
            --r;
        while ((r + 1) * (r + 1) <= i)
            ++r;
        t.squareRoot[i] = static_cast<uint8_t>(std::min<uint32_t>(r, 255));
    }
    for (uint32_t i = 0; i < 8; ++i) {
        for (uint32_t j = 0; j < 8; ++j) {
            const uint32_t raw[4] = {(8 - i) * (8 - j), i * (8 - j), (8 - i) * j, i * j};
            std::array<uint32_t, 4> w{};
            uint32_t sum = 0;
            int largest = 0;
            for (int k = 0; k < 4; ++k) {
                w[static_cast<size_t>(k)] = (raw[k] + 4) / 8;
                sum += w[static_cast<size_t>(k)];
                if (raw[k] > raw[largest])
                    largest = k;
            }
            w[static_cast<size_t>(largest)] += 8 - sum;
            t.bilinear[i * 8 + j] = w;
        }
    }
    return t;
}

KVSpanPixel RampAt(const KVRasterFillStyle& style, int index)
{
    if (!style.ramp)
        return {};
    const KVRampEntry& e = style.ramp[index];
    return MakeSpanPixel(e.b, e.g, e.r, e.a);
}

// Gradient coordinates (24.8) of device pixel (x, y): each product shifted before the sum.
void GradientPoint(const KVRasterData& d, int32_t x, int32_t y, int64_t& u, int64_t& v)
{
    const int64_t X = int64_t(x) << 8, Y = int64_t(y) << 8;
    u = ((d.fixed[0] * X) >> 16) + ((d.fixed[2] * Y) >> 16) + d.fixed[4];
    v = ((d.fixed[1] * X) >> 16) + ((d.fixed[3] * Y) >> 16) + d.fixed[5];
}

int LinearIndex(int64_t u)
{
    return static_cast<int>(std::clamp<int64_t>((u >> 15) + 128, 0, 255));
}

int RadialIndex(const KVRasterTables& t, int64_t u, int64_t v)
{
    const int64_t a = u >> 14, b = v >> 14;
    // Squares of far points are bounded before they are summed.
    const int64_t aa = std::min<int64_t>(a * a, 65535), bb = std::min<int64_t>(b * b, 65535);
    return t.squareRoot[static_cast<size_t>(std::min<int64_t>(aa + bb, 65535))];
}

// A position along the ramp (256 = one ramp length) as an entry, by the spread mode.
int SpreadIndex(int64_t t, uint8_t spread)
{
    if (spread == 2)
        return static_cast<int>(((t % 256) + 256) % 256);
    if (spread == 1) {
        const int64_t r = ((t % 512) + 512) % 512;
        return static_cast<int>(r < 256 ? r : 511 - r);
    }
    return static_cast<int>(std::clamp<int64_t>(t, 0, 255));
}

// Whether a gradient needs the general path (focal point or a spread other than pad).
bool NeedsGeneralGradient(const KVRasterFillStyle& style)
{
    return style.spread != 0 || (style.kind == KVRasterFillStyle::kKindFocal && style.focalPoint != 0);
}

// The ramp entry of gradient point (u, v) for any kind and spread. Radii are 256 units (u >> 14);
// a focal gradient measures each point along the ray from the focal point to the circle.
int GeneralGradientIndex(const KVRasterFillStyle& style, int64_t u, int64_t v)
{
    if (!style.IsRadial())
        return SpreadIndex((u >> 15) + 128, style.spread);
    const double a = static_cast<double>(u >> 14), b = static_cast<double>(v >> 14);
    if (style.kind != KVRasterFillStyle::kKindFocal || style.focalPoint == 0)
        return SpreadIndex(static_cast<int64_t>(std::min(std::sqrt(a * a + b * b), 1.0e12)), style.spread);
    // The focal point stays strictly inside the circle.
    const double f = std::clamp(static_cast<double>(style.focalPoint), -255.0, 255.0);
    const double dx = a - f, dy = b;
    const double dd = dx * dx + dy * dy;
    if (dd <= 0)
        return SpreadIndex(0, style.spread);
    const double fd = f * dx;
    const double root = std::sqrt(std::max(fd * fd - dd * (f * f - 65536.0), 0.0));
    const double denominator = root - fd;
    if (denominator <= 0)
        return SpreadIndex(255, style.spread);
    // The point's share of the way from the focal point to the circle, in ramp entries.
    const double t = dd / denominator * 256.0;
    return SpreadIndex(static_cast<int64_t>(std::min(t, 1.0e12)), style.spread);
}

} // namespace

const KVRasterTables& GetRasterTables()
{
    static const KVRasterTables tables = MakeTables();
    return tables;
}

void BuildRasterTables()
{
    GetRasterTables();
}

void BuildChannelTable(int32_t multiplier, int32_t adder, uint8_t* table)
{
    for (int32_t i = 0; i < 256; ++i) {
        const int64_t value = ((int64_t(adder) << 8) + int64_t(i) * multiplier) >> 8;
        table[i] = static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
}

bool BuildChannelTables(const KVRenderColorTransform& transform, bool forceAlpha, uint8_t* area)
{
    BuildChannelTable(transform.redMul, transform.redAdd, area);
    BuildChannelTable(transform.greenMul, transform.greenAdd, area + 256);
    BuildChannelTable(transform.blueMul, transform.blueAdd, area + 512);
    BuildChannelTable(transform.alphaMul, transform.alphaAdd, area + 768);
    area[768] = 0;
    const bool alphaCanChange = forceAlpha || transform.alphaMul < 250 || transform.alphaAdd < 0;
    area[1024] = alphaCanChange ? 1 : 0;
    return alphaCanChange;
}

KVSpanPixel ApplyChannelTables(const uint8_t* area, KVSpanPixel p)
{
    const uint8_t* red = area;
    const uint8_t* green = area + 256;
    const uint8_t* blue = area + 512;
    const uint8_t* alpha = area + 768;
    auto byte = [](uint16_t lane) { return static_cast<size_t>(std::min<uint16_t>(lane, 255)); };
    if (!area[1024])
        return MakeSpanPixel(blue[byte(p.B())], green[byte(p.G())], red[byte(p.R())], alpha[byte(p.A())]);
    const uint32_t a = byte(p.A());
    const uint32_t a2 = alpha[a];
    if (a2 == 0 || a == 0)
        return {};
    // Unpremultiply, transform, premultiply again.
    const uint32_t k = 65280 / a;
    auto lane = [&](const uint8_t* table, uint16_t c) {
        return static_cast<int>(((a2 + 1) * table[std::min<uint32_t>((c * k) >> 8, 255)]) >> 8);
    };
    return MakeSpanPixel(lane(blue, p.B()), lane(green, p.G()), lane(red, p.R()), static_cast<int>(a2));
}

KVSpanPixel SampleRasterStyle(const KVRasterFillStyle& style, int32_t x, int32_t y)
{
    if (style.IsBitmap())
        return SampleBitmapPixel(style, x, y);
    if (style.IsGradient()) {
        if (!style.data)
            return {};
        int64_t u, v;
        GradientPoint(*style.data, x, y, u, v);
        if (NeedsGeneralGradient(style))
            return RampAt(style, GeneralGradientIndex(style, u, v));
        if (style.IsRadial())
            return RampAt(style, RadialIndex(GetRasterTables(), u, v));
        return RampAt(style, LinearIndex(u));
    }
    return MakeSpanPixel(style.color[0], style.color[1], style.color[2], style.color[3]);
}

void SampleRasterSpan(const KVRasterFillStyle& style, int32_t x, int32_t y, int count, KVSpanPixel* out)
{
    if (count <= 0)
        return;
    if (style.IsBitmap()) {
        SampleBitmapSpan(style, x, y, count, out);
        return;
    }
    if (style.IsGradient() && style.data && style.ramp) {
        int64_t u, v;
        GradientPoint(*style.data, x, y, u, v);
        const int64_t du = style.data->fixed[0] >> 8, dv = style.data->fixed[1] >> 8;
        if (NeedsGeneralGradient(style)) {
            for (int i = 0; i < count; ++i, u += du, v += dv)
                out[i] = RampAt(style, GeneralGradientIndex(style, u, v));
        } else if (style.IsRadial()) {
            const KVRasterTables& t = GetRasterTables();
            for (int i = 0; i < count; ++i, u += du, v += dv)
                out[i] = RampAt(style, RadialIndex(t, u, v));
        } else {
            for (int i = 0; i < count; ++i, u += du)
                out[i] = RampAt(style, LinearIndex(u));
        }
        return;
    }
    const KVSpanPixel c = style.IsGradient() ? KVSpanPixel{}
                                             : MakeSpanPixel(style.color[0], style.color[1], style.color[2],
                                                             style.color[3]);
    std::fill(out, out + count, c);
}
