// Shape drawing: raster styles from fill and line styles, edges through the device matrix, mask
// records, and plain rectangles.
#include "player/raster/KVShapeRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "player/raster/KVRasterData.h"
#include "player/raster/KVRasterSampling.h"
#include "player/raster/KVRasterizer.h"
#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/shape/KVLineStyle.h"
#include "player/shape/KVMorphFillStyle.h"
#include "player/shape/KVRenderMorphDef.h"
#include "player/shape/KVRenderShapeDef.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderColorTransform.h"

const KVRenderBitmap* KVDecodedBitmapSurface(KVRenderBitmapDef* bitmap)
{
    return bitmap ? bitmap->GetBitmap() : nullptr;
}

namespace {

constexpr int64_t kWideLimit = int64_t(1) << 60;

int64_t ClampWide(__int128 v)
{
    return static_cast<int64_t>(std::clamp<__int128>(v, -kWideLimit, kWideLimit));
}

int32_t ClampInt32(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(std::llround(std::clamp(v, -4.0e18, 4.0e18)), int64_t(INT32_MIN),
                                           int64_t(INT32_MAX)));
}

// A real affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct RealMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static RealMatrix Of(const KVRenderMatrix& m)
    {
        return {m.a / 65536.0, m.b / 65536.0, m.c / 65536.0, m.d / 65536.0, double(m.tx), double(m.ty)};
    }
    // this first, then o.
    RealMatrix Then(const RealMatrix& o) const
    {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    bool Invert()
    {
        const double det = a * d - b * c;
        if (std::fabs(det) < 1e-12 || !std::isfinite(det))
            return false;
        const RealMatrix m = *this;
        a = m.d / det;
        b = -m.b / det;
        c = -m.c / det;
        d = m.a / det;
        tx = -(m.tx * a + m.ty * c);
        ty = -(m.tx * b + m.ty * d);
        return true;
    }
};

// Device pixels of a draw (twips in): the device matrix scaled by 1/factor (a..d are 16.16, the
// translation whole sub-pixels).
RealMatrix DevicePixels(const KVWideMatrix& device, int factor)
{
    const double f = 65536.0 * factor;
    return {device.a / f, device.b / f, device.c / f, device.d / f, double(device.tx) / factor,
            double(device.ty) / factor};
}

// The record's two inverse mappings; `unit` is the scale of the fixed form (256 for gradients'
// 24.8, 65536 for bitmaps' 16.16).
void StoreInverse(KVRasterData& data, const RealMatrix& forward, double unit)
{
    RealMatrix inverse = forward;
    if (!inverse.Invert())
        inverse = RealMatrix{0, 0, 0, 0, 0, 0};
    const double fields[6] = {inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty};
    for (int i = 0; i < 6; ++i) {
        data.fixed[i] = ClampInt32(fields[i] * (i < 4 ? 65536.0 : unit));
        data.real[i] = static_cast<float>(std::clamp(fields[i], -1e30, 1e30));
    }
}

// The style as drawn now: a morph style's current value.
const KVFillStyle* CurrentStyle(const KVFillStyle* style)
{
    if (!style)
        return nullptr;
    if (style->IsMorphSolid())
        return &static_cast<const KVMorphFillStyleColor*>(style)->m_current;
    if (style->IsMorphGradient())
        return &static_cast<const KVMorphFillStyleGradient*>(style)->m_current;
    if (style->IsMorphBitmap())
        return &static_cast<const KVMorphFillStyleBitmap*>(style)->m_current;
    return style;
}

void InitRecord(KVRasterFillStyle& r, const KVShapeDrawParams& params, int32_t key)
{
    r.Reset();
    r.owner = params.ownerOverride ? params.ownerOverride->owner : params.owner;
    r.key = key;
    r.clip = params.clip;
    r.blendMode = params.blendMode;
}

bool BlendShowsBelow(uint8_t blend)
{
    return blend == 10 || blend == 11 || blend == 12;
}

