// Small helpers that build raster passes for the rasterizer tests: solid styles, rectangles and
// paths in pixels, and pixel read-back from the output.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"
#include "player/raster/KVRasterizer.h"

namespace kvtest {

// 16.16 sub-pixels of a pixel coordinate (factor 4).
inline int32_t Px(double pixels)
{
    return static_cast<int32_t>(pixels * 4 * 65536);
}

struct RasterPixel {
    uint8_t b = 0, g = 0, r = 0, a = 0;
    friend bool operator==(const RasterPixel&, const RasterPixel&) = default;
};

// A solid style of a new layer (premultiplied as the shape drawing does).
inline KVRasterFillStyle* SolidStyle(KVRasterizer& raster, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                                     void* owner = nullptr, uint8_t blend = 0)
{
    KVRasterFillStyle* s = raster.AllocateRasterStyles(1);
    s->Reset();
    s->key = static_cast<int32_t>(raster.NextLayer() << 16);
    s->kind = KVRasterFillStyle::kKindSolid;
    s->owner = owner;
    s->blendMode = blend;
    auto pm = [a](uint8_t c) { return static_cast<uint16_t>(a < 255 ? (c * a) >> 8 : c); };
    s->SetColor(pm(b), pm(g), pm(r), a);
    s->SetFlag4(a < 255 || blend == 10 || blend == 11 || blend == 12);
    return s;
}

inline KVRasterEdge Line(KVRasterFillStyle* fillA, KVRasterFillStyle* fillB, double x0, double y0, double x1,
                         double y1)
{
    KVRasterEdge e;
    e.fillA = fillA;
    e.fillB = fillB;
    e.x0 = Px(x0);
    e.y0 = Px(y0);
    e.x1 = Px(x1);
    e.y1 = Px(y1);
    return e;
}

inline KVRasterEdge Curve(KVRasterFillStyle* fillA, KVRasterFillStyle* fillB, double x0, double y0, double cx,
                          double cy, double x1, double y1)
{
    KVRasterEdge e = Line(fillA, fillB, x0, y0, x1, y1);
    e.cx = Px(cx);
    e.cy = Px(cy);
    e.flags = KVRasterEdge::kFlagCurved;
    return e;
}

// A closed polygon filled with one style (even-odd), optionally stroked.
inline void AddPolygon(KVRasterizer& raster, KVRasterFillStyle* fill, const std::vector<double>& xy,
                       KVRasterFillStyle* line = nullptr)
{
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        raster.AddEdge(Line(fill, nullptr, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]), line, false);
    }
}

inline void AddRect(KVRasterizer& raster, KVRasterFillStyle* fill, double x0, double y0, double x1, double y1,
                    KVRasterFillStyle* line = nullptr)
{
    AddPolygon(raster, fill, {x0, y0, x1, y0, x1, y1, x0, y1}, line);
}

inline RasterPixel PixelOf(KVRasterizer& raster, int x, int y)
{
    const uint8_t* row = raster.GetOutput().GetScanLine(y);
    return RasterPixel{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
}

// A full pass over a width × height surface (the background included).
inline void StartPass(KVRasterizer& raster, int width, int height)
{
    raster.SetSize(width, height);
    raster.GrowTo(width, height);
}

} // namespace kvtest
