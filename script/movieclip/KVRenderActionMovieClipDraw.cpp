// KVRenderActionMovieClip: bounds and drawing (its drawing-API shape, then its children in depth order),
// under its masks.
#include <vector>

#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/tags/KVRenderPlaceObject.h"

KVRect KVRenderActionMovieClip::GetLocalBounds()
{
    KVRect bounds;
    if (m_drawing)
        bounds = m_drawing->GetDrawnBounds();
    for (auto& child : m_children.InDepthOrder()) {
        KVRect childBounds = child->GetBoundsThrough(child->GetMatrix());
        if (childBounds.left == kKVRectUnset)
            continue;
        if (bounds.left == kKVRectUnset)
            bounds = childBounds;
        else
            bounds.UnionWith(childBounds);
    }
    return bounds;
}

void KVRenderActionMovieClip::Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
                                   const KVRenderColorTransform& parentColor)
{
    if (!pass.Shows(m_visible))
        return;
    KVRenderMatrix world = m_matrix;
    world.Concat(parentWorld);
    KVRenderColorTransform color = parentColor;
    color.Concat(m_colorTransform);
    color.UpdateIdentityFlag();
    KVRenderDrawPass own = pass;
    // A script mask is drawn where it stands and clips everything this clip shows.
    KVRenderActionDisplayObject* scriptMask = GetScriptMask();
    if (scriptMask && !pass.maskHead) {
        KVRenderDrawPass maskPass = pass;
        maskPass.maskHead = pass.NewMaskHead();
        KVRenderActionDisplayObject* maskParent = scriptMask->GetParent();
        scriptMask->Draw(maskPass, maskParent ? maskParent->GetWorldMatrix() : KVRenderMatrix(),
                         KVRenderColorTransform());
        own.clip = maskPass.maskHead;
    }
    if (m_drawing) {
        KVShapeDrawParams params;
        params.owner = this;
        params.matrix = world;
        params.colorTransform = color.IsIdentity() ? nullptr : &color;
        own.DrawShape(*m_drawing, params);
    }
    // Timeline masks clip the children up to their clip depth; a mask inside a mask clips both ways.
    struct ActiveMask {
        int32_t clipDepth;
        KVRasterFillStyle* head;
    };
    std::vector<ActiveMask> masks;
    for (auto& child : m_children.InDepthOrder()) {
        while (!masks.empty() && child->GetDepth() > masks.back().clipDepth)
            masks.pop_back();
        KVRenderDrawPass childPass = own;
        if (!masks.empty())
            childPass.clip = masks.back().head;
        // Masks are not shown themselves.
        if (child->HasDisplayFlag(kIsMask)) {
            if (child->GetPlacement().HasFlag(KVRenderPlaceObject::kHasClipDepth) && !own.maskHead) {
                childPass.maskHead = childPass.NewMaskHead();
                child->Draw(childPass, world, color);
                masks.push_back({child->GetClipDepth(), childPass.maskHead});
            }
            continue;
        }
        childPass.DrawObject(*child, world, color);
    }
    // Views that must not show the authoring highlight (snapshots) switch it off for the player.
    const bool highlights = !m_player || !(m_player->GetFlags() & KVRenderer::kSuppressHighlights);
    if (m_highlight && !own.maskHead && highlights) {
        KVShapeDrawParams params;
        params.owner = this;
        params.matrix = world;
        own.DrawShape(*m_highlight, params);
    }
}

void KVRenderActionMovieClip::SetScriptMask(KVRenderActionDisplayObject* mask)
{
    if (KVRenderActionDisplayObject* old = GetScriptMask())
        old->SetDisplayFlag(kIsMask, old->GetPlacement().HasFlag(KVRenderPlaceObject::kHasClipDepth));
    m_scriptMask = mask && mask != this ? KVActionRef(mask) : KVActionRef();
    if (mask && mask != this)
        mask->SetDisplayFlag(kIsMask, true);
    Invalidate();
}

KVRenderActionDisplayObject* KVRenderActionMovieClip::GetScriptMask() const
{
    auto* mask = dynamic_cast<KVRenderActionDisplayObject*>(m_scriptMask.get());
    return mask && !mask->IsRemoved() ? mask : nullptr;
}
