// KVPresentationLayoutContext: print flag, snapshot, value, nested layouts and the stored form.
#include "presentation/model/KVPresentationLayoutContext.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVListKinds.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationLayout.h"

KV_IMPLEMENT_SERIAL(KVPresentationLayoutContext, KVUndoObject, 1106, kKVSchemaVersionable | 1)

KVPresentationLayoutContext::KVPresentationLayoutContext()
{
    Init();
}

KVPresentationLayoutContext::KVPresentationLayoutContext(const KVPresentationLayoutContext& other)
    : KVUndoObject(other), KVChangeListener(other)
{
    Init();
    m_flags = other.m_flags;
    KVUndoSuppressor quiet;
    m_nested->CopyFrom(*other.m_nested);
    m_nested->AddListenerToAll(this);
}

void KVPresentationLayoutContext::Init()
{
    m_flags = kPrint;
    m_value = -1;
    auto* list = new KVPresentationLayoutList(32);
    list->EnableUndo();
    m_nested.reset(list);
    m_nested->AddListener(this);
}

KVPresentationLayoutContext::~KVPresentationLayoutContext()
{
    m_nested->RemoveListenerFromAll(this);
    m_nested->RemoveListener(this);
}

KVString KVPresentationLayoutContext::GetIDText() const
{
    KVString text;
    m_id.Format(&text);
    return text;
}

void KVPresentationLayoutContext::TogglePrint()
{
    RecordDWordChange(m_flags & kPrint, kKVContextPrint);
    m_flags ^= kPrint;
    NotifyChange(kKVContextPrint, 0);
}

void KVPresentationLayoutContext::DropSnapshot()
{
    RecordObjectChange(nullptr, kKVContextSnapshot);
    m_snapshot.Destroy();
    NotifyChange(kKVContextSnapshot, 0);
}

void KVPresentationLayoutContext::SetContextValue(int32_t value)
{
    if (m_value == value)
        return;
    RecordLongChange(m_value, kKVContextValue);
    m_value = value;
    NotifyChange(kKVContextValue, 0);
}

void KVPresentationLayoutContext::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (source != m_nested.get())
        return;
    if (code >= 700 && code <= 703)
        NotifyChange(kKVLayoutNested, argument);
    else if (code >= 704 && code <= 706)
        NotifyChange(kKVLayoutNestedRemoved, argument);
}

void KVPresentationLayoutContext::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kKVContextSnapshot:
        DropSnapshot();
        break;
    case kKVContextPrint:
        TogglePrint();
        break;
    case kKVContextValue:
        SetContextValue(record.GetLong());
        break;
    default:
        break;
    }
}

void KVPresentationLayoutContext::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteDWord(m_flags);
        ar.WriteDWord(static_cast<uint32_t>(m_value));
        m_nested->Serialize(ar);
        m_snapshot.Serialize(ar);
        m_id.Serialize(ar);
        m_textBlocks.Serialize(ar);
        m_secondTextBlocks.Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    m_flags = ar.ReadDWord();
    m_value = static_cast<int32_t>(ar.ReadDWord());
    {
        KVUndoSuppressor quiet;
        m_nested->RemoveListenerFromAll(this);
        m_nested->RemoveAll(false);
        m_nested->Serialize(ar);
        RequireListKind<KVPresentationLayout>(*m_nested);
    }
    m_nested->AddListenerToAll(this);
    m_snapshot.Serialize(ar);
    m_id.Serialize(ar);
    m_textBlocks.Serialize(ar);
    m_secondTextBlocks.Serialize(ar);
}
