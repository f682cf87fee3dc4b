// KVRenderer: the view transform, the dirty region and drawing the stage through the rasterizer.
#include <algorithm>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "script/library/KVRenderActionStage.h"

void KVRenderer::SetViewRect(const KVRect& windowRect)
{
    m_viewRect = windowRect;
    if (m_viewRect.Width() == 0 && m_viewRect.Height() == 0) {
        m_viewRect.right = m_viewRect.left + 1;
        m_viewRect.bottom = m_viewRect.top + 1;
    }
    UpdateViewMatrix();
    InvalidateAll();
    // Movies that lay themselves out (noScale) hear of the new size.
    if (m_runtime)
        if (KVRenderActionStage* stage = KVRenderActionStage::Find(*m_runtime))
            stage->BroadcastResize();
}

void KVRenderer::SetFrameRect(const KVRect& rect)
{
    m_frameRect = rect;
    UpdateViewMatrix();
    InvalidateRect(rect);
    InvalidateAll();
}

void KVRenderer::RefreshView()
{
    UpdateViewMatrix();
    InvalidateAll();
}

void KVRenderer::UpdateViewMatrix()
{
    // The Stage's scale mode and alignment place the frame in the view: showAll fits it whole,
    // exactFit stretches it, noBorder fills the view, noScale shows it at one twentieth.
    int mode = 0, horizontal = KVRenderActionStage::kAlignCenter, vertical = KVRenderActionStage::kAlignCenter;
    if (m_runtime)
        if (KVRenderActionStage* stage = KVRenderActionStage::Find(*m_runtime)) {
            mode = stage->GetScaleMode();
            horizontal = stage->GetHorizontalAlign();
            vertical = stage->GetVerticalAlign();
        }
    const int64_t frameWidth = std::max<int64_t>(int64_t{m_frameRect.right} - m_frameRect.left, 1);
    const int64_t frameHeight = std::max<int64_t>(int64_t{m_frameRect.bottom} - m_frameRect.top, 1);
    const int64_t viewWidth = int64_t{std::max(m_viewRect.Width(), 1)} * kSupersampling;
    const int64_t viewHeight = int64_t{std::max(m_viewRect.Height(), 1)} * kSupersampling;
    // Rounded up: translations are truncated to whole sub-pixels, so a scale a hair under the
    // exact one would shift whole-pixel positions by a sub-pixel.
    auto fit = [](int64_t device, int64_t twips) { return ((device << 16) + twips - 1) / twips; };
    int64_t scaleX = fit(viewWidth, frameWidth), scaleY = fit(viewHeight, frameHeight);
    switch (mode) {
    case 1: // exactFit
        break;
    case 2: // noBorder
        scaleX = scaleY = std::max(scaleX, scaleY);
        break;
    case 3: // noScale: a twip is a twentieth of a window pixel
        scaleX = scaleY = fit(kSupersampling, 20);
        break;
    default: // showAll
        scaleX = scaleY = std::min(scaleX, scaleY);
        break;
    }
    scaleX = std::clamp<int64_t>(scaleX, 1, INT32_MAX);
    scaleY = std::clamp<int64_t>(scaleY, 1, INT32_MAX);
    // The frame's left, right or centre meets the view's (the same for top and bottom).
    auto offset = [](int align, int low, int high, int64_t frame, int64_t view, int64_t scale) {
        if (align == KVRenderActionStage::kAlignLeft || align == KVRenderActionStage::kAlignTop)
            return -((int64_t{low} * scale) >> 16);
        if (align == KVRenderActionStage::kAlignRight || align == KVRenderActionStage::kAlignBottom)
            return view - ((int64_t{high} * scale) >> 16);
        return (view - ((frame * scale) >> 16)) / 2 - ((int64_t{low} * scale) >> 16);
    };
    const int64_t offsetX = offset(horizontal, m_frameRect.left, m_frameRect.right, frameWidth, viewWidth, scaleX);
    const int64_t offsetY = offset(vertical, m_frameRect.top, m_frameRect.bottom, frameHeight, viewHeight, scaleY);
    auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    m_viewMatrix = KVRenderMatrix(static_cast<int32_t>(scaleX), 0, 0, static_cast<int32_t>(scaleY), clamp32(offsetX),
                                  clamp32(offsetY));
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
    if (stageRect.left == kKVRectUnset || stageRect.top == kKVRectUnset || stageRect.right == kKVRectUnset ||
        stageRect.bottom == kKVRectUnset || stageRect.IsPoint())
        return;
    if (m_dirty.left == kKVRectUnset)
        m_dirty = stageRect;
    else
        m_dirty.UnionWith(stageRect);
    // Past this many pieces the union so far stands for all of them; later pieces still follow
    // it, so no rectangle invalidated before the pass is left out of it.
    constexpr size_t kMaxDirtyRects = 256;
    if (m_dirtyRects.size() < kMaxDirtyRects)
        m_dirtyRects.push_back(stageRect);
    else
        m_dirtyRects.assign(1, m_dirty);
}

