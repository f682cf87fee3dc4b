// KVPresentationPlaybackPoint: the tree's links, queries, actor state, actor removal and stored forms.
#include "presentation/model/KVPresentationPlaybackPoint.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentation.h"
#include "swf/model/KVRenderDictionary.h"

KV_IMPLEMENT_SERIAL(KVPresentationPlaybackPoint, KVObject, 1107, kKVSchemaVersionable | 1)

namespace {

// Stored chains nest one record per stop; a chain deeper than this is refused rather than
// allowed to exhaust the stack.
constexpr int kMaxStoredDepth = 1500;
thread_local int t_loadDepth = 0;

struct DepthGuard {
    DepthGuard()
    {
        if (++t_loadDepth > kMaxStoredDepth) {
            --t_loadDepth;
            ThrowArchiveException(KVArchiveException::badSchema);
        }
    }
    ~DepthGuard() { --t_loadDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

KVRef<KVPresentationPointActionList> NewActionList()
{
    auto* list = new KVPresentationPointActionList(32);
    list->EnableUndo();
    return KVRef<KVPresentationPointActionList>(list);
}

} // namespace

KVPresentationPlaybackPoint::KVPresentationPlaybackPoint()
{
    m_actions = NewActionList();
}

KVPresentationPlaybackPoint::KVPresentationPlaybackPoint(const KVUniqueID& id, KVPresentationPlaybackPoint* previous)
    : m_previous(previous), m_id(id)
{
    m_actions = NewActionList();
    SetOwnText(new KVRenderActionTextFormatBlockList);
}

KVPresentationPlaybackPoint::KVPresentationPlaybackPoint(KVPresentationPoint* point, KVPresentationLayout* layout,
                                                         const KVUniqueID& id, KVPresentationPlaybackPoint* previous)
    : m_previous(previous), m_id(id), m_layout(layout), m_point(point)
{
    if (point) {
        m_autoPlay = static_cast<uint32_t>(point->GetAutoPlay());
        point->AddListener(this);
        m_actions.reset(point->GetActionList());
    } else {
        m_actions = NewActionList();
    }
    if (layout)
        layout->AddListener(this);
}

KVPresentationPlaybackPoint::~KVPresentationPlaybackPoint()
{
    Detach();
    for (KVPresentationPlaybackPoint* child : m_children.GetStops()) {
        if (child != m_next)
            delete child;
    }
    m_children.RemoveAll();
    // The next chain is freed iteratively: a long tour must not exhaust the stack.
    KVPresentationPlaybackPoint* next = m_next;
    m_next = nullptr;
    while (next) {
        KVPresentationPlaybackPoint* after = next->m_next;
        next->m_next = nullptr;
        delete next;
        next = after;
    }
    SetOwnText(nullptr);
}

void KVPresentationPlaybackPoint::Detach()
{
    if (m_point)
        m_point->RemoveListener(this);
    if (m_layout)
        m_layout->RemoveListener(this);
}

void KVPresentationPlaybackPoint::SetOwnText(KVRenderActionTextFormatBlockList* text)
{
    if (m_flags & kOwnsText)
        delete m_text;
    m_text = text;
    if (text)
        m_flags |= kOwnsText;
    else
        m_flags &= ~kOwnsText;
}

KVString KVPresentationPlaybackPoint::GetIDText() const
{
    KVString text;
    m_id.Format(&text);
    return text;
}

void KVPresentationPlaybackPoint::SetNext(KVPresentationPlaybackPoint* stop)
{
    if (stop == m_next)
        return;
    delete m_next;
    m_next = stop;
    if (stop)
        stop->m_previous = this;
}

void KVPresentationPlaybackPoint::AddChild(KVPresentationPlaybackPoint* stop)
{
    if (!stop)
        return;
    stop->m_previous = this;
    m_children.AddTail(stop);
}

KVPresentationPlaybackPoint* KVPresentationPlaybackPoint::GetLast()
{
    KVPresentationPlaybackPoint* last = this;
    while (last->m_next)
        last = last->m_next;
    return last;
}

template <class Visit>
KVPresentationPlaybackPoint* KVPresentationPlaybackPoint::Walk(Visit&& visit)
{
    // Along the next chain without recursion; into child chains recursively.
    for (KVPresentationPlaybackPoint* stop = this; stop; stop = stop->m_next) {
        if (visit(stop))
            return stop;
        for (KVPresentationPlaybackPoint* child : stop->m_children.GetStops()) {
            if (KVPresentationPlaybackPoint* found = child->Walk(visit))
                return found;
        }
    }
    return nullptr;
}

KVPresentationPlaybackPoint* KVPresentationPlaybackPoint::FindById(const KVUniqueID& id)
{
    return Walk([&](KVPresentationPlaybackPoint* stop) { return stop->m_id == id; });
}

KVPresentationPlaybackPoint* KVPresentationPlaybackPoint::Find(const KVPresentationPoint* point,
                                                               const KVPresentationLayout* layout)
{
    return Walk([&](KVPresentationPlaybackPoint* stop) {
        return stop->m_point.get() == point && stop->m_layout.get() == layout;
    });
}

int32_t KVPresentationPlaybackPoint::FindActorOfActionData(const KVActionData* data) const
{
    int32_t actor = 0;
    const_cast<KVPresentationPlaybackPoint*>(this)->Walk([&](KVPresentationPlaybackPoint* stop) {
        actor = stop->m_actions->FindActorOfAction(data);
        return actor != 0;
    });
    return actor;
}

KVPresentationPointAction* KVPresentationPlaybackPoint::FindAction(int32_t actionId, int32_t actorId) const
{
    return m_actions->FindAction(actionId, actorId);
}

KVPresentationPointAction* KVPresentationPlaybackPoint::FindActionByTarget(const KVString& target,
                                                                           const KVString& sequenceName) const
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = m_actions->GetNextAction(pos);
        if (KVPresentationPointAction::FormatActorClipName(action->GetActorInstanceID()) == target &&
            action->GetSequenceActionName() == sequenceName)
            return action;
    }
    return nullptr;
}

