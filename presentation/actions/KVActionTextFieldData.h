// Action data of a text container: the formatted text and the field's flags.
#pragma once

#include "presentation/actions/KVActionData.h"
#include "script/text/KVRenderActionTextFormatBlock.h"

class KVActionTextFieldData : public KVActionData {
    KV_DECLARE_SERIAL(KVActionTextFieldData)
public:
    static constexpr uint32_t kFlagsUnset = 0xFFFFFFFF;

    KVActionTextFieldData() = default;
    KVActionTextFieldData(const KVActionTextFieldData& other);

    const KVRenderActionTextFormatBlockList& GetText() const { return m_text; }
    uint32_t GetFieldFlags() const { return m_fieldFlags; }
    // Always recorded and notified, also for an equal text.
    void SetText(const KVRenderActionTextFormatBlockList& text);
    void SetFieldFlags(uint32_t flags);

    void FreeUndoData(KVUndoData& record) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;
    void ResetValues() override;
    KVActionData* Clone() const override;
    void ApplyToVariables(KVRenderActionObject& variables, bool designated) const override;
    void MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target) override;
    void CollectConstants(KVPresentationDefinition& definition) const override;
    void WriteScript(KVPresentationDefinition& definition) const override;

private:
    bool HasTextContent() const { return m_text.GetCount() > 0 || IsChanged(); }
    void RecordText(const char16_t* undoName);

    KVRenderActionTextFormatBlockList m_text;
    uint32_t m_fieldFlags = kFlagsUnset;
};
