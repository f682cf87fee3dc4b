// KVRenderActionMovieClip: the path a script reference keeps of its clip, and the clip that path
// leads to once the clip itself has left the stage.
#include "player/core/KVRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

// The clip a name under a clip leads to: a variable holding a clip, else the child of that name;
// null unless it is a movie clip on the stage. Nothing runs: no getter, no path search of the
// variable's own reference.
KVRenderActionMovieClip* StepToClip(KVRenderActionMovieClip& parent, const KVString& name)
{
    auto live = [](KVRenderActionObject* object) {
        auto* clip = dynamic_cast<KVRenderActionMovieClip*>(object);
        return clip && !clip->IsRemoved() ? clip : nullptr;
    };
    const KVRenderActionVariable* member = parent.FindMember(name);
    if (KVRenderActionMovieClip* clip = member ? live(member->GetValue().GetTarget()) : nullptr)
        return clip;
    return live(parent.FindChildByName(name));
}

} // namespace

KVString KVRenderActionMovieClip::GetReferencePath()
{
    if (m_referencePath.IsEmpty())
        m_referencePath = GetPath();
    return m_referencePath;
}

void KVRenderActionMovieClip::ForgetReferencePaths()
{
    // Below a clip without a kept path a child may still keep one: the whole subtree is walked.
    m_referencePath.Empty();
    for (const auto& child : m_children.InInstanceOrder())
        if (KVRenderActionMovieClip* clip = child->AsMovieClip())
            clip->ForgetReferencePaths();
}

KVRenderActionObject* KVRenderActionMovieClip::FindReferencedClip(const KVString& path)
{
    if (!IsClipGone())
        return this;
    // "_levelN" first, then one name per dot.
    const KVString prefix(u"_level");
    if (!m_player || path.GetLength() <= prefix.GetLength() || path.Left(prefix.GetLength()) != prefix)
        return nullptr;
    int end = path.Find(u'.');
    if (end < 0)
        end = path.GetLength();
    int32_t level = 0;
    if (end - prefix.GetLength() > 9)
        return nullptr;
    for (int i = prefix.GetLength(); i < end; ++i) {
        if (path[i] < u'0' || path[i] > u'9')
            return nullptr;
        level = level * 10 + (path[i] - u'0');
    }
    KVRenderActionMovieClip* current = m_player->GetLevelClip(level);
    if (current && current->IsRemoved())
        current = nullptr;
    while (current && end < path.GetLength()) {
        int next = path.Find(u'.', end + 1);
        if (next < 0)
            next = path.GetLength();
        current = StepToClip(*current, path.Mid(end + 1, next - end - 1));
        end = next;
    }
    return current;
}