KVPresentationPlaybackPoint* KVPresentationPlaybackPoint::FindLayoutStop()
{
    for (KVPresentationPlaybackPoint* stop = this; stop; stop = stop->m_previous) {
        if (stop->m_point && stop->m_point.get() == stop->m_layout.get())
            return stop;
    }
    return nullptr;
}

int KVPresentationPlaybackPoint::GetIndexInLayout() const
{
    if (!m_layout || !m_point)
        return -1;
    return m_layout->GetChildIndex(m_point.get());
}

bool KVPresentationPlaybackPoint::IsPrintPoint() const
{
    if (!m_layout || !m_point)
        return true;
    return m_layout->IsPrintPoint(m_point.get());
}

KVString KVPresentationPlaybackPoint::GetSnapshotSpriteName() const
{
    KVString name;
    name.Format(u"__KVPP-%s", GetIDText().GetString());
    return name;
}

void KVPresentationPlaybackPoint::UpdateState(bool recursive, uint32_t flag)
{
    for (KVPresentationPlaybackPoint* stop = this; stop; stop = recursive ? stop->m_next : nullptr) {
        stop->m_state.Clear();
        if (stop->m_previous)
            stop->m_state.Copy(stop->m_previous->m_state);
        // The flag word says whether orphan actions are pruned.
        stop->m_state.Update(*stop->m_actions, (flag & 0x1) != 0);
        stop->m_state.GetTotalDuration();
        stop->m_state.NotifyChanged();
        if (!recursive)
            break;
        for (KVPresentationPlaybackPoint* child : stop->m_children.GetStops())
            child->UpdateState(true, flag);
    }
}

void KVPresentationPlaybackPoint::ApplyActions(KVActionRuntime* runtime, const KVPresentationPointAction* designated,
                                               bool preview)
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = m_actions->GetNextAction(pos);
        action->ModifyFlags(KVPresentationPointAction::kRunBits, 0);
        action->PrepareVariables(runtime, designated, preview);
    }
}

