// Action data of a sound actor: the sound settings and the effect duration of its tweens.
#pragma once

#include "presentation/actions/KVActionData.h"

class KVActionSoundData : public KVActionData {
    KV_DECLARE_SERIAL(KVActionSoundData)
public:
    KVActionSoundData();
    KVActionSoundData(const KVActionSoundData& other) = default;

    uint32_t GetEffectDuration() const { return m_effectDuration; }
    void SetEffectDuration(uint32_t milliseconds);

    int32_t GetDuration() const override { return static_cast<int32_t>(m_effectDuration); }
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;
    void ResetValues() override;
    KVActionData* Clone() const override;
    void ApplyToVariables(KVRenderActionObject& variables, bool designated) const override;
    void CollectConstants(KVPresentationDefinition& definition) const override;
    void WriteScript(KVPresentationDefinition& definition) const override;

private:
    uint32_t m_effectDuration = 2000;
};
