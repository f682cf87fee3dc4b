// A named action an actor or a sound offers, with its default duration, menu texts and data mode.
#pragma once

#include "assets/base/KVOAsset.h"

class KVOPresentationPointAction;

class KVOAssetSequenceAction : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetSequenceAction)
public:
    static constexpr uint32_t kVersion = 2;

    KVOAssetSequenceAction();

    const KVString& GetShortName() const { return m_shortName; }
    uint32_t GetDefaultDuration() const { return m_defaultDuration; }
    const KVString& GetMenuPrompt() const { return m_menuPrompt; }
    uint8_t GetDataMode() const { return m_dataMode; }
    // Records even when the value is unchanged.
    void SetDefaultDuration(uint32_t milliseconds);
    void SetMenuPrompt(const KVString& text);
    void SetShortName(const KVString& text);
    // Records even when the value is unchanged.
    void SetDataMode(uint8_t mode);

    // Lets the action's design element bring the action's data up to date; with a sequence
    // action of a custom action, only when that action's data mode asks for it.
    static void UpdatePointAction(KVOAssetSequenceAction* sequence, KVOPresentationPointAction* action);

    int32_t GetDesignValue() override { return m_designValue; }
    void SetDesignValue(int32_t value) override { m_designValue = value; }
    void Serialize(KVArchive& ar) override;
    void ApplyUndo(KVUndoData& record) override;

private:
    KVString m_shortName;
    uint32_t m_defaultDuration = 0;
    KVString m_menuPrompt;
    uint8_t m_dataMode = 0;
    int32_t m_runtimeWord = -1;
    int32_t m_designValue = -1;
};
