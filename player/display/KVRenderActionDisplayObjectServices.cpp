// KVRenderActionDisplayObject: what the authoring views use of a display object: coordinates,
// bounds, ancestors, property setters and the cached image.
#include "player/core/KVRenderer.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/filters/KVRenderCachedImage.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

// SWF property indexes.
constexpr int32_t kPropertyX = 0;
constexpr int32_t kPropertyY = 1;
constexpr int32_t kPropertyXScale = 2;
constexpr int32_t kPropertyYScale = 3;
constexpr int32_t kPropertyAlpha = 6;
constexpr int32_t kPropertyWidth = 8;
constexpr int32_t kPropertyHeight = 9;
constexpr int32_t kPropertyRotation = 10;

} // namespace

void KVRenderActionDisplayObject::GlobalToLocal(KVPoint& point) const
{
    KVRenderMatrix inverse = GetWorldMatrix();
    inverse.Invert();
    KVPoint out;
    inverse.TransformPoint(out, point);
    point = out;
}

KVPoint& KVRenderActionDisplayObject::LocalToGlobal(KVPoint& point) const
{
    KVPoint out;
    GetWorldMatrix().TransformPoint(out, point);
    point = out;
    return point;
}

void KVRenderActionDisplayObject::LocalRectToGlobal(KVRect& rect) const
{
    KVPoint a(rect.left, rect.top), b(rect.right, rect.bottom);
    LocalToGlobal(a);
    LocalToGlobal(b);
    rect = KVRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

KVRect KVRenderActionDisplayObject::GetWorldBounds()
{
    return GetBoundsThrough(GetWorldMatrix());
}

void KVRenderActionDisplayObject::InvalidateRect(const KVRect& stageRect)
{
    if (!m_player)
        return;
    for (const KVRenderActionDisplayObject* up = this; up; up = up->m_parent)
        if (up->HasDisplayFlag(kHiddenWhileLoading))
            return;
    m_player->InvalidateRect(stageRect);
}

KVRenderDefinition* KVRenderActionDisplayObject::GetDefinition(int32_t characterId) const
{
    return m_dictionary ? m_dictionary->Lookup(characterId) : nullptr;
}

KVRenderActionDisplayObject* KVRenderActionDisplayObject::GetRoot()
{
    if (!m_player || !m_dictionary)
        return nullptr;
    // The outermost clip of the chain still showing the same movie.
    KVRenderActionDisplayObject* root = nullptr;
    for (KVRenderActionDisplayObject* up = this; up && up->m_dictionary == m_dictionary; up = up->m_parent)
        if (up->AsMovieClip())
            root = up;
    return root;
}

bool KVRenderActionDisplayObject::IsDescendantOf(const KVRenderActionDisplayObject* object) const
{
    for (const KVRenderActionDisplayObject* up = this; up; up = up->m_parent)
        if (up == object)
            return true;
    return false;
}

KVRenderActionDisplayObject* KVRenderActionDisplayObject::FindAncestorWithMember(const KVString& name, bool startAtSelf,
                                                                                 bool outermost)
{
    KVRenderActionDisplayObject* found = nullptr;
    KVRenderActionDisplayObject* start = startAtSelf && AsMovieClip() ? this : m_parent;
    for (KVRenderActionDisplayObject* up = start; up; up = up->m_parent) {
        if (!up->FindMemberDeep(name))
            continue;
        found = up;
        if (!outermost)
            break;
    }
    return found;
}

bool KVRenderActionDisplayObject::HasFunctionMember(const KVString& name)
{
    KVRenderActionObject value;
    return GetMember(name, value) && value.Dereference()->GetType() == kActionFunction;
}

KVRenderActionDisplayObject* KVRenderActionDisplayObject::GetContentBounds(KVRect& bounds)
{
    bounds = KVRect();
    const KVString name(u"mContentBounds");
    KVRenderActionObject value;
    bool found = false;
    for (KVRenderActionDisplayObject* up = this; up; up = up->m_parent) {
        KVRenderActionObject candidate;
        if (up->GetMember(name, candidate)) {
            value = candidate;
            found = true;
        }
    }
    if (!found)
        return nullptr;
    auto* sizing = dynamic_cast<KVRenderActionDisplayObject*>(value.Dereference());
    if (!sizing || (sizing->GetType() != kActionDisplayObject && sizing->GetType() != kActionMovieClip))
        return nullptr;
    bounds = sizing->GetWorldBounds();
    return sizing;
}

void KVRenderActionDisplayObject::SetX(double pixels)
{
    SetPropertyByIndex(kPropertyX, KVRenderActionObject(pixels));
}

void KVRenderActionDisplayObject::SetY(double pixels)
{
    SetPropertyByIndex(kPropertyY, KVRenderActionObject(pixels));
}

void KVRenderActionDisplayObject::SetXScale(double percent)
{
    SetPropertyByIndex(kPropertyXScale, KVRenderActionObject(percent));
}

void KVRenderActionDisplayObject::SetYScale(double percent)
{
    SetPropertyByIndex(kPropertyYScale, KVRenderActionObject(percent));
}

void KVRenderActionDisplayObject::SetRotation(double degrees)
{
    SetPropertyByIndex(kPropertyRotation, KVRenderActionObject(degrees));
}

void KVRenderActionDisplayObject::SetAlpha(double percent)
{
    SetPropertyByIndex(kPropertyAlpha, KVRenderActionObject(std::clamp(percent, 0.0, 100.0)));
}

void KVRenderActionDisplayObject::SetWidth(double pixels)
{
    SetPropertyByIndex(kPropertyWidth, KVRenderActionObject(pixels));
}

void KVRenderActionDisplayObject::SetHeight(double pixels)
{
    SetPropertyByIndex(kPropertyHeight, KVRenderActionObject(pixels));
}

void KVRenderActionDisplayObject::StopDrag()
{
    SetDisplayFlag(kDragging, false);
    if (m_player && m_player->GetDragTarget() == this)
        m_player->StopDrag();
}

void KVRenderActionDisplayObject::RenderToCache(const KVRenderDrawPass& pass, const KVRect& image,
                                                const KVRenderMatrix& deviceWorld, const KVRenderMatrix& parentWorld,
                                                const KVRenderColorTransform& parentColor,
                                                const KVRenderColorTransform& color, int32_t scaleX, int32_t scaleY)
{
    EnsureCachedImage().Update(pass, image, deviceWorld, color, GetPlacement().GetFilters(), scaleX, scaleY,
                               [&](KVRenderDrawPass& inner) { Draw(inner, parentWorld, parentColor); });
}
