// The product's stop: its extra word, relayed action changes and stored form.
#include "assets/product/KVOPresentationPoint.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "presentation/actions/KVPresentationPointAction.h"

KV_IMPLEMENT_SERIAL(KVOPresentationPoint, KVPresentationPoint, 11011, kKVSchemaVersionable | 1)

KVRef<KVPresentationPoint> KVOPresentationPoint::Clone()
{
    auto* copy = new KVOPresentationPoint(*this);
    copy->EnableUndo();
    copy->RemoveAllListeners();
    return KVRef<KVPresentationPoint>(copy);
}

void KVOPresentationPoint::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (auto* action = dynamic_cast<KVPresentationPointAction*>(source)) {
        if (code != kNotRelayedCode)
            NotifyChange(code, KVChangeArgOf(action));
        return;
    }
    KVPresentationPoint::OnChange(source, code, argument);
}

void KVOPresentationPoint::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kIgnoredUndoCode)
        return;
    KVPresentationPoint::ApplyUndo(record);
}

void KVOPresentationPoint::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVPresentationPoint::Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_extraWord));
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVPresentationPoint::Serialize(ar);
    m_extraWord = static_cast<int32_t>(ar.ReadDWord());
}
