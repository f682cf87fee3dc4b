// KVPdfPageLayout: page and picture sizes from the stage's aspect.
#include "document/export/KVPdfPageLayout.h"

#include <algorithm>

#include "presentation/model/KVPresentationAspect.h"

KVPdfPageLayout KVPdfPageLayout::ForAspect(const KVPresentationAspect& aspect)
{
    KVPdfPageLayout layout;
    const KVPoint stage = aspect.GetSizeInPixels();
    layout.stageWidth = stage.x;
    layout.stageHeight = stage.y;
    layout.pageWidth = stage.x * 72.0 / 100.0;
    layout.pageHeight = stage.y * 72.0 / 100.0;
    const int32_t cx = std::min(int64_t{stage.x} * kRenderScale, int64_t{kMaxRenderSide});
    const int32_t cy = std::min(int64_t{stage.y} * kRenderScale, int64_t{kMaxRenderSide});
    const int64_t w = aspect.GetWidth();
    const int64_t h = aspect.GetHeight();
    if (cx <= 0 || cy <= 0 || w <= 0 || h <= 0)
        return layout;
    // Whole-number arithmetic: a ratio in floating point may lose the last pixel of an exact fit.
    if (int64_t{cx} * h <= int64_t{cy} * w) {
        layout.renderWidth = cx;
        layout.renderHeight = static_cast<int32_t>(cx * h / w);
    } else {
        layout.renderWidth = static_cast<int32_t>(cy * w / h);
        layout.renderHeight = cy;
    }
    return layout;
}
