// KVPresentationPoint: actions, auto-play, searches over the actions and the stored form.
#include "presentation/model/KVPresentationPoint.h"

#include "core/collections/KVMapStringToDWord.h"
#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/model/KVListKinds.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationProperty.h"
#include "presentation/model/KVPresentationSection.h"

KV_IMPLEMENT_SERIAL(KVPresentationPoint, KVNamedUndoObject, 1102, kKVSchemaVersionable | 1)

KVPresentationPoint::KVPresentationPoint()
{
    Init();
}

KVPresentationPoint::KVPresentationPoint(const KVPresentationPoint& other)
    : KVNamedUndoObject(other), KVChangeListener(other)
{
    Init();
    m_autoPlay = other.m_autoPlay;
    m_owner = other.m_owner;
    m_pointValue = other.m_pointValue;
    m_bounds = other.m_bounds;
    KVUndoSuppressor quiet;
    m_actions->CopyFrom(*other.m_actions);
    m_actions->AddListenerToAll(this);
}

void KVPresentationPoint::Init()
{
    m_autoPlay = -1;
    m_owner = nullptr;
    m_pointValue = 0;
    m_bounds = KVRect(0, 0, 0, 0);
    auto* list = new KVPresentationPointActionList(32);
    list->EnableUndo();
    m_actions.reset(list);
    m_actions->AddListener(this);
}

KVPresentationPoint::~KVPresentationPoint()
{
    m_actions->RemoveListenerFromAll(this);
    m_actions->RemoveListener(this);
    if (m_owner)
        RemoveListener(m_owner);
}

KVRef<KVPresentationPoint> KVPresentationPoint::Clone()
{
    auto* copy = new KVPresentationPoint(*this);
    copy->EnableUndo();
    copy->RemoveAllListeners();
    return KVRef<KVPresentationPoint>(copy);
}

KVString KVPresentationPoint::GetIDText() const
{
    KVString text;
    m_id.Format(&text);
    return text;
}

void KVPresentationPoint::SetAutoPlay(int32_t value)
{
    if (m_autoPlay == value)
        return;
    RecordLongChange(m_autoPlay, kKVPointAutoPlay);
    m_autoPlay = value;
    NotifyChange(kKVPointAutoPlay, 0);
}

void KVPresentationPoint::SetOwner(KVPresentationSection* act)
{
    if (m_owner)
        RemoveListener(m_owner);
    m_owner = act;
    if (m_owner)
        AddListener(m_owner);
}

void KVPresentationPoint::AddAction(KVPresentationPointAction* action)
{
    if (!action)
        return;
    action->AddListener(this);
    m_actions->AddTail(action);
}

void KVPresentationPoint::RemoveNestedActions(KVPresentationPointAction* action)
{
    const KVString target = action->GetActorTarget();
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;) {
        KVPresentationPointAction* other = m_actions->GetNextAction(pos);
        if (other == action || other->GetDependentAction() != action)
            continue;
        if (other->GetActorTarget().Find(target) == 0 && !target.IsEmpty()) {
            RemoveAction(other);
            // The list changed under the walk: start again.
            pos = m_actions->GetHeadPosition();
        }
    }
}

bool KVPresentationPoint::RemoveAction(KVPresentationPointAction* action)
{
    if (!action)
        return false;
    KVRef<KVPresentationPointAction> hold(action);
    RemoveNestedActions(action);
    KVPOSITION pos = m_actions->Find(action);
    if (!pos)
        return false;
    action->RemoveListener(this);
    m_actions->RemoveAt(pos);
    NotifyChange(kKVPointActionRemoved, KVChangeArgOf(action));
    return true;
}

void KVPresentationPoint::MoveActionHere(KVPresentationPoint* source, KVPresentationPointAction* action)
{
    if (action) {
        KVRef<KVPresentationPointAction> hold(action);
        if (source)
            source->RemoveAction(action);
        action->AddListener(this);
        m_actions->AddHead(action);
    }
    NotifyChange(kKVPointActionMoved, KVChangeArgOf(this));
}

KVPresentationPointAction* KVPresentationPoint::FindActionByInstance(int32_t actorId) const
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = m_actions->GetNextAction(pos);
        if (action->GetActorInstanceID() == actorId)
            return action;
    }
    return nullptr;
}

KVPresentationPointAction* KVPresentationPoint::FindActionBySequence(int32_t actorId, const KVString& name) const
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = m_actions->GetNextAction(pos);
        if ((actorId == -1 || action->GetActorInstanceID() == actorId) && action->GetSequenceActionName() == name)
            return action;
    }
    return nullptr;
}

KVActionData* KVPresentationPoint::FindActionData(int32_t actorId, const KVString& containerName,
                                                  KVPresentationPointAction** found,
                                                  const KVString* sequenceName) const
{
    if (found)
        *found = nullptr;
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = m_actions->GetNextAction(pos);
        if (action->GetActorInstanceID() != actorId)
            continue;
        if (sequenceName && action->GetSequenceActionName() != *sequenceName)
            continue;
        if (KVActionData* data = action->FindActionData(containerName)) {
            if (found)
                *found = action;
            return data;
        }
    }
    return nullptr;
}

