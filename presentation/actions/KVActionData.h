// The content of one container of a point action: the base with its sound and link settings.
#pragma once

#include <cstdint>

#include "core/undo/KVNamedUndoObject.h"

class KVPresentationDefinition;
class KVRenderDictionary;
class KVRenderActionObject;

class KVActionData : public KVNamedUndoObject {
    KV_DECLARE_SERIAL(KVActionData)
public:
    static constexpr uint32_t kChanged = 0x1;
    static constexpr uint32_t kStoredCopy = 0x2;
    static constexpr uint32_t kSoundOption = 0x4;
    static constexpr uint32_t kLinkOption = 0x8;
    static constexpr uint32_t kLoopForever = 0x7FFFFFFF;

    KVActionData() = default;
    // Copies the named part and the sound and link settings; of the flags only the sound and
    // link options carry over, so that a copy publishes the same members.
    KVActionData(const KVActionData& other);

    int32_t GetSoundBalance() const { return m_balance; }
    uint32_t GetSoundLoops() const { return m_loopCount; }
    uint8_t GetSoundLoopFlag() const { return m_looping; }
    const KVString& GetSoundName() const { return m_soundName; }
    int32_t GetSoundVolume() const { return m_volume; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    bool IsChanged() const { return (m_flags & kChanged) != 0; }
    bool HasSoundOption() const { return (m_flags & kSoundOption) != 0; }
    bool HasLinkOption() const { return (m_flags & kLinkOption) != 0; }
    const KVString& GetContainerName() const { return m_containerName; }
    const KVString& GetContainerURL() const { return m_link; }

    void SetContainerName(const KVString& name);
    void SetContainerURL(const KVString& link);
    void SetSoundName(const KVString& name);
    void SetSoundLoops(uint32_t loops);
    void SetSoundLoopFlag(uint8_t looping);
    void SetSoundBalance(int32_t balance);
    void SetSoundVolume(int32_t volume);

    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

    // Back to the defaults; the kinds reset their own values too.
    virtual void ResetValues();
    // A new undo-enabled copy; the base class has none.
    virtual KVActionData* Clone() const { return nullptr; }
    // Milliseconds; -1 for data without a duration.
    virtual int32_t GetDuration() const { return -1; }
    // The preview road: writes the data's values as members of the action's working variables;
    // `designated` when a designated action's changed values are applied over this action's.
    virtual void ApplyToVariables(KVRenderActionObject& variables, bool designated) const;
    // Marks the dictionary characters the data shows (its sound; the kinds add theirs).
    virtual void MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target);
    // Adds every text WriteScript pushes to the definition's pool.
    virtual void CollectConstants(KVPresentationDefinition& definition) const;
    // Emits the data's members; register 6 holds the action's variables object.
    virtual void WriteScript(KVPresentationDefinition& definition) const;

protected:
    // Records the old value under the A code when the changed bit was set, else under B.
    uint32_t PairCode(uint32_t codeA, uint32_t codeB) const { return IsChanged() ? codeA : codeB; }
    // The changed bit after a pair setter's change.
    void UpdateChangedBit();
    // Replays a pair record: the A code restores the changed bit, the B code clears it.
    template <class Setter>
    void ReplayPair(const KVUndoData& record, uint32_t codeA, Setter&& setter)
    {
        m_applyingUndo = record.m_changeCode == codeA ? 1 : 0;
        setter();
        m_applyingUndo = 0;
    }
    void CollectSoundConstants(KVPresentationDefinition& definition) const;
    // The sound and link members of the container member.
    void ApplySoundToVariables(KVRenderActionObject& variables) const;
    void WriteSoundScript(KVPresentationDefinition& definition) const;
    // The sound option with a sound name, or the link option with a link.
    bool HasSoundOrLink() const;

private:
    int32_t m_balance = 0;
    uint32_t m_loopCount = 1;
    uint8_t m_looping = 1;
    KVString m_soundName;
    int32_t m_volume = 100;
    uint32_t m_flags = 0;
    KVString m_containerName;
    KVString m_link;
    uint8_t m_applyingUndo = 0;

    friend class KVActionSoundData;
};
