// KVRenderButtonSoundDef: the four SOUNDINFO records of a button's transitions.
#include "swf/tags/KVRenderButtonSoundDef.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVRenderButtonSoundDef, KVRenderDefinition, kTagDefineButtonSound, kKVTagSchema)

KVRenderButtonSoundDef::KVRenderButtonSoundDef()
{
    SetKind(kTagDefineButtonSound);
}

void KVRenderButtonSoundDef::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(GetCharacterId()));
        for (KVRenderStartSound& sound : m_sounds) {
            if (!HasSound(sound)) {
                ar.WriteWord(0);
                continue;
            }
            ar.WriteWord(static_cast<uint16_t>(sound.GetSoundId()));
            sound.SerializeSoundInfo(ar);
        }
        return;
    }
    SetCharacterId(ar.ReadWord());
    for (KVRenderStartSound& sound : m_sounds) {
        sound.CopyFrom(KVRenderStartSound());
        const uint16_t id = ar.ReadWord();
        if (id == 0)
            continue;
        sound.SetSoundId(id);
        sound.SerializeSoundInfo(ar);
    }
}

KVRenderDefinition* KVRenderButtonSoundDef::Clone() const
{
    auto* copy = new KVRenderButtonSoundDef;
    copy->CopyFrom(*this);
    for (int i = 0; i < kSoundCount; ++i)
        copy->m_sounds[i].CopyFrom(m_sounds[i]);
    return copy;
}

void KVRenderButtonSoundDef::ApplyIdRemap(const KVRenderIdMap& idMap)
{
    if (!HasDefinitionFlag(kRenumbered))
        return;
    KVRenderDefinition::ApplyIdRemap(idMap);
    for (KVRenderStartSound& sound : m_sounds) {
        if (HasSound(sound))
            sound.RemapCharacterIds(idMap);
    }
}

void KVRenderButtonSoundDef::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter)
{
    if (HasDefinitionFlag(kWritten) || HasDefinitionFlag(kCollected) || !GetDictionary())
        return;
    KVRenderDefinition::CollectDependencies(list, nameFilter);
    for (const KVRenderStartSound& sound : m_sounds) {
        if (!HasSound(sound))
            continue;
        if (KVRenderDefinition* definition = LookupCharacter(sound.GetSoundId()))
            definition->CollectDependencies(list, nameFilter);
    }
}