// Solid colour through an optional colour transform; returns whether it shows what lies below.
bool PrepareSolid(KVRasterFillStyle& r, uint32_t color, const KVRenderColorTransform* cxform, int hideFrom)
{
    if (cxform) {
        uint32_t out = color;
        const bool translucent = cxform->ApplyToPixels(&color, &out, 1);
        KVShapeRasterizer::SetSolidColor(r, out);
        return translucent;
    }
    return KVShapeRasterizer::SetSolidColor(r, color) < hideFrom;
}

} // namespace

KVWideMatrix KVWideMatrix::Concat(const KVRenderMatrix& m, const KVRenderMatrix& o)
{
    auto mul = [](int64_t x, int64_t y) { return (x * y) >> 16; };
    KVWideMatrix w;
    w.a = mul(m.a, o.a) + mul(m.b, o.c);
    w.b = mul(m.a, o.b) + mul(m.b, o.d);
    w.c = mul(m.c, o.a) + mul(m.d, o.c);
    w.d = mul(m.c, o.b) + mul(m.d, o.d);
    w.tx = mul(m.tx, o.a) + mul(m.ty, o.c) + o.tx;
    w.ty = mul(m.tx, o.b) + mul(m.ty, o.d) + o.ty;
    return w;
}

void KVWideMatrix::Transform(int64_t x, int64_t y, int64_t& outX, int64_t& outY) const
{
    outX = ClampWide(static_cast<__int128>(a) * x + static_cast<__int128>(c) * y + (static_cast<__int128>(tx) << 16));
    outY = ClampWide(static_cast<__int128>(b) * x + static_cast<__int128>(d) * y + (static_cast<__int128>(ty) << 16));
}

uint8_t KVShapeRasterizer::SetSolidColor(KVRasterFillStyle& r, uint32_t color)
{
    const uint32_t alpha = ColorAlpha(color);
    auto lane = [alpha](uint32_t c) { return static_cast<uint16_t>(alpha < 255 ? (c * alpha) >> 8 : c); };
    r.SetColor(lane(ColorBlue(color)), lane(ColorGreen(color)), lane(ColorRed(color)), static_cast<uint16_t>(alpha));
    r.kind = KVRasterFillStyle::kKindSolid;
    return static_cast<uint8_t>(alpha);
}

KVRasterFillStyle* KVShapeRasterizer::CreateRasterStyles(const KVRenderShapeDef& shape, KVRasterizer& rasterizer,
                                                         void* owner, int* count)
{
    const int n = static_cast<int>(std::min<uint32_t>(shape.GetCurrentGroup(), 1u << 16));
    if (count)
        *count = n;
    if (n == 0)
        return nullptr;
    KVRasterFillStyle* records = rasterizer.AllocateRasterStyles(n);
    for (int i = 0; i < n; ++i) {
        records[i].Reset();
        records[i].owner = owner;
        records[i].key = -1;
        records[i].kind = KVRasterFillStyle::kKindMask;
        records[i].next = i + 1 < n ? &records[i + 1] : nullptr;
    }
    return records;
}

void KVShapeRasterizer::UnlinkRasterStyles(KVRasterFillStyle* records, int count)
{
    if (records && count > 0)
        records[count - 1].next = nullptr;
}