void KVPresentationPoint::CountActorNames(KVMapStringToDWord& map) const
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;) {
        const KVString name = m_actions->GetNextAction(pos)->GetActorName();
        uint32_t count = 0;
        const bool present = map.Lookup(name, count);
        if (!present)
            count = 0xFFFFFFFF;
        map.SetAt(name, present ? count + 1 : count);
    }
}

void KVPresentationPoint::ApplyActorDepths(const KVUndoMapDWORDToDWORD& map)
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;)
        m_actions->GetNextAction(pos)->SetDepthFromMap(map);
}

void KVPresentationPoint::Offset(int32_t dx, int32_t dy)
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;)
        m_actions->GetNextAction(pos)->Offset(dx, dy);
}

void KVPresentationPoint::ResetActionData()
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;)
        m_actions->GetNextAction(pos)->ResetActionData();
}

void KVPresentationPoint::RetargetActions(KVPresentation* presentation, KVUndoMapDWORDToDWORD& actorMap,
                                          KVUndoMapDWORDToDWORD& depthMap)
{
    m_id.Generate();
    m_actions->Retarget(presentation, actorMap, depthMap);
}

KVPresentationPointAction* KVPresentationPoint::GetContentAction() const
{
    for (KVPOSITION pos = m_actions->GetTailPosition(); pos;) {
        KVPresentationPointAction* action = static_cast<KVPresentationPointAction*>(m_actions->GetPrev(pos));
        if (action->GetSequenceActionType() == KVPresentationPointAction::kTypeAddActor)
            return action;
    }
    return nullptr;
}

namespace {

// The data takes a value from outside: marked changed, no longer the stored copy's.
void MarkSet(KVActionData* data)
{
    data->SetFlags((data->GetFlags() | KVActionData::kChanged) & ~KVActionData::kStoredCopy);
}

void SetPlainText(KVActionData* data, const KVString& text)
{
    if (auto* field = dynamic_cast<KVActionTextFieldData*>(data)) {
        KVRenderActionTextFormatBlockList blocks = field->GetText();
        blocks.m_text = text;
        field->SetText(blocks);
    }
}

} // namespace

void KVPresentationPoint::ApplyProperties(const KVPresentationProperty* records, int count, bool force)
{
    KVPresentationPointAction* action = GetContentAction();
    if (!action)
        return;
    for (int i = 0; i < count; ++i) {
        const KVPresentationProperty& record = records[i];
        if (record.m_value.IsEmpty() && !force)
            continue;
        action->GetVariables().SetMember(record.m_key, KVRenderActionObject(record.m_value));
        if (KVActionData* data = action->FindActionData(record.m_key)) {
            MarkSet(data);
            SetPlainText(data, record.m_value);
        }
    }
}

void KVPresentationPoint::ReplaceListingMedia(const KVString& prefix, const KVString& format,
                                              const std::vector<KVString>& first, const std::vector<KVString>& second)
{
    KVPresentationPointAction* action = GetContentAction();
    if (!action)
        return;
    for (size_t i = 0; i < first.size() && i < second.size(); ++i) {
        KVString name;
        name.Format(u"%s%d", prefix.GetString(), static_cast<int>(i + 1));
        KVActionData* data = action->FindActionData(name);
        if (!data)
            break;
        MarkSet(data);
        if (auto* general = dynamic_cast<KVActionGeneralData*>(data)) {
            KVString media;
            media.Format(format.GetString(), first[i].GetString(), u"KV");
            general->SetMedia(media);
        }
        for (const char16_t* suffix : {u"Title", u"Desc"}) {
            if (KVActionData* text = action->FindActionData(name + suffix)) {
                MarkSet(text);
                SetPlainText(text, second[i]);
            }
        }
    }
}

void KVPresentationPoint::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (source == m_actions.get() && code >= 700 && code <= 707)
        NotifyChange(kKVPointActionsChanged, argument);
}

void KVPresentationPoint::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kKVPointAutoPlay:
        SetAutoPlay(record.GetLong());
        break;
    case kKVPointActionMoved:
        break;
    default:
        KVNamedUndoObject::ApplyUndo(record);
        break;
    }
}

void KVPresentationPoint::Serialize(KVArchive& ar)
{
    SerializePoint(ar);
}

void KVPresentationPoint::SerializePoint(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVNamedUndoObject::Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_autoPlay));
        ar.WriteDWord(m_pointValue);
        WriteSWFRect(ar, m_bounds);
        ar.FlushBits();
        m_actions->Serialize(ar);
        m_id.Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVNamedUndoObject::Serialize(ar);
    m_autoPlay = static_cast<int32_t>(ar.ReadDWord());
    m_pointValue = ar.ReadDWord();
    ReadSWFRect(ar, m_bounds);
    ar.ResetBits();
    {
        KVUndoSuppressor quiet;
        m_actions->RemoveListenerFromAll(this);
        m_actions->RemoveAll(false);
        m_actions->Serialize(ar);
        RequireListKind<KVPresentationPointAction>(*m_actions);
    }
    m_actions->AddListenerToAll(this);
    m_actions->RelinkDependencies();
    m_id.Serialize(ar);
}
