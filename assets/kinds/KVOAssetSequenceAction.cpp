// Sequence actions: setters, undo and stored form.
#include "assets/kinds/KVOAssetSequenceAction.h"

#include "assets/product/KVOPresentationPointAction.h"

#include "assets/base/KVAssetCodes.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetSequenceAction, KVOAsset, 10010, kKVSchemaVersionable | KVOAssetSequenceAction::kVersion)

KVOAssetSequenceAction::KVOAssetSequenceAction()
{
    SetKind(kKindSequenceAction);
    LoadTypeName(kStrSequenceAction);
    (void)m_runtimeWord;
}

void KVOAssetSequenceAction::SetDefaultDuration(uint32_t milliseconds)
{
    RecordDWordChange(m_defaultDuration, kDefaultDuration, nullptr, true);
    m_defaultDuration = milliseconds;
    NotifyChange(kDefaultDuration, 0);
}

void KVOAssetSequenceAction::SetMenuPrompt(const KVString& text)
{
    if (text == m_menuPrompt)
        return;
    RecordStringChange(m_menuPrompt, kMenuPrompt, nullptr, true);
    m_menuPrompt = text;
    NotifyChange(kMenuPrompt, 0);
}

void KVOAssetSequenceAction::SetShortName(const KVString& text)
{
    if (text == m_shortName)
        return;
    RecordStringChange(m_shortName, kShortName, nullptr, true);
    m_shortName = text;
    NotifyChange(kShortName, 0);
}

void KVOAssetSequenceAction::SetDataMode(uint8_t mode)
{
    RecordByteChange(m_dataMode, kDataMode, nullptr, true);
    m_dataMode = mode;
    NotifyChange(kDataMode, 0);
}

void KVOAssetSequenceAction::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kDefaultDuration:
        SetDefaultDuration(record.GetDWord());
        break;
    case kMenuPrompt:
        SetMenuPrompt(KVString(record.GetText()));
        break;
    case kShortName:
        SetShortName(KVString(record.GetText()));
        break;
    case kDataMode:
        SetDataMode(record.GetByte());
        break;
    default:
        KVOAsset::ApplyUndo(record);
        break;
    }
}

void KVOAssetSequenceAction::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        KVOAsset::Serialize(ar);
        ar.WriteString(m_shortName);
        ar.WriteDWord(m_defaultDuration);
        ar.WriteString(m_menuPrompt);
        ar.WriteByte(m_dataMode);
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version != 1 && version != 2)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAsset::Serialize(ar);
    m_shortName = ar.ReadString();
    m_defaultDuration = ar.ReadDWord();
    m_menuPrompt = ar.ReadString();
    if (version == 2)
        m_dataMode = ar.ReadByte();
}

void KVOAssetSequenceAction::UpdatePointAction(KVOAssetSequenceAction* sequence, KVOPresentationPointAction* action)
{
    if (!action || !action->GetActionDataList() || !action->GetDesignElement())
        return;
    bool keepOnly = false;
    if (sequence && action->GetSequenceActionType() == KVPresentationPointAction::kTypeCustom) {
        if (sequence->GetDataMode() == 0)
            return;
        keepOnly = sequence->GetDataMode() > 1;
    } else {
        keepOnly = action->GetSequenceActionType() == KVPresentationPointAction::kTypeAddContent;
    }
    action->GetDesignElement()->UpdateActionData(action->GetActionDataList(), action->GetSequenceActionName(), keepOnly);
}