bool KVPresentationPlaybackPoint::InsertIntoLayout(KVPresentationLayout* layout, KVPresentationPoint* point)
{
    if (!layout || !point)
        return false;
    bool dropped = false;
    KVPresentationPoint* target = point;
    for (KVPresentationPlaybackPoint* stop = this; stop; stop = stop->m_next) {
        if (!target) {
            // The act ends: a new point follows the last one.
            KVPresentationSection* act = layout->GetSection();
            if (!act)
                break;
            KVPresentation* presentation = layout->GetPresentation();
            KVRef<KVPresentationPoint> made(presentation ? presentation->CreatePoint() : nullptr);
            if (!made) {
                auto* plain = new KVPresentationPoint;
                plain->EnableUndo();
                made.reset(plain);
            }
            act->AppendPoint(made.get());
            target = made.get();
        }
        while (!stop->m_actions->IsEmpty()) {
            KVRef<KVPresentationPointAction> action(static_cast<KVPresentationPointAction*>(stop->m_actions->GetHead()));
            stop->m_actions->RemoveAt(stop->m_actions->GetHeadPosition());
            target->AddAction(action.get());
        }
        dropped = layout->InvalidateSnapshot(target) || dropped;
        int index = 0;
        for (KVPresentationPlaybackPoint* child : stop->m_children.GetStops()) {
            KVPresentationLayout* nested = layout->GetNestedLayoutAt(target, index++);
            if (!nested && layout->GetPresentation())
                nested = layout->CreateNestedLayout(target, layout->GetPresentation()->CreateSection());
            if (nested)
                dropped = child->InsertIntoLayout(nested, nested) || dropped;
        }
        // The next stop of the layout, or none at the end of its act.
        const int at = layout->GetChildIndex(target);
        target = target == layout || at > 0 ? layout->GetChildAt(at + 1) : nullptr;
    }
    return dropped;
}

void KVPresentationPlaybackPoint::RetargetActions(int32_t actorId, int32_t depth)
{
    Walk([&](KVPresentationPlaybackPoint* stop) {
        for (KVPOSITION pos = stop->m_actions->GetHeadPosition(); pos;)
            stop->m_actions->GetNextAction(pos)->RenumberActor(actorId, depth);
        stop->m_actions->RelinkDependencies();
        return false;
    });
}

bool KVPresentationPlaybackPoint::RemoveActionsOfActor(int32_t actorId, bool thisStop, bool recursive)
{
    bool removed = false;
    auto strip = [&](KVPresentationPlaybackPoint* stop) {
        KVPresentationPointActionList& list = *stop->m_actions;
        for (KVPOSITION pos = list.GetHeadPosition(); pos;) {
            KVPOSITION here = pos;
            KVPresentationPointAction* action = list.GetNextAction(pos);
            if (action->DependsOnActor(actorId)) {
                KVRef<KVPresentationPointAction> hold(action);
                list.RemoveAt(here);
                removed = true;
            }
        }
    };
    if (thisStop)
        strip(this);
    if (recursive) {
        if (m_next)
            m_next->Walk([&](KVPresentationPlaybackPoint* stop) {
                strip(stop);
                return false;
            });
        for (KVPresentationPlaybackPoint* child : m_children.GetStops())
            child->Walk([&](KVPresentationPlaybackPoint* stop) {
                strip(stop);
                return false;
            });
    }
    return removed;
}

bool KVPresentationPlaybackPoint::MarkActorStops(int32_t actorId)
{
    bool any = false;
    Walk([&](KVPresentationPlaybackPoint* stop) {
        if (stop->m_actions->HasActor(actorId)) {
            stop->m_flags |= kMarked;
            any = true;
        } else {
            stop->m_flags &= ~kMarked;
        }
        return false;
    });
    return any;
}

