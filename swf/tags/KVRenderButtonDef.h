// DefineButton and DefineButton2: the button character, its records and condition actions.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/collections/KVMaps.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderPlaceObject.h"

class KVRenderButtonSoundDef;

// One character shown in some of the four button states.
struct KVRenderButtonRecord {
    static constexpr uint8_t kUp = 0x01;
    static constexpr uint8_t kOver = 0x02;
    static constexpr uint8_t kDown = 0x04;
    static constexpr uint8_t kHitTest = 0x08;
    static constexpr uint8_t kHasFilterList = 0x10;
    static constexpr uint8_t kHasBlendMode = 0x20;

    KVRenderButtonRecord() { m_placement.m_flags = KVRenderPlaceObject::kHasCharacter | KVRenderPlaceObject::kHasMatrix; }

    uint8_t m_stateFlags = 0;
    // Character id, depth, matrix, colour transform, filters and blend mode.
    KVRenderPlaceObject m_placement;
};

class KVRenderButtonDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderButtonDef)
public:
    static constexpr int kConditionSlots = 9;
    static constexpr uint16_t kConditionMask = 0x01FF;
    static constexpr uint32_t kKeyPressHashSize = 10;
    // DefineButton's one action list runs on release (OverDownToOverUp).
    static constexpr uint16_t kReleaseCondition = 0x0008;

    KVRenderButtonDef();
    ~KVRenderButtonDef() override;

    // The DefineButton2 layout in both formats, whatever code the record was read under; the
    // own format carries the button sound too (behind a version marker, only when there is one).
    void Serialize(KVArchive& ar) override;
    void AttachInstance() override;
    void DetachInstance() override;
    KVRenderDefinition* Clone() const override;
    void ApplyIdRemap(const KVRenderIdMap& idMap) override;
    void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter) override;

    // Appends the block to each transition the word names and to the block of the key code it names.
    void AddConditionAction(const KVRenderDoAction& actions, uint16_t condition);
    // Takes the sound (dropping the previous one) and gives it this button's dictionary.
    void AttachButtonSound(KVRenderButtonSoundDef* sound);
    KVRenderButtonSoundDef* GetButtonSound() const { return m_buttonSound.get(); }
    int CountHitTestRecords() const;

    std::vector<std::unique_ptr<KVRenderButtonRecord>>& GetRecords() { return m_records; }
    const std::vector<std::unique_ptr<KVRenderButtonRecord>>& GetRecords() const { return m_records; }
    KVRenderDoAction& GetConditionAction(int slot) { return m_conditionActions[static_cast<size_t>(slot)]; }
    // Key code → owned KVRenderDoAction*, walked in bucket order when written.
    const KVMapWordToPtr& GetKeyPressMap() const { return m_keyPress; }
    KVRenderDoAction* GetKeyPressAction(uint16_t key) const;

    bool m_trackAsMenu = false;

private:
    void ReadButton2Body(KVArchive& ar);
    void ReadButton1Body(KVArchive& ar);
    // Button records up to the terminating zero byte; the original layout has no colour transform.
    void ReadRecords(KVArchive& ar, bool withColorTransform);
    void ReadConditionRecords(KVArchive& ar, uint64_t first, uint64_t end);
    void WriteBody(KVArchive& ar) const;
    // Attaches or detaches the records' characters.
    void ForEachShownCharacter(void (KVRenderDefinition::*call)());
    // The sound follows this button's id, which it shares.
    void SyncButtonSound();

    std::array<KVRenderDoAction, kConditionSlots> m_conditionActions;
    std::unique_ptr<KVRenderButtonSoundDef> m_buttonSound;
    std::vector<std::unique_ptr<KVRenderButtonRecord>> m_records;
    KVMapWordToPtr m_keyPress;
};
