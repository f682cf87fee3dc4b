// KVRenderCachedImage: rendering an object into its own surface, filtering it and drawing the result.
#include "player/filters/KVRenderCachedImage.h"

#include <algorithm>

#include "player/display/KVRenderDrawPass.h"
#include "player/filters/KVSurfaceFilterApply.h"
#include "player/raster/KVBitmapRasterizer.h"
#include "player/raster/KVRasterizer.h"
#include "player/surface/KVRenderBitmap.h"

namespace {

// Largest side of a cached image and largest margin, in pixels: a surface stays bounded whatever
// the bounds or filter values claim.
constexpr int32_t kMaxImageSide = 4096;
constexpr int32_t kMaxMargin = 256;

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int64_t FloorDiv(int64_t value, int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Whole pixels covering a 16.16 reach scaled by a 16.16 factor.
int32_t ReachPixels(int32_t reach, int32_t scale)
{
    const int64_t scaled = (int64_t{reach} * std::max(scale, 0)) >> 16;
    return static_cast<int32_t>(std::min<int64_t>((scaled + 0xFFFF) >> 16, kMaxMargin));
}

} // namespace

KVRenderCachedImage::KVRenderCachedImage() = default;

KVRenderCachedImage::~KVRenderCachedImage() = default;

void KVRenderCachedImage::FilterReach(const KVRenderFilterList& filters, int32_t& x, int32_t& y)
{
    int64_t sumX = 0, sumY = 0;
    for (const auto& filter : filters) {
        int32_t fx = 0, fy = 0;
        if (filter)
            filter->GetExtent(fx, fy);
        sumX += std::max(fx, 0);
        sumY += std::max(fy, 0);
    }
    x = ClampToInt32(sumX);
    y = ClampToInt32(sumY);
}

void KVRenderCachedImage::UpdateMargin(const KVRenderFilterList& filters, int32_t scaleX, int32_t scaleY)
{
    if (filters.empty())
        return;
    int32_t reachX = 0, reachY = 0;
    FilterReach(filters, reachX, reachY);
    const int32_t x = ReachPixels(reachX, scaleX), y = ReachPixels(reachY, scaleY);
    if (x > m_marginX - kMarginSlack || m_marginX == 0)
        m_marginX = std::max(m_marginX, x + kMarginSlack);
    if (y > m_marginY - kMarginSlack || m_marginY == 0)
        m_marginY = std::max(m_marginY, y + kMarginSlack);
}

KVRect KVRenderCachedImage::ImageRect(const KVRect& deviceBounds, const KVRect& deviceView, int factor) const
{
    if (deviceBounds.left == kKVRectUnset || factor <= 0)
        return KVRect();
    const int64_t f = factor;
    // Whole pixels touched by the bounds, widened by the margin.
    int64_t left = FloorDiv(deviceBounds.left, f) - m_marginX;
    int64_t top = FloorDiv(deviceBounds.top, f) - m_marginY;
    int64_t right = FloorDiv(int64_t{deviceBounds.right} + f - 1, f) + 1 + m_marginX;
    int64_t bottom = FloorDiv(int64_t{deviceBounds.bottom} + f - 1, f) + 1 + m_marginY;
    // What lies beyond the view by more than the margin cannot reach it.
    left = std::max<int64_t>(left, FloorDiv(deviceView.left, f) - m_marginX);
    top = std::max<int64_t>(top, FloorDiv(deviceView.top, f) - m_marginY);
    right = std::min<int64_t>(right, FloorDiv(int64_t{deviceView.right} + f, f) + m_marginX);
    bottom = std::min<int64_t>(bottom, FloorDiv(int64_t{deviceView.bottom} + f, f) + m_marginY);
    if (right <= left || bottom <= top)
        return KVRect();
    right = std::min(right, left + kMaxImageSide);
    bottom = std::min(bottom, top + kMaxImageSide);
    // Even sizes, as the surfaces are allocated.
    right += (right - left) & 1;
    bottom += (bottom - top) & 1;
    return KVRect(ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom));
}