KVPresentationPlaybackPoint* KVPresentationPlaybackPoint::CopyPrintable(KVPresentationPlaybackPoint* previous) const
{
    KVPresentationPlaybackPoint* first = nullptr;
    KVPresentationPlaybackPoint* last = previous;
    for (const KVPresentationPlaybackPoint* stop = this; stop; stop = stop->m_next) {
        KVPresentationLayoutContext* context = stop->m_layout ? stop->m_layout->LookupContext(stop->m_point.get())
                                                              : nullptr;
        if (!stop->IsPrintPoint() || !context || !context->HasSnapshot())
            continue;
        auto* copy = new KVPresentationPlaybackPoint(stop->m_id, last);
        copy->m_layout = stop->m_layout;
        copy->m_point = stop->m_point;
        copy->SetOwnText(nullptr);
        copy->m_text = &context->GetSecondTextBlocks();
        copy->m_snapshot.CopyFrom(context->GetSnapshot());
        for (const KVPresentationPlaybackPoint* child : stop->m_children.GetStops()) {
            if (KVPresentationPlaybackPoint* chain = child->CopyPrintable(copy))
                copy->AddChild(chain);
        }
        if (!first)
            first = copy;
        else
            last->SetNext(copy);
        last = copy;
    }
    return first;
}

int KVPresentationPlaybackPoint::CountMissingSnapshots(bool sameLayoutOnly) const
{
    int count = 0;
    for (const KVPresentationPlaybackPoint* stop = this; stop; stop = stop->m_next) {
        if (sameLayoutOnly && stop->m_layout != m_layout)
            break;
        if (stop->m_layout && !stop->m_layout->HasSnapshot(stop->m_point.get()))
            ++count;
        if (!sameLayoutOnly) {
            for (const KVPresentationPlaybackPoint* child : stop->m_children.GetStops())
                count += child->CountMissingSnapshots(false);
        }
    }
    return count;
}

void KVPresentationPlaybackPoint::FreeSnapshots()
{
    Walk([](KVPresentationPlaybackPoint* stop) {
        stop->m_snapshot.Destroy();
        return false;
    });
}

int KVPresentationPlaybackPoint::InvalidateSnapshots(int32_t actorId)
{
    int count = 0;
    Walk([&](KVPresentationPlaybackPoint* stop) {
        if ((actorId == -1 || stop->m_state.HasElement(actorId)) && stop->m_layout &&
            stop->m_layout->InvalidateSnapshot(stop->m_point.get()))
            ++count;
        // The act thumbnail shows its points' own actors, whichever stop is walked. Only an edit of
        // one of them renews it: a redraw of every stop (a new mode, a save) leaves it as stored.
        KVPresentationSection* act = stop->m_layout ? stop->m_layout->GetSection() : nullptr;
        if (act && actorId != -1 && act->GetThumbnail().IsValid() &&
            act->FindActionBySequence(actorId, KVString(u"KVAddActor")))
            act->MarkThumbnailStale();
        return false;
    });
    return count;
}

int KVPresentationPlaybackPoint::InvalidateSnapshotsFrom(const KVPresentationPoint* point)
{
    if (!point)
        return 0;
    KVPresentationPlaybackPoint* found =
        Walk([&](KVPresentationPlaybackPoint* stop) { return stop->m_point.get() == point; });
    return found ? found->InvalidateSnapshots(-1) : 0;
}

int KVPresentationPlaybackPoint::AddSnapshotSprites(KVRenderDictionary* dictionary, double scale,
                                                    const char16_t* nameFormat, bool printPointsOnly)
{
    int added = 0;
    if (!dictionary)
        return added;
    Walk([&](KVPresentationPlaybackPoint* stop) {
        const KVMemoryDIB& snapshot = stop->m_snapshot;
        if (!snapshot.IsValid() || (printPointsOnly && !stop->IsPrintPoint()))
            return false;
        std::unique_ptr<KVMemoryDIB> scaled;
        if (scale != 1.0) {
            scaled = snapshot.CreateScaledByFactor(scale, false);
            if (!scaled || !scaled->IsValid())
                return false;
        }
        KVString name;
        name.Format(nameFormat, stop->GetIDText().GetString());
        dictionary->RemoveNamedWithDependencies(name);
        if (dictionary->AddImageSprite(scaled ? *scaled : snapshot, name))
            ++added;
        return false;
    });
    return added;
}

void KVPresentationPlaybackPoint::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (!m_point || source != m_point.get())
        return;
    if (code == kKVPointActionsChanged)
        UpdateState(true, 0);
    else if (code == kKVPointAutoPlay)
        m_autoPlay = static_cast<uint32_t>(m_point->GetAutoPlay());
}