KVRasterFillStyle* KVShapeRasterizer::CreateFillRasterStyles(const KVRenderShapeDef& shape,
                                                             const KVShapeDrawTarget& target,
                                                             const KVShapeDrawParams& params,
                                                             const KVWideMatrix& device, uint32_t layer)
{
    const KVFillStyleArray& styles = shape.GetFillStyles();
    const int n = styles.GetSize();
    KVRasterizer& rasterizer = *target.rasterizer;
    KVRasterFillStyle* records = rasterizer.AllocateRasterStyles(n);
    const KVRenderColorTransform* cxform = params.ownerOverride ? nullptr : params.colorTransform;
    const RealMatrix pixels = DevicePixels(device, target.factor);
    for (int i = 0; i < n; ++i) {
        KVRasterFillStyle& r = records[i];
        const KVFillStyle* style = CurrentStyle(styles.GetAt(i));
        InitRecord(r, params, static_cast<int32_t>((layer << 16) + (styles.GetAt(i)->m_group & 0xFFFF)));
        bool showsBelow = false;
        if (params.ownerOverride) {
            r.kind = KVRasterFillStyle::kKindSolid;
        } else if (style->IsGradient()) {
            const auto& g = static_cast<const KVFillStyleGradient&>(*style);
            KVRasterData* data = rasterizer.AddFillRecord();
            StoreInverse(*data, RealMatrix::Of(g.m_matrix).Then(pixels), 256.0);
            if (cxform) {
                auto* ramp = reinterpret_cast<KVRampEntry*>(data->area);
                KVColorRamp transformed;
                showsBelow = g.BuildTransformedRamp(*cxform, transformed);
                std::copy(transformed.begin(), transformed.end(), ramp);
                r.ramp = ramp;
            } else {
                showsBelow = g.IsTransparent();
                r.ramp = g.m_ramp.data();
            }
            r.data = data;
            r.flags |= KVRasterFillStyle::kFlagPerPixel;
            r.kind = g.m_type;
            r.focalPoint = static_cast<int16_t>(g.m_focalPoint);
            r.spread = g.m_spreadMode <= 2 ? g.m_spreadMode : 0;
        } else if (style->IsBitmap()) {
            const auto& bf = static_cast<const KVFillStyleBitmap&>(*style);
            const KVRenderBitmap* surface =
                bf.m_bitmap && target.bitmapSurface ? target.bitmapSurface(bf.m_bitmap) : nullptr;
            showsBelow = PrepareBitmapRecord(r, target, surface, bf.m_kind, bf.m_matrix, device, cxform);
        } else {
            showsBelow = PrepareSolid(r, style->GetColor(), cxform, 255);
        }
        r.SetFlag4(showsBelow || BlendShowsBelow(r.blendMode));
    }
    return records;
}

bool KVShapeRasterizer::PrepareBitmapRecord(KVRasterFillStyle& r, const KVShapeDrawTarget& target,
                                            const KVRenderBitmap* surface, uint16_t kind,
                                            const KVRenderMatrix& bitmapMatrix, const KVWideMatrix& device,
                                            const KVRenderColorTransform* cxform)
{
    KVRasterizer& rasterizer = *target.rasterizer;
    r.bitmap = surface;
    r.kind = kind;
    bool showsBelow = surface && surface->HasTransparency();
    KVRasterData* data = rasterizer.AddFillRecord();
    StoreInverse(*data, RealMatrix::Of(bitmapMatrix).Then(DevicePixels(device, target.factor)), 65536.0);
    if (cxform) {
        showsBelow = BuildChannelTables(*cxform, surface && surface->HasTransparency(), data->area);
        r.flags |= KVRasterFillStyle::kFlagChannelTables;
    }
    // Drawn 1:1 at factor 4 the pixels are taken as they are; otherwise they are filtered.
    auto unit = [](int32_t v) { return ((std::abs(int64_t(v)) + 15) & ~int64_t(31)) == 0x10000; };
    const bool oneToOne = target.factor == 4 && unit(data->fixed[0]) && unit(data->fixed[3]) &&
                          data->fixed[1] == 0 && data->fixed[2] == 0;
    data->area[kRasterDataResampleOffset] = oneToOne ? 0 : 1;
    r.data = data;
    r.flags |= KVRasterFillStyle::kFlagPerPixel;
    return showsBelow;
}

