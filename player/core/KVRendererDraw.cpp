// KVRenderer: the view transform, the dirty region and drawing the stage through the rasterizer.
#include <algorithm>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"

void KVRenderer::SetViewRect(const KVRect& windowRect)
{
    m_viewRect = windowRect;
    UpdateViewMatrix();
    InvalidateAll();
}

void KVRenderer::UpdateViewMatrix()
{
    // The whole frame shows, centred and scaled alike on both axes.
    const int64_t frameWidth = std::max<int64_t>(int64_t{m_frameRect.right} - m_frameRect.left, 1);
    const int64_t frameHeight = std::max<int64_t>(int64_t{m_frameRect.bottom} - m_frameRect.top, 1);
    const int64_t viewWidth = int64_t{std::max(m_viewRect.Width(), 1)} * kSupersampling;
    const int64_t viewHeight = int64_t{std::max(m_viewRect.Height(), 1)} * kSupersampling;
    // Rounded up: translations are truncated to whole sub-pixels, so a scale a hair under the
    // exact one would shift whole-pixel positions by a sub-pixel.
    const int64_t scaleX = ((viewWidth << 16) + frameWidth - 1) / frameWidth;
    const int64_t scaleY = ((viewHeight << 16) + frameHeight - 1) / frameHeight;
    const int64_t scale = std::clamp<int64_t>(std::min(scaleX, scaleY), 1, INT32_MAX);
    const int64_t offsetX = (viewWidth - ((frameWidth * scale) >> 16)) / 2 - ((int64_t{m_frameRect.left} * scale) >> 16);
    const int64_t offsetY = (viewHeight - ((frameHeight * scale) >> 16)) / 2 - ((int64_t{m_frameRect.top} * scale) >> 16);
    m_viewMatrix = KVRenderMatrix(static_cast<int32_t>(scale), 0, 0, static_cast<int32_t>(scale),
                                  static_cast<int32_t>(offsetX), static_cast<int32_t>(offsetY));
    m_inverseViewMatrix = m_viewMatrix;
    m_inverseViewMatrix.Invert();
}

void KVRenderer::WindowToStage(int32_t& x, int32_t& y) const
{
    // The view has no rotation: each axis is undone exactly, rounding to the nearest twip.
    auto undo = [](int64_t window, int64_t scale, int64_t offset) {
        const int64_t numerator = (window * kSupersampling - offset) * 65536;
        const int64_t half = scale / 2;
        const int64_t value = numerator >= 0 ? (numerator + half) / scale : -((-numerator + half) / scale);
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    if (m_viewMatrix.a == 0 || m_viewMatrix.d == 0)
        return;
    x = undo(x, m_viewMatrix.a, m_viewMatrix.tx);
    y = undo(y, m_viewMatrix.d, m_viewMatrix.ty);
}

void KVRenderer::StageToWindow(int32_t& x, int32_t& y) const
{
    KVPoint in(x, y), out;
    m_viewMatrix.TransformPoint(out, in);
    x = out.x / kSupersampling;
    y = out.y / kSupersampling;
}

void KVRenderer::InvalidateRect(const KVRect& stageRect)
{
    if (stageRect.left == kKVRectUnset)
        return;
    if (m_dirty.left == kKVRectUnset)
        m_dirty = stageRect;
    else
        m_dirty.UnionWith(stageRect);
}

void KVRenderer::InvalidateAll()
{
    InvalidateRect(m_frameRect);
}

KVRect KVRenderer::RedrawAll()
{
    InvalidateAll();
    return DrawInvalid();
}

KVRect KVRenderer::DrawInvalid()
{
    const int32_t width = std::max(m_viewRect.Width(), 1), height = std::max(m_viewRect.Height(), 1);
    m_rasterizer.SetSize(width, height);
    m_rasterizer.GrowTo(width, height);
    // The pass's background record takes the stage colour, opaque.
    KVShapeRasterizer::SetSolidColor(m_rasterizer.GetBackground(), m_backgroundColor | 0xFF);
    KVRenderDrawPass pass;
    pass.target.rasterizer = &m_rasterizer;
    pass.target.deviceMatrix = m_viewMatrix;
    pass.target.factor = kSupersampling;
    const KVRenderMatrix identity;
    const KVRenderColorTransform none;
    for (auto& level : m_levels.InDepthOrder())
        level->Draw(pass, identity, none);
    m_rasterizer.Resolve();
    m_dirty = KVRect();
    return KVRect(0, 0, width, height);
}

bool KVRenderer::SavePNG(const KVString& path, KVString* error)
{
    if (!m_rasterizer.GetOutput().SaveToFile(path, KVString(u"PNG"), false)) {
        if (error)
            *error = KVString(u"cannot write the image ") + path;
        return false;
    }
    return true;
}
