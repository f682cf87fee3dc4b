// What a layout keeps for one of its stops: snapshot, print flag, texts and the layouts nested below it.
#pragma once

#include "core/object/KVUniqueID.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoObject.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "script/text/KVRenderActionTextFormatBlock.h"

class KVPresentationLayoutContext : public KVUndoObject, public KVChangeListener {
    KV_DECLARE_SERIAL(KVPresentationLayoutContext)
public:
    static constexpr uint32_t kPrint = 0x1;

    KVPresentationLayoutContext();
    // Flags and copies of the nested layouts; a new id.
    KVPresentationLayoutContext(const KVPresentationLayoutContext& other);
    ~KVPresentationLayoutContext() override;

    KVPresentationLayoutList* GetNestedLayouts() const { return m_nested.get(); }
    uint32_t GetFlags() const { return m_flags; }
    bool IsPrinted() const { return (m_flags & kPrint) != 0; }
    int32_t GetContextValue() const { return m_value; }
    const KVUniqueID& GetID() const { return m_id; }
    KVString GetIDText() const;
    KVMemoryDIB& GetSnapshot() { return m_snapshot; }
    bool HasSnapshot() const { return m_snapshot.IsValid(); }
    KVRenderActionTextFormatBlockList& GetTextBlocks() { return m_textBlocks; }
    KVRenderActionTextFormatBlockList& GetSecondTextBlocks() { return m_secondTextBlocks; }

    void TogglePrint();
    void DropSnapshot();
    void SetContextValue(int32_t value);
    // Clears the print flag without recording (after loading).
    void ClearPrintFlag() { m_flags &= ~kPrint; }

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

private:
    void Init();

    KVRef<KVPresentationLayoutList> m_nested;
    KVRenderActionTextFormatBlockList m_textBlocks;
    uint32_t m_flags = kPrint;
    int32_t m_value = -1;
    KVMemoryDIB m_snapshot;
    KVRenderActionTextFormatBlockList m_secondTextBlocks;
    KVUniqueID m_id;
};
