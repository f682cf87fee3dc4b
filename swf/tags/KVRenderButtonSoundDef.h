// DefineButtonSound: the four transition sounds of a button, held by the button with its id.
#pragma once

#include <array>

#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderStartSound.h"

class KVRenderButtonSoundDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderButtonSoundDef)
public:
    // In record order: OverUpToIdle, IdleToOverUp, OverUpToOverDown, OverDownToOverUp.
    static constexpr int kSoundCount = 4;

    KVRenderButtonSoundDef();

    // The same in both formats: u16 button id, then per transition a u16 sound id and, for a
    // non-zero id, its SOUNDINFO.
    void Serialize(KVArchive& ar) override;
    KVRenderDefinition* Clone() const override;
    void ApplyIdRemap(const KVRenderIdMap& idMap) override;
    void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter) override;

    // A record whose sound id is -4 has no sound.
    KVRenderStartSound& GetSound(int index) { return m_sounds[static_cast<size_t>(index)]; }
    const KVRenderStartSound& GetSound(int index) const { return m_sounds[static_cast<size_t>(index)]; }
    static bool HasSound(const KVRenderStartSound& sound) { return sound.GetSoundId() != KVRenderStartSound::kNoSound; }

private:
    std::array<KVRenderStartSound, kSoundCount> m_sounds;
};