KVRasterFillStyle* KVShapeRasterizer::CreateLineRasterStyles(const KVRenderShapeDef& shape,
                                                             const KVShapeDrawTarget& target,
                                                             const KVShapeDrawParams& params,
                                                             const KVWideMatrix& device, uint32_t layer)
{
    const KVLineStyleArray& styles = shape.GetLineStyles();
    const int n = styles.GetSize();
    KVRasterFillStyle* records = target.rasterizer->AllocateRasterStyles(n);
    for (int i = 0; i < n; ++i) {
        const KVFillStyle* style = styles.GetAt(i);
        KVRasterFillStyle& r = records[i];
        // Width through the device matrix: the vector (w, w), its length × 46341 >> 16.
        const double w = style->GetWidth();
        const double vx = (static_cast<double>(device.a) + static_cast<double>(device.c)) * w / 65536.0;
        const double vy = (static_cast<double>(device.b) + static_cast<double>(device.d)) * w / 65536.0;
        int32_t width = ClampInt32(std::floor(std::hypot(vx, vy) * 46341.0 / 65536.0));
        if (w > 0 && width < 1)
            width = 1;
        if (params.ownerOverride) {
            InitRecord(r, params, static_cast<int32_t>((layer << 16) + 1));
            SetSolidColor(r, 0x000000FF);
        } else {
            InitRecord(r, params, static_cast<int32_t>((layer << 16) + (style->m_group & 0xFFFF)));
            uint32_t color = style->GetColor();
            // A line style filled with a fill style draws in that fill's colour (the first stop
            // of a gradient); a bitmap-filled line draws black.
            if (const auto* line2 = dynamic_cast<const KVLineStyle2*>(style); line2 && line2->m_fill)
                color = line2->m_fill->IsBitmap() ? 0x000000FF : line2->m_fill->GetColor();
            const bool showsBelow = PrepareSolid(r, color, params.colorTransform, 255);
            r.SetFlag4(showsBelow || BlendShowsBelow(r.blendMode));
        }
        r.strokeWidth = width;
    }
    return records;
}