void KVPresentationPlaybackPoint::TakeActionList()
{
    m_actions = NewActionList();
}

void KVPresentationPlaybackPoint::Serialize(KVArchive& ar)
{
    // Each following stop nests in the record before it; a chain deeper than the reader takes is
    // refused when written too, so that no file is made that cannot be read back.
    DepthGuard depth;
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteDWord(m_autoPlay);
        m_actions->SerializeElements(ar);
        ar.WriteCount(static_cast<uint32_t>(m_children.GetCount()));
        for (KVPresentationPlaybackPoint* child : m_children.GetStops())
            ar.WriteObject(child);
        m_id.Serialize(ar);
        ar.WriteObject(m_text);
        ar.WriteObject(m_next);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    m_autoPlay = ar.ReadDWord();
    TakeActionList();
    m_actions->SerializeElements(ar);
    m_actions->RelinkDependencies();
    const uint32_t count = ar.ReadCount();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<KVObject> object(ar.ReadObject());
        auto* child = dynamic_cast<KVPresentationPlaybackPoint*>(object.get());
        if (object && !child)
            ThrowArchiveException(KVArchiveException::badSchema);
        if (child) {
            object.release();
            AddChild(child);
        }
    }
    m_id.Serialize(ar);
    {
        std::unique_ptr<KVObject> object(ar.ReadObject());
        auto* text = dynamic_cast<KVRenderActionTextFormatBlockList*>(object.get());
        if (object && !text)
            ThrowArchiveException(KVArchiveException::badSchema);
        object.release();
        SetOwnText(text);
    }
    std::unique_ptr<KVObject> object(ar.ReadObject());
    auto* next = dynamic_cast<KVPresentationPlaybackPoint*>(object.get());
    if (object && !next)
        ThrowArchiveException(KVArchiveException::badSchema);
    object.release();
    SetNext(next);
}

void KVPresentationPlaybackPoint::SerializeActorActions(KVArchive& ar, int32_t actorId)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        m_actions->SerializeActorActions(ar, actorId);
        KVPresentationPlaybackPointList marked;
        for (KVPresentationPlaybackPoint* child : m_children.GetStops()) {
            if (child->m_flags & kMarked)
                marked.AddTail(child);
        }
        marked.Serialize(ar, actorId);
        const bool nextMarked = m_next && (m_next->m_flags & kMarked);
        ar.WriteByte(nextMarked ? 1 : 0);
        if (nextMarked)
            m_next->SerializeActorActions(ar, actorId);
        return;
    }
    DepthGuard depth;
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    TakeActionList();
    m_actions->SerializeActorActions(ar, actorId);
    KVPresentationPlaybackPointList loaded;
    try {
        loaded.Load(ar);
    } catch (...) {
        for (KVPresentationPlaybackPoint* stop : loaded.GetStops())
            delete stop;
        throw;
    }
    for (KVPresentationPlaybackPoint* child : loaded.GetStops())
        AddChild(child);
    if (ar.ReadByte() == 1) {
        auto next = std::make_unique<KVPresentationPlaybackPoint>();
        next->m_previous = this;
        next->SerializeActorActions(ar, actorId);
        SetNext(next.release());
    }
}

void KVPresentationPlaybackPointList::Serialize(KVArchive& ar, int32_t actorId)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(0);
        uint32_t count = 0;
        for (KVPresentationPlaybackPoint* stop : m_stops)
            count += (stop->GetFlags() & kMarked) ? 1 : 0;
        ar.WriteCount(count);
        for (KVPresentationPlaybackPoint* stop : m_stops) {
            if (stop->GetFlags() & kMarked)
                stop->SerializeActorActions(ar, actorId);
        }
        return;
    }
    Load(ar);
}

void KVPresentationPlaybackPointList::Load(KVArchive& ar)
{
    if (ar.ReadDWord() != 0)
        ThrowArchiveException(KVArchiveException::badSchema);
    const uint32_t count = ar.ReadCount();
    for (uint32_t i = 0; i < count; ++i) {
        auto stop = std::make_unique<KVPresentationPlaybackPoint>();
        stop->SerializeActorActions(ar, -1);
        m_stops.push_back(stop.release());
    }
}
