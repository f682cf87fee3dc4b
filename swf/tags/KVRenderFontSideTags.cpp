// The side tags: body kept as read, owner id remapped on merges.
#include "swf/tags/KVRenderFontSideTags.h"

#include <memory>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderControlTag.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSideTagDef, KVRenderDefinition)
KV_IMPLEMENT_SERIAL(KVRenderFontInfoDef, KVRenderSideTagDef, kTagDefineFontInfo, kKVTagSchema)
KV_IMPLEMENT_SERIAL(KVRenderFontAlignZonesDef, KVRenderSideTagDef, kTagDefineFontAlignZones, kKVTagSchema)
KV_IMPLEMENT_SERIAL(KVRenderTextCSMSettings, KVRenderSideTagDef, kTagCSMTextSettings, kKVTagSchema)

void KVRenderSideTagDef::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(GetCharacterId()));
        if (GetTagLength() != 0)
            ar.Write(GetTagData(), GetTagLength());
        return;
    }
    const KVTagStackItem* item = ar.GetCurrentTag();
    SetKind(item ? static_cast<uint16_t>(item->m_id) : static_cast<uint16_t>(kTagNone));
    SetCharacterId(ar.ReadWord());
    ReadRestAsTagData(ar);
}

void KVRenderSideTagDef::ApplyIdRemap(const KVRenderIdMap& idMap)
{
    constexpr int32_t kNoCharacter = -4;
    if (!HasDefinitionFlag(kRenumbered) || GetCharacterId() == kNoCharacter)
        return;
    SetCharacterId(RemapId(idMap, GetCharacterId()));
}

template <class T>
T* ReadSideTagObject(KVArchive& ar)
{
    std::unique_ptr<KVObject> object(ar.ReadObject());
    if (!object || !object->IsKindOf(KV_RUNTIME_CLASS(T)))
        return nullptr;
    return static_cast<T*>(object.release());
}

template KVRenderFontInfoDef* ReadSideTagObject<KVRenderFontInfoDef>(KVArchive&);
template KVRenderFontAlignZonesDef* ReadSideTagObject<KVRenderFontAlignZonesDef>(KVArchive&);
template KVRenderTextCSMSettings* ReadSideTagObject<KVRenderTextCSMSettings>(KVArchive&);
