// KVRenderDoInitAction: the sprite id before the action bytes; the class names in the own format only.
#include "swf/model/KVRenderDoInitAction.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

KV_IMPLEMENT_SERIAL(KVRenderDoInitAction, KVRenderDoAction, kTagDoInitAction, kKVTagSchema)

KVRenderDoInitAction::KVRenderDoInitAction(const KVRenderDoInitAction& other)
    : KVRenderDoAction(other),
      m_spriteId(other.m_spriteId),
      m_definedClassName(other.m_definedClassName),
      m_dependencyName(other.m_dependencyName)
{
    SetCode(other.GetCode());
}

void KVRenderDoInitAction::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(m_spriteId));
        if (!ar.IsSWF()) {
            ar.WriteString(m_definedClassName);
            ar.WriteString(m_dependencyName);
        }
    } else {
        m_spriteId = ar.ReadWord();
        if (!ar.IsSWF()) {
            m_definedClassName = ar.ReadString();
            m_dependencyName = ar.ReadString();
        }
    }
    KVRenderDoAction::Serialize(ar);
}

KVRenderControlTag* KVRenderDoInitAction::Clone() const
{
    auto* copy = new KVRenderDoInitAction(*this);
    copy->EnableUndo();
    return copy;
}

bool KVRenderDoInitAction::Execute(KVRenderActionMovieClip* clip, int32_t, bool)
{
    // Once per player, at once (not queued), even in frames a goto passes over.
    if (clip)
        clip->RunInitActions(*this);
    return true;
}

void KVRenderDoInitAction::RemapCharacterIds(const KVRenderIdMap& idMap)
{
    m_spriteId = RemapId(idMap, m_spriteId);
}

void KVRenderDoInitAction::CollectDependencies(KVRenderDictionary* dictionary, KVRenderIdList& ids)
{
    ids.Push(m_spriteId);
    KVRenderDoAction::CollectDependencies(dictionary, ids);
}

namespace {

const KVRenderSpriteDef* TargetSprite(const KVRenderDictionary* dictionary, int32_t id)
{
    if (!dictionary)
        return nullptr;
    return dynamic_cast<const KVRenderSpriteDef*>(dictionary->Lookup(id));
}

} // namespace

bool KVRenderDoInitAction::IsPackageInitAction(const KVRenderDictionary* dictionary) const
{
    const KVRenderSpriteDef* sprite = TargetSprite(dictionary, m_spriteId);
    return sprite && sprite->GetClassName().Find(kOwnPackagesPrefix) >= 0;
}

bool KVRenderDoInitAction::IsTargetRangeMarked(const KVRenderDictionary* dictionary) const
{
    const KVRenderSpriteDef* sprite = TargetSprite(dictionary, m_spriteId);
    return sprite && sprite->IsMarked();
}
