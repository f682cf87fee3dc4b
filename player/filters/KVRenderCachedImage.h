// The cached image of a display object with filters, cacheAsBitmap or a blend mode: the object
// rendered alone at device resolution into its own surface, filtered, and drawn as one picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/geometry/KVRect.h"
#include "swf/model/KVRenderColorTransform.h"
#include "swf/model/KVRenderMatrix.h"
#include "swf/tags/KVRenderSurfaceFilter.h"

class KVRasterizer;
class KVRenderBitmap;
struct KVRenderDrawPass;

class KVRenderCachedImage {
public:
    // Extra pixels kept around the filters' reach, and the growth step of the surface.
    static constexpr int32_t kMarginSlack = 4;
    static constexpr int32_t kGrowSlack = 16;

    KVRenderCachedImage();
    KVRenderCachedImage(const KVRenderCachedImage&) = delete;
    KVRenderCachedImage& operator=(const KVRenderCachedImage&) = delete;
    ~KVRenderCachedImage();

    void MarkStale() { m_stale = true; }
    bool IsStale() const { return m_stale; }

    // The reach of a filter list in 16.16 object pixels: each filter's own reach, summed (one
    // filter spreads what the one before it spread).
    static void FilterReach(const KVRenderFilterList& filters, int32_t& x, int32_t& y);
    // The margin in whole device pixels the filters need at that scale (16.16), slack included;
    // it only ever grows.
    void UpdateMargin(const KVRenderFilterList& filters, int32_t scaleX, int32_t scaleY);
    int32_t GetMarginX() const { return m_marginX; }
    int32_t GetMarginY() const { return m_marginY; }

    // The device sub-pixel rectangle the image covers for an object whose drawing covers
    // `deviceBounds` (sub-pixels), clipped to the view widened by the margin; unset when empty.
    KVRect ImageRect(const KVRect& deviceBounds, const KVRect& deviceView, int factor) const;

    // Renders the image when it is stale or the object's device matrix, colour or bounds changed:
    // `draw` draws the object into the pass it is given; the filters run on the result.
    void Update(const KVRenderDrawPass& outer, const KVRect& imageRect, const KVRenderMatrix& deviceWorld,
                const KVRenderColorTransform& color, const KVRenderFilterList& filters, int32_t scaleX,
                int32_t scaleY, const std::function<void(KVRenderDrawPass&)>& draw);
    // Draws the image into the pass, one device pixel per image pixel.
    bool Draw(const KVRenderDrawPass& pass, void* owner, uint8_t blendMode) const;

    // The rendered image (premultiplied lanes) and where its top-left pixel sits on the device.
    const KVRenderBitmap* GetSurface() const;
    int32_t GetLeft() const { return m_left; }
    int32_t GetTop() const { return m_top; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetCacheWidth() const { return m_cacheWidth; }
    int32_t GetCacheHeight() const { return m_cacheHeight; }

private:
    std::unique_ptr<KVRasterizer> m_rasterizer;
    // Surface capacity, and the margin, in device pixels.
    int32_t m_cacheWidth = 0;
    int32_t m_cacheHeight = 0;
    int32_t m_marginX = 0;
    int32_t m_marginY = 0;
    // The image on the device, in pixels.
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int m_factor = 4;
    // What the image was rendered for.
    KVRenderMatrix m_renderedMatrix;
    KVRenderColorTransform m_renderedColor;
    KVRect m_renderedRect;
    bool m_stale = true;
};
