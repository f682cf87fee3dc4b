// KVPresentationSection: the points of an act, point removal with its actors, and the stored form.
#include "presentation/model/KVPresentationSection.h"

#include <vector>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVListKinds.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"

KV_IMPLEMENT_SERIAL(KVPresentationSection, KVNamedUndoObject, 1101, kKVSchemaVersionable | 1)

KVPresentationSection::KVPresentationSection()
{
    Init();
}

KVPresentationSection::KVPresentationSection(KVPresentation* presentation, const KVString& name)
{
    Init();
    m_owner = presentation;
    KVUndoSuppressor quiet;
    KVNamedUndoObject::SetName(name);
}

KVPresentationSection::KVPresentationSection(const KVPresentationSection& other)
    : KVNamedUndoObject(other), KVChangeListener(other)
{
    Init();
    m_sectionValue = other.m_sectionValue;
    m_owner = other.m_owner;
}

void KVPresentationSection::Init()
{
    m_owner = nullptr;
    m_sectionValue = 0;
    auto* list = new KVPresentationPointList(32);
    list->EnableUndo();
    m_points.reset(list);
    m_points->AddListener(this);
}

KVPresentationSection::~KVPresentationSection()
{
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;) {
        KVPresentationPoint* point = m_points->GetNextPoint(pos);
        if (point->GetOwner() == this)
            point->SetOwner(nullptr);
        point->RemoveListener(this);
    }
    m_points->RemoveListener(this);
}

KVRef<KVPresentationSection> KVPresentationSection::Clone(KVChangeListener* listener)
{
    auto* copy = new KVPresentationSection(*this);
    copy->EnableUndo();
    KVRef<KVPresentationSection> held(copy);
    KVUndoSuppressor quiet;
    copy->m_points->CopyFrom(*m_points, listener);
    for (KVPOSITION pos = copy->m_points->GetHeadPosition(); pos;) {
        KVPresentationPoint* point = copy->m_points->GetNextPoint(pos);
        point->SetOwner(copy);
    }
    return held;
}

KVPresentationPoint* KVPresentationSection::GetPointAt(int index) const
{
    KVPOSITION pos = m_points->FindIndex(index);
    return pos ? m_points->GetPointAt(pos) : nullptr;
}

KVPresentationPoint* KVPresentationSection::AddPoint()
{
    auto* point = new KVPresentationPoint;
    point->EnableUndo();
    KVRef<KVPresentationPoint> hold(point);
    point->SetOwner(this);
    m_points->AddTail(point);
    NotifyChange(kKVSectionPointAdded, KVChangeArgOf(this));
    return point;
}

bool KVPresentationSection::AppendPoint(KVPresentationPoint* point)
{
    if (!point || !m_points)
        return false;
    point->SetOwner(this);
    m_points->AddTail(point);
    return true;
}

void KVPresentationSection::InsertPointAfter(KVPresentationPoint* point, KVPresentationPoint* newPoint)
{
    if (!newPoint)
        return;
    newPoint->SetOwner(this);
    KVPOSITION pos = point ? m_points->Find(point) : nullptr;
    if (pos)
        m_points->InsertAfter(pos, newPoint);
    else
        m_points->AddTail(newPoint);
}

void KVPresentationSection::InsertPointBefore(KVPresentationPoint* point, KVPresentationPoint* newPoint)
{
    if (!newPoint)
        return;
    newPoint->SetOwner(this);
    KVPOSITION pos = point ? m_points->Find(point) : nullptr;
    if (pos)
        m_points->InsertBefore(pos, newPoint);
    else
        m_points->AddHead(newPoint);
}

KVPresentationPoint* KVPresentationSection::RemovePoint(KVPresentationPoint* point)
{
    KVPOSITION pos = point ? m_points->Find(point) : nullptr;
    if (!pos)
        return point;
    KVRef<KVPresentationPoint> hold(point);
    KVPOSITION after = pos;
    m_points->GetNext(after);
    KVPresentationPoint* next = after ? m_points->GetPointAt(after) : nullptr;
    KVPOSITION before = pos;
    m_points->GetPrev(before);
    KVPresentationPoint* previous = before ? m_points->GetPointAt(before) : nullptr;

    // Actors that enter at this point leave with it; its removals move on to the next point.
    std::vector<int32_t> actors;
    std::vector<KVPresentationPointAction*> removals;
    KVPresentationPointActionList* actions = point->GetActionList();
    for (KVPOSITION at = actions->GetHeadPosition(); at;) {
        KVPresentationPointAction* action = actions->GetNextAction(at);
        const int32_t type = action->GetSequenceActionType();
        if (type == KVPresentationPointAction::kTypeAddActor || type == KVPresentationPointAction::kTypeAddSound)
            actors.push_back(action->GetActorInstanceID());
        else if (type == KVPresentationPointAction::kTypeRemoveActor && next)
            removals.push_back(action);
    }
    for (KVPresentationPointAction* action : removals)
        next->MoveActionHere(point, action);
    if (m_owner) {
        for (int32_t actor : actors)
            m_owner->RemoveActor(actor);
    }

    KVPresentationPoint* current = m_owner ? m_owner->GetCurrentPoint() : nullptr;
    if (current == point && m_owner) {
        // The next point takes the current stop over, or the previous one after the last; the
        // act's only point leaves the current stop as it is.
        if (KVPresentationPoint* successor = next ? next : previous) {
            m_owner->SetCurrentPoint(successor);
            current = m_owner->GetCurrentPoint();
        }
    }
    point->SetOwner(nullptr);
    m_points->RemoveAt(m_points->Find(point));
    if (m_points->IsEmpty())
        return nullptr;
    return current;
}

