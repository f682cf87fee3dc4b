// KVRenderActionMovieClip: the authoring views' highlight layer and the content placeholders.
#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/button/KVMouseTarget.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

// Black at a quarter opacity.
constexpr uint32_t kHighlightColor = 0x00000040;

bool StartsWith(const KVString& text, const KVString& prefix)
{
    return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()) == prefix;
}

bool DraggedInChain(const KVRenderActionDisplayObject& object)
{
    for (const KVRenderActionDisplayObject* up = &object; up; up = up->GetParent())
        if (up->HasDisplayFlag(KVRenderActionDisplayObject::kDragging))
            return true;
    return false;
}

} // namespace

void KVRenderActionMovieClip::DrawHighlight()
{
    Invalidate();
    KVRect area;
    if (m_drawing)
        m_drawing->GetBounds(area);
    if (area.left == kKVRectUnset)
        area = GetLocalBounds();
    if (area.left == kKVRectUnset)
        return;
    if (!m_highlight)
        m_highlight = std::make_unique<KVRenderShapeDef>();
    m_highlight->BeginFill(kHighlightColor);
    m_highlight->TraceRectangle(area);
    m_highlight->ClosePath();
    Invalidate();
}

void KVRenderActionMovieClip::ClearHighlight()
{
    Invalidate();
    m_highlight.reset();
}

void KVRenderActionMovieClip::DrawContentPlaceholder(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
                                                     bool pickMode, bool soundMode, const KVString& excludedPrefix)
{
    if (HasDisplayFlag(kIsMask) || m_name == KVString(u"mContentBounds"))
        return;
    KVRenderMatrix world = m_matrix;
    world.Concat(parentWorld);
    KVRenderActionMovieClip* parent = m_parent ? m_parent->AsMovieClip() : nullptr;
    KVRenderSpriteDef* container = parent ? parent->GetSprite() : nullptr;
    // An empty prefix excludes nothing.
    const bool excluded = !excludedPrefix.IsEmpty() && StartsWith(m_name, excludedPrefix);
    if (m_definition && container && container->IsContentContainer() && !excluded &&
        (pickMode || IsVisibleInChain(*this)) && !DraggedInChain(*this)) {
        const bool soundContainer = parent->FindMemberDeep(KVString(u"KVSoundContainer")) != nullptr;
        int which = -1;
        if (soundContainer)
            which = 1;
        else if (!soundMode && !parent->FindMemberDeep(KVString(u"KVSoundOnlyContainer")))
            which = 0;
        auto* shape = which >= 0 ? dynamic_cast<KVRenderShapeDef*>(KVRenderer::GetPlaceholderShape(which)) : nullptr;
        if (shape) {
            KVShapeDrawParams params;
            params.owner = static_cast<KVRenderActionDisplayObject*>(this);
            params.matrix = KVRenderMatrix(0x10000, 0, 0, 0x10000, world.tx, world.ty);
            pass.DrawShape(*shape, params);
        }
    }
    if (m_visible)
        m_children.DrawSecondary(pass, world, pickMode, soundMode, excludedPrefix);
}