void KVRenderCachedImage::Update(const KVRenderDrawPass& outer, const KVRect& imageRect,
                                 const KVRenderMatrix& deviceWorld, const KVRenderColorTransform& color,
                                 const KVRenderFilterList& filters, int32_t scaleX, int32_t scaleY,
                                 const std::function<void(KVRenderDrawPass&)>& draw)
{
    if (imageRect.left == kKVRectUnset || !outer.target.rasterizer)
        return;
    const int factor = outer.target.factor > 0 ? outer.target.factor : 4;
    if (!m_stale && factor == m_factor && imageRect == m_renderedRect && deviceWorld == m_renderedMatrix &&
        KVRenderColorTransform::IsEqual(color, m_renderedColor))
        return;
    if (!m_rasterizer) {
        m_rasterizer = std::make_unique<KVRasterizer>();
        m_rasterizer->SetRenderTo64(true);
        m_rasterizer->SetSize(1, 1);
    }
    KVRasterizer& rasterizer = *m_rasterizer;
    if (rasterizer.GetFactor() != factor)
        rasterizer.SetSupersampling(factor);
    m_factor = rasterizer.GetFactor();
    m_left = imageRect.left;
    m_top = imageRect.top;
    m_width = imageRect.Width();
    m_height = imageRect.Height();
    if (m_width > m_cacheWidth || m_height > m_cacheHeight) {
        m_cacheWidth = std::max(m_cacheWidth, m_width + kGrowSlack);
        m_cacheHeight = std::max(m_cacheHeight, m_height + kGrowSlack);
    }
    // A full pass over a transparent background: nothing of an earlier image stays.
    if (rasterizer.GrowTo(m_cacheWidth, m_cacheHeight))
        rasterizer.GetSurface64().Erase();

    KVRenderDrawPass inner;
    inner.target = outer.target;
    inner.target.rasterizer = &rasterizer;
    inner.target.deviceMatrix = outer.target.deviceMatrix;
    inner.target.deviceMatrix.tx = ClampToInt32(int64_t{outer.target.deviceMatrix.tx} - int64_t{m_left} * m_factor);
    inner.target.deviceMatrix.ty = ClampToInt32(int64_t{outer.target.deviceMatrix.ty} - int64_t{m_top} * m_factor);
    draw(inner);
    rasterizer.Resolve();
    KVRenderBitmap& surface = rasterizer.GetSurface64();
    if (!filters.empty())
        ApplySurfaceFilters(filters, surface, scaleX, scaleY);
    // What the object leaves uncovered shows what lies below it.
    surface.SetFlags(static_cast<uint16_t>(surface.GetFlags() | KVRenderBitmap::kFlagTransparent));

    m_renderedRect = imageRect;
    m_renderedMatrix = deviceWorld;
    m_renderedColor = color;
    m_stale = false;
}

const KVRenderBitmap* KVRenderCachedImage::GetSurface() const
{
    return m_rasterizer ? &m_rasterizer->GetSurface64() : nullptr;
}

bool KVRenderCachedImage::Draw(const KVRenderDrawPass& pass, void* owner, uint8_t blendMode) const
{
    const KVRenderBitmap* surface = GetSurface();
    if (!surface || !pass.target.rasterizer || m_width <= 0 || m_height <= 0 || m_renderedRect.left == kKVRectUnset)
        return false;
    // Device sub-pixels serve as the coordinates, so image pixels land on device pixels exactly.
    KVShapeDrawTarget target = pass.target;
    target.deviceMatrix = KVRenderMatrix();
    const int32_t f = m_factor;
    const KVRect bounds(ClampToInt32(int64_t{m_left} * f), ClampToInt32(int64_t{m_top} * f),
                        ClampToInt32(int64_t{m_left + m_width} * f), ClampToInt32(int64_t{m_top + m_height} * f));
    const KVRenderMatrix pixelsToDevice(f << 16, 0, 0, f << 16, bounds.left, bounds.top);
    KVShapeDrawParams params;
    params.owner = owner;
    params.blendMode = blendMode <= 1 ? 0 : blendMode;
    params.clip = pass.clip;
    return KVBitmapRasterizer::DrawSurface(*surface, bounds, pixelsToDevice, KVRasterFillStyle::kKindBitmapClipHard,
                                           target, params);
}