bool KVShapeRasterizer::RasterizeEdges(const KVRenderShapeDef& shape, KVRasterizer& rasterizer,
                                       const KVWideMatrix& device, KVRasterFillStyle* fills, int fillCount,
                                       KVRasterFillStyle* lines, int lineCount, bool nonZero, bool singleStyle,
                                       bool maskMode, int32_t ratio)
{
    const auto* morph = dynamic_cast<const KVRenderMorphDef*>(&shape);
    const KVPointArray& points = shape.GetPoints();
    std::vector<int64_t> start(static_cast<size_t>(points.GetCount()) * 2);
    for (int i = 0; i < points.GetCount(); ++i)
        device.Transform(points[i].x, points[i].y, start[size_t(i) * 2], start[size_t(i) * 2 + 1]);
    std::vector<int64_t> end;
    if (morph) {
        const KVPointArray& endPoints = morph->GetEndPoints();
        if (points.GetCount() == 0 || endPoints.GetCount() == 0 || morph->GetEndEdges().GetCount() == 0)
            return true;
        end.resize(static_cast<size_t>(endPoints.GetCount()) * 2);
        for (int i = 0; i < endPoints.GetCount(); ++i)
            device.Transform(endPoints[i].x, endPoints[i].y, end[size_t(i) * 2], end[size_t(i) * 2 + 1]);
    }
    auto point = [](const std::vector<int64_t>& p, uint32_t index, int64_t& x, int64_t& y) {
        if (size_t(index) * 2 + 1 >= p.size())
            return false;
        x = p[size_t(index) * 2];
        y = p[size_t(index) * 2 + 1];
        return true;
    };
    auto fillRecord = [&](int32_t style, uint32_t group) -> KVRasterFillStyle* {
        if (style < 0 || !fills || fillCount <= 0)
            return nullptr;
        if (maskMode)
            return &fills[std::min<int64_t>(group, fillCount - 1)];
        if (singleStyle)
            return &fills[0];
        return style < fillCount ? &fills[style] : nullptr;
    };
    auto lerp = [ratio](int64_t a, int64_t b) {
        return a + static_cast<int64_t>((static_cast<__int128>(b - a) * ratio) >> 16);
    };

    auto addEdge = [&](const KVRenderEdge& edge, const KVRenderEdge* endEdge) {
        KVRasterEdgeWide e;
        e.fillA = fillRecord(edge.m_fill1, edge.m_group);
        e.fillB = fillRecord(edge.m_fill0, edge.m_group);
        KVRasterFillStyle* line = !maskMode && lines && edge.m_line >= 0 && edge.m_line < lineCount
                                      ? &lines[edge.m_line]
                                      : nullptr;
        if (!point(start, edge.m_start, e.x0, e.y0) || !point(start, edge.m_end, e.x1, e.y1))
            return;
        bool curved = edge.IsCurved() && point(start, edge.m_control, e.cx, e.cy);
        if (endEdge) {
            int64_t ex0, ey0, ex1, ey1, ecx = 0, ecy = 0;
            if (!point(end, endEdge->m_start, ex0, ey0) || !point(end, endEdge->m_end, ex1, ey1))
                return;
            const bool endCurved = endEdge->IsCurved() && point(end, endEdge->m_control, ecx, ecy);
            // A straight edge paired with a curve contributes the midpoint as its control.
            if (!curved) {
                e.cx = (e.x0 + e.x1) >> 1;
                e.cy = (e.y0 + e.y1) >> 1;
            }
            if (!endCurved) {
                ecx = (ex0 + ex1) >> 1;
                ecy = (ey0 + ey1) >> 1;
            }
            if (ratio >= 65535) {
                e.x0 = ex0, e.y0 = ey0, e.x1 = ex1, e.y1 = ey1, e.cx = ecx, e.cy = ecy;
            } else if (ratio > 0) {
                e.x0 = lerp(e.x0, ex0), e.y0 = lerp(e.y0, ey0), e.x1 = lerp(e.x1, ex1), e.y1 = lerp(e.y1, ey1);
                e.cx = lerp(e.cx, ecx), e.cy = lerp(e.cy, ecy);
            }
            curved = curved || endCurved;
        }
        if (curved)
            e.flags |= KVRasterEdge::kFlagCurved;
        if (nonZero || shape.IsNonZero())
            e.flags |= KVRasterEdge::kFlagNonZero;
        rasterizer.AddEdgeWide(e, line);
    };

    if (morph) {
        auto startIt = shape.GetEdges().begin();
        auto endIt = morph->GetEndEdges().begin();
        for (; startIt != shape.GetEdges().end() && endIt != morph->GetEndEdges().end(); ++startIt, ++endIt)
            addEdge(*startIt, &*endIt);
    } else {
        for (const KVRenderEdge& edge : shape.GetEdges())
            addEdge(edge, nullptr);
    }
    return true;
}

bool KVShapeRasterizer::Draw(KVRenderShapeDef& shape, const KVShapeDrawTarget& target,
                             const KVShapeDrawParams& params)
{
    if (!target.rasterizer)
        return false;
    shape.ParseTagData();
    if (shape.GetPoints().GetCount() == 0)
        return false;
    KVRasterizer& rasterizer = *target.rasterizer;
    auto* morph = dynamic_cast<KVRenderMorphDef*>(&shape);
    if (morph)
        morph->InterpolateStyles(std::clamp(params.ratio, 0, 65535));
    const KVWideMatrix device = KVWideMatrix::Concat(params.matrix, target.deviceMatrix);
    const uint32_t layer = rasterizer.NextLayer();

    if (params.maskMode) {
        int count = 0;
        KVRasterFillStyle* records = params.maskRecords;
        if (records) {
            count = 1;
            for (KVRasterFillStyle* r = records; r->next && count < (1 << 16); r = r->next)
                ++count;
        }
        // The mask records go behind the clip record's own next links (once).
        if (params.clip && records) {
            KVRasterFillStyle* tail = params.clip;
            int guard = 0;
            while (tail->next && tail->next != records && guard++ < (1 << 16))
                tail = tail->next;
            tail->next = records;
        }
        return RasterizeEdges(shape, rasterizer, device, records, count, nullptr, 0, false, false, true,
                              params.ratio);
    }
    KVRasterFillStyle* lines = CreateLineRasterStyles(shape, target, params, device, layer);
    KVRasterFillStyle* fills = CreateFillRasterStyles(shape, target, params, device, layer);
    return RasterizeEdges(shape, rasterizer, device, fills, shape.GetFillStyles().GetSize(), lines,
                          shape.GetLineStyles().GetSize(), false, false, false, params.ratio);
}