KVPresentationPointAction* KVPresentationSection::FindActionBySequence(int32_t actorId, const KVString& name) const
{
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;) {
        if (KVPresentationPointAction* action = m_points->GetNextPoint(pos)->FindActionBySequence(actorId, name))
            return action;
    }
    return nullptr;
}

KVActionData* KVPresentationSection::FindActionData(int32_t actorId, const KVString& containerName,
                                                    KVPresentationPointAction** action, KVPresentationPoint** point,
                                                    const KVString* sequenceName) const
{
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;) {
        KVPresentationPoint* at = m_points->GetNextPoint(pos);
        if (KVActionData* data = at->FindActionData(actorId, containerName, action, sequenceName)) {
            if (point)
                *point = at;
            return data;
        }
    }
    if (point)
        *point = nullptr;
    return nullptr;
}

KVPresentationPoint* KVPresentationSection::FindPointByIdText(const KVString& text) const
{
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;) {
        KVPresentationPoint* point = m_points->GetNextPoint(pos);
        if (point->GetIDText() == text)
            return point;
    }
    return nullptr;
}

void KVPresentationSection::CountActorNames(KVMapStringToDWord& map) const
{
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;)
        m_points->GetNextPoint(pos)->CountActorNames(map);
}

void KVPresentationSection::Offset(int32_t dx, int32_t dy)
{
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;)
        m_points->GetNextPoint(pos)->Offset(dx, dy);
}

void KVPresentationSection::RetargetActions(KVPresentation* presentation, KVUndoMapDWORDToDWORD& actorMap,
                                            KVUndoMapDWORDToDWORD& depthMap)
{
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;)
        m_points->GetNextPoint(pos)->RetargetActions(presentation, actorMap, depthMap);
}

void KVPresentationSection::SetName(const char16_t* name)
{
    KVNamedUndoObject::SetName(name);
    if (m_owner)
        m_owner->GetSectionList()->Resort(this);
}

void KVPresentationSection::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (source == m_points.get()) {
        // A point's owner follows its place in the list, also when undo or redo puts it back
        // or takes it out: the act it shows in is found through the owner.
        auto* listed = reinterpret_cast<KVUndoObject*>(argument);
        auto* point = dynamic_cast<KVPresentationPoint*>(listed);
        if (code >= 700 && code <= 703) {
            if (point && point->GetOwner() != this)
                point->SetOwner(this);
            NotifyChange(kKVSectionPointAdded, argument);
        } else if (code >= 704 && code <= 706) {
            if (point && point->GetOwner() == this)
                point->SetOwner(nullptr);
            NotifyChange(kKVSectionPointRemoved, argument);
        }
        return;
    }
    auto* point = dynamic_cast<KVPresentationPoint*>(source);
    if (!point)
        return;
    switch (code) {
    case kKVPointActionsChanged:
        NotifyChange(kKVSectionPointChanged, KVChangeArgOf(point));
        break;
    case kKVPointActionMoved:
        NotifyChange(kKVPointActionMoved, argument);
        NotifyChange(kKVSectionPointChanged, KVChangeArgOf(point));
        break;
    case kKVActionPosition:
        NotifyChange(kKVActionPosition, argument);
        break;
    default:
        break;
    }
}

void KVPresentationSection::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kKVChangeName && record.m_valueType == KVUndoValueType::text)
        SetName(record.GetText());
}

void KVPresentationSection::SetThumbnail(const KVMemoryDIB& picture)
{
    m_thumbnail.CopyFrom(picture);
    m_thumbnailStale = false;
    MakeFadedThumbnail();
    NotifyChange(kKVSectionThumbnail, 0);
}

void KVPresentationSection::MakeFadedThumbnail()
{
    m_fadedThumbnail.Destroy();
    if (!m_thumbnail.IsValid())
        return;
    m_fadedThumbnail.CopyFrom(m_thumbnail);
    m_fadedThumbnail.ApplyAlphaGradient(255, 0, true);
}

void KVPresentationSection::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVNamedUndoObject::Serialize(ar);
        m_points->Serialize(ar);
        ar.WriteDWord(m_sectionValue);
        m_thumbnail.Serialize(ar);
        m_id.Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVNamedUndoObject::Serialize(ar);
    {
        KVUndoSuppressor quiet;
        m_points->RemoveAll(false);
        m_points->Serialize(ar);
        RequireListKind<KVPresentationPoint>(*m_points);
    }
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;)
        m_points->GetNextPoint(pos)->AddListener(this);
    m_sectionValue = ar.ReadDWord();
    m_thumbnail.Serialize(ar);
    MakeFadedThumbnail();
    m_id.Serialize(ar);
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;)
        m_points->GetNextPoint(pos)->SetOwner(this);
}