void KVRenderer::InvalidateAll()
{
    // The stage rectangle the whole view shows (the frame and whatever lies around it).
    const int64_t width = int64_t{std::max(m_viewRect.Width(), 1)} * kSupersampling;
    const int64_t height = int64_t{std::max(m_viewRect.Height(), 1)} * kSupersampling;
    KVRect view(0, 0, static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)),
                static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX)));
    KVRect stage;
    m_inverseViewMatrix.TransformRect(stage, view);
    if (stage.left == kKVRectUnset || stage.IsPoint())
        stage = m_frameRect;
    InvalidateRect(stage);
    InvalidateRect(m_frameRect);
}

KVRect KVRenderer::RedrawAll()
{
    InvalidateAll();
    return DrawInvalid();
}

namespace {

// A dirty rectangle widened by two pixels' worth of twips, mapped to device sub-pixels and cut to
// the view (inclusive bounds); unset when nothing of it is visible.
KVRect ToDevice(const KVRect& stage, const KVRenderMatrix& view, const KVRect& deviceView)
{
    constexpr int32_t kWiden = 40;
    auto clampWide = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -0x3FFFFFFF, 0x3FFFFFFF)); };
    const KVRect widened(clampWide(int64_t{stage.left} - kWiden), clampWide(int64_t{stage.top} - kWiden),
                         clampWide(int64_t{stage.right} + kWiden), clampWide(int64_t{stage.bottom} + kWiden));
    KVRect device;
    view.TransformRect(device, widened);
    if (device.left == kKVRectUnset)
        return KVRect();
    const int32_t left = std::max(device.left, deviceView.left), top = std::max(device.top, deviceView.top);
    const int32_t right = std::min(device.right, deviceView.right), bottom = std::min(device.bottom, deviceView.bottom);
    if (left > right || top > bottom)
        return KVRect();
    return KVRect(left, top, right, bottom);
}

} // namespace

KVRect KVRenderer::DrawInvalid()
{
    if (m_dirty.left == kKVRectUnset)
        return m_dirty;
    const int32_t width = std::max(m_viewRect.Width(), 1), height = std::max(m_viewRect.Height(), 1);
    // A new surface holds nothing yet: all of it is drawn.
    if (m_rasterizer.SetSize(width, height)) {
        InvalidateAll();
        m_dirtyRects.clear();
    }
    const KVRect deviceView(0, 0, width * kSupersampling - 1, height * kSupersampling - 1);
    const KVRect pass = ToDevice(m_dirty, m_viewMatrix, deviceView);
    std::vector<KVRect> pieces;
    for (const KVRect& rect : m_dirtyRects) {
        KVRect piece = ToDevice(rect, m_viewMatrix, deviceView);
        if (piece.left != kKVRectUnset)
            pieces.push_back(piece);
    }
    m_dirty = KVRect();
    m_dirtyRects.clear();
    if (pass.left == kKVRectUnset)
        return KVRect(0, 0, 0, 0);

    m_rasterizer.GrowTo(width, height);
    m_rasterizer.SetClipRect(pass, pieces.data(), static_cast<int>(pieces.size()));
    // The pass's background record takes the stage colour, opaque.
    KVShapeRasterizer::SetSolidColor(m_rasterizer.GetBackground(), m_backgroundColor | 0xFF);
    KVRenderDrawPass drawPass;
    drawPass.target.rasterizer = &m_rasterizer;
    drawPass.target.deviceMatrix = m_viewMatrix;
    drawPass.target.factor = kSupersampling;
    const KVRenderMatrix identity;
    const KVRenderColorTransform none;
    for (auto& level : m_levels.InDepthOrder())
        drawPass.DrawObject(*level, identity, none);
    if (KVRenderActionDisplayObject* overlay = GetOverlayObject())
        drawPass.DrawObject(*overlay, identity, none);
    if (m_flags & kPlaceholderPass)
        m_levels.DrawSecondary(drawPass, identity, false, (m_flags & kPlaceholderSound) != 0, m_excludedPrefix);
    m_rasterizer.Resolve();
    const KVRect& drawn = m_rasterizer.GetClip();
    return KVRect(drawn.left / kSupersampling, drawn.top / kSupersampling, drawn.right / kSupersampling + 1,
                  drawn.bottom / kSupersampling + 1);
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

void KVRenderer::SetOverlayObject(KVRenderActionDisplayObject* object)
{
    if (KVRenderActionDisplayObject* old = GetOverlayObject())
        old->Invalidate();
    m_overlay = KVActionRef(object);
    if (object)
        object->Invalidate();
}

KVRenderActionDisplayObject* KVRenderer::GetOverlayObject() const
{
    return dynamic_cast<KVRenderActionDisplayObject*>(m_overlay.get());
}