bool KVShapeRasterizer::RasterizeWithStyles(const KVShapeDrawTarget& target, void* owner,
                                            const KVRenderMatrix& matrix,
                                            const KVRenderColorTransform* colorTransform, const KVRect& rect,
                                            int32_t lineWidth, uint32_t lineColor, bool fill, uint32_t fillColor,
                                            KVRasterFillStyle* clip)
{
    if (!target.rasterizer)
        return false;
    KVRasterizer& rasterizer = *target.rasterizer;
    const uint32_t layer = rasterizer.NextLayer();
    KVShapeDrawParams params;
    params.owner = owner;
    params.clip = clip;
    KVRasterFillStyle* fillRecord = nullptr;
    KVRasterFillStyle* lineRecord = nullptr;
    if (fill) {
        fillRecord = rasterizer.AllocateRasterStyles(1);
        InitRecord(*fillRecord, params, static_cast<int32_t>(layer << 16));
        // Without a transform the background hides what lies below from alpha 250 on.
        fillRecord->SetFlag4(PrepareSolid(*fillRecord, fillColor, colorTransform, 250));
    }
    const KVWideMatrix device = KVWideMatrix::Concat(matrix, target.deviceMatrix);
    if (lineWidth > 0) {
        lineRecord = rasterizer.AllocateRasterStyles(1);
        InitRecord(*lineRecord, params, static_cast<int32_t>((layer << 16) | 1));
        lineRecord->SetFlag4(PrepareSolid(*lineRecord, lineColor, colorTransform, 250));
        const double w = lineWidth;
        const double vx = (static_cast<double>(device.a) + static_cast<double>(device.c)) * w / 65536.0;
        const double vy = (static_cast<double>(device.b) + static_cast<double>(device.d)) * w / 65536.0;
        lineRecord->strokeWidth = std::max(1, ClampInt32(std::floor(std::hypot(vx, vy) * 46341.0 / 65536.0)));
    }
    return RasterizeOutline(rect, target, matrix, fillRecord, lineRecord, false);
}

bool KVShapeRasterizer::RasterizeOutline(const KVRect& rect, const KVShapeDrawTarget& target,
                                         const KVRenderMatrix& matrix, KVRasterFillStyle* fillRecord,
                                         KVRasterFillStyle* lineRecord, bool nonZero)
{
    if (!target.rasterizer)
        return false;
    KVRect r = rect;
    r.NormalizeRect();
    const KVWideMatrix device = KVWideMatrix::Concat(matrix, target.deviceMatrix);
    int64_t x[4], y[4];
    device.Transform(r.left, r.top, x[0], y[0]);
    device.Transform(r.right, r.top, x[1], y[1]);
    device.Transform(r.right, r.bottom, x[2], y[2]);
    device.Transform(r.left, r.bottom, x[3], y[3]);
    for (int i = 0; i < 4; ++i) {
        KVRasterEdgeWide e;
        e.fillA = fillRecord;
        e.x0 = x[i];
        e.y0 = y[i];
        e.x1 = x[(i + 1) % 4];
        e.y1 = y[(i + 1) % 4];
        e.cx = e.x0;
        e.cy = e.y0;
        if (nonZero)
            e.flags |= KVRasterEdge::kFlagNonZero;
        target.rasterizer->AddEdgeWide(e, lineRecord);
    }
    return true;
}
