// KVPresentation: acts, layouts, the presentation layout, properties and the current stop.
#include "presentation/model/KVPresentation.h"

#include <cstring>

#include "core/undo/KVUndoManager.h"
#include "core/util/KVRequestText.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/model/KVPresentationChangeCodes.h"

KV_IMPLEMENT_SERIAL(KVPresentation, KVNamedUndoObject, 1100, kKVSchemaVersionable | 6)

KVPresentation::KVPresentation()
{
    auto* aspect = new KVPresentationAspect;
    aspect->EnableUndo();
    m_aspect.reset(aspect);
    Init();
}

void KVPresentation::Init()
{
    m_scale = 0.3;
    m_options = kDefaultOptions;
    m_options2 = 0;
    m_nextActorNumber = 1;
    m_nextActionId = 1;
    auto* sections = new KVPresentationSectionList(32);
    sections->EnableUndo();
    m_sections.reset(sections);
    m_sections->AddListener(this);
    auto* layouts = new KVPresentationLayoutList(32);
    layouts->EnableUndo();
    m_layouts.reset(layouts);
    m_layouts->AddListener(this);
    auto* numbers = new KVUndoMapDWORDToDWORD(10);
    numbers->EnableUndo();
    m_actorNumbers.reset(numbers);
    m_actorNumbers->AddListener(this);
    auto* flags = new KVUndoMapDWORDToDWORD(10);
    flags->EnableUndo();
    m_actorFlags.reset(flags);
    m_actorFlags->AddListener(this);
}

KVPresentation::~KVPresentation()
{
    m_root.reset();
    for (KVPOSITION pos = m_sections->GetHeadPosition(); pos;)
        m_sections->GetNextSection(pos)->RemoveListener(this);
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;) {
        KVPresentationLayout* layout = m_layouts->GetNextLayout(pos);
        layout->RemoveListener(this);
        layout->SetPresentation(nullptr);
    }
    m_sections->RemoveListener(this);
    m_layouts->RemoveListener(this);
    m_actorNumbers->RemoveListener(this);
    m_actorFlags->RemoveListener(this);
}

KVPresentationSection* KVPresentation::CreateSection()
{
    KVString name = m_actName.IsEmpty() ? KVString(u"Default Act") : m_actName;
    // The sorted list refuses a name it holds; the new act would be lost.
    while (m_sections->FindByName(name))
        name += u" - Copy";
    auto* act = new KVPresentationSection(this, name);
    act->EnableUndo();
    KVRef<KVPresentationSection> hold(act);
    act->AddListener(this);
    m_sections->AddSorted(act);
    return act;
}

void KVPresentation::AddSection(KVPresentationSection* act)
{
    if (!act)
        return;
    KVString name = act->GetName();
    if (name.IsEmpty())
        name.Format(m_actName.GetString(), m_layouts->GetCount() + 1);
    while (m_sections->FindByName(name))
        name += u" - Copy";
    act->SetOwner(this);
    act->KVNamedUndoObject::SetName(name);
    act->AddListener(this);
    m_sections->AddSorted(act);
    NotifyChange(kKVPresentationSectionAdded, KVChangeArgOf(act));
}

KVRef<KVPresentationLayout> KVPresentation::CreateLayout(KVPresentationSection* act, bool add)
{
    auto* layout = new KVPresentationLayout(this);
    layout->EnableUndo();
    KVRef<KVPresentationLayout> held(layout);
    {
        KVUndoSuppressor quiet;
        layout->SetSection(act);
        layout->CreateContexts();
    }
    if (add) {
        layout->AddListener(this);
        KVString name;
        name.Format(u"Variation %d", m_layouts->GetCount() + 1);
        {
            KVUndoSuppressor quiet;
            layout->KVNamedUndoObject::SetName(name);
        }
        m_layouts->AddTail(layout);
        layout->ClearOwnPrintFlag();
    }
    return held;
}

bool KVPresentation::RemoveLayout(KVPresentationLayout* layout)
{
    if (!layout)
        return false;
    KVRef<KVPresentationLayout> hold(layout);
    if (layout->GetParentLayout()) {
        layout->DetachFromParent(true);
    } else if (KVPOSITION pos = m_layouts->Find(layout)) {
        layout->RemoveListener(this);
        m_layouts->RemoveAt(pos);
    } else {
        return false;
    }
    KVPresentationPointActionList* actions = layout->GetActionList();
    if (m_layoutPointAction && !actions->IsEmpty() && actions->GetTail() == m_layoutPointAction.get())
        m_layoutPointAction = nullptr;
    return true;
}

void KVPresentation::ReplaceLayout(KVPresentationLayout* oldLayout, KVPresentationLayout* newLayout)
{
    KVPOSITION pos = oldLayout ? m_layouts->Find(oldLayout) : nullptr;
    if (!pos || !newLayout)
        return;
    KVRef<KVPresentationLayout> holdOld(oldLayout);
    oldLayout->RemoveListener(this);
    newLayout->AddListener(this);
    m_layouts->SetAt(pos, newLayout);
    if (m_presentationLayout.get() == oldLayout) {
        {
            KVUndoSuppressor quiet;
            newLayout->SetAspect(*oldLayout->GetAspect());
        }
        SetPresentationLayout(newLayout);
    }
}

KVPresentationSection* KVPresentation::RemoveUnusedSection(KVPresentationSection* act)
{
    if (!act || IsSectionUsed(act))
        return act;
    KVPOSITION pos = m_sections->Find(act);
    if (!pos)
        return act;
    act->RemoveListener(this);
    m_sections->RemoveAt(pos);
    NotifyChange(kKVPresentationSectionRemoved, KVChangeArgOf(this));
    return nullptr;
}

bool KVPresentation::IsSectionUsed(const KVPresentationSection* act) const
{
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;) {
        if (m_layouts->GetNextLayout(pos)->IsSectionUsed(act))
            return true;
    }
    return false;
}

KVPresentationLayout* KVPresentation::FindLayoutById(const KVUniqueID& id) const
{
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;) {
        if (KVPresentationLayout* found = m_layouts->GetNextLayout(pos)->FindNestedLayoutById(id))
            return found;
    }
    return nullptr;
}

KVPresentationSection* KVPresentation::FindSectionById(const KVUniqueID& id) const
{
    for (KVPOSITION pos = m_sections->GetHeadPosition(); pos;) {
        KVPresentationSection* act = m_sections->GetNextSection(pos);
        if (act->GetID() == id)
            return act;
    }
    return nullptr;
}

void KVPresentation::SetPresentationLayout(KVPresentationLayout* layout)
{
    if (m_presentationLayout.get() == layout)
        return;
    // The rebuild below moves the current stop without recording; the stop is recorded first, so
    // that undo restores it after the old tree is back.
    uint8_t stopBytes[32] = {};
    if (m_current)
        m_current->GetID().GetBytes(stopBytes, 24);
    RecordBufferChange(stopBytes, sizeof stopBytes, kKVPresentationStopChanged);
    RecordObjectChange(m_presentationLayout.get(), kKVPresentationLayoutReplaced);
    m_presentationLayout.reset(layout);
    {
        KVUndoSuppressor quiet;
        ReleasePlayback();
        RebuildPlayback(nullptr, nullptr, 0);
    }
    NotifyChange(kKVPresentationLayoutReplaced, 0);
}

void KVPresentation::SetAspect(const KVPresentationAspect& aspect)
{
    if (m_presentationLayout)
        m_presentationLayout->SetAspect(aspect);
}

void KVPresentation::SetBackgroundColor(uint32_t colour)
{
    if (m_presentationLayout)
        m_presentationLayout->SetBackgroundColor(colour);
}

void KVPresentation::OffsetLayout(const KVPoint& offset)
{
    if (m_presentationLayout)
        m_presentationLayout->Offset(offset.x, offset.y);
}

void KVPresentation::ArrangeActMap(KVPoint& minimum, KVPoint& maximum)
{
    if (m_presentationLayout)
        m_presentationLayout->ArrangeActMap(KVPoint(0, 0), minimum, maximum);
}

void KVPresentation::UpdateActThumbnails(bool onlyMissing)
{
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;)
        m_layouts->GetNextLayout(pos)->UpdateActThumbnails(onlyMissing);
}

void KVPresentation::CopyProperties(const std::array<KVPresentationProperty, KVPresentationProperty::kCount>& records)
{
    for (size_t i = 0; i < m_properties.size(); ++i)
        m_properties[i].Copy(records[i]);
}

void KVPresentation::ApplyProperties(bool force)
{
    if (!m_layouts->IsEmpty())
        static_cast<KVPresentationLayout*>(m_layouts->GetHead())
            ->ApplyProperties(m_properties.data(), KVPresentationProperty::kCount, force);
}

void KVPresentation::FormatUploadPointTexts(KVString* out)
{
    if (m_root) {
        KVPresentationPointActionList* actions = m_root->GetActionList();
        KVPresentationPointAction* last = actions->IsEmpty()
                                              ? nullptr
                                              : static_cast<KVPresentationPointAction*>(actions->GetTail());
        for (KVPresentationProperty& record : m_properties) {
            if (!last || record.m_key.IsEmpty())
                continue;
            if (auto* data = dynamic_cast<KVActionTextFieldData*>(last->FindActionData(record.m_key))) {
                record.m_value = data->GetText().m_text;
                record.m_value.Replace(u"\r\n", u"\r");
            }
        }
    }
    if (!out)
        return;
    out->Empty();
    for (int i = 0; i < KVPresentationProperty::kCount; ++i) {
        const KVPresentationProperty& record = m_properties[static_cast<size_t>(i)];
        if (record.m_id < 0 || record.m_caption.IsEmpty())
            continue;
        const KVString caption = EncodeRequestText(record.m_caption);
        const KVString value = record.m_value.IsEmpty() ? KVString() : EncodeRequestText(record.m_value);
        KVString pair;
        pair.Format(u"&T%d=%s&D%d=%s", i + 1, caption.GetString(), i + 1, value.GetString());
        *out += pair;
    }
}

KVPoint KVPresentation::GetThumbnailSize() const
{
    if (!m_presentationLayout)
        return KVPoint(0, 0);
    const KVPresentationAspect* aspect = m_presentationLayout->GetAspect();
    const int64_t w = aspect->GetWidth();
    const int64_t h = aspect->GetHeight();
    if (w <= 0 || h <= 0)
        return KVPoint(0, 0);
    if (w >= h)
        return KVPoint(256, static_cast<int32_t>(256 * h / w));
    return KVPoint(static_cast<int32_t>(256 * w / h), 256);
}

void KVPresentation::UpdateActThumbnailSize()
{
    const KVPoint size = GetThumbnailSize();
    if (size.x == 0 && size.y == 0)
        return;
    m_actThumbnailSize = KVPoint(static_cast<int32_t>(size.x * m_scale), static_cast<int32_t>(size.y * m_scale));
}

void KVPresentation::UpdateActMapCellSize()
{
    const KVPoint size = GetThumbnailSize();
    const KVPoint cell((size.x / 2) * 3 + 8, size.y / 2 + 4);
    if (std::abs(cell.x - m_cellSize.x) < 2 && std::abs(cell.y - m_cellSize.y) < 2)
        return;
    m_cellSize = cell;
    NotifyChange(kKVPresentationCellSizeChanged, 0);
}

// The current stop and navigation.

void KVPresentation::SetCurrentPlaybackPoint(KVPresentationPlaybackPoint* stop)
{
    if (stop == m_current)
        return;
    uint8_t bytes[32] = {};
    if (m_current)
        m_current->GetID().GetBytes(bytes, 24);
    RecordBufferChange(bytes, sizeof bytes, kKVPresentationStopChanged);
    KVPresentationLayout* oldLayout = m_current ? m_current->GetLayout() : nullptr;
    m_current = stop;
    KVPresentationLayout* newLayout = stop ? stop->GetLayout() : nullptr;
    NotifyChange(newLayout != oldLayout ? kKVPresentationStopLayoutChanged : kKVPresentationStopChanged, 0);
}

bool KVPresentation::ChangeCurrentPlaybackPoint(KVPresentationPlaybackPoint* stop)
{
    if (stop == m_current)
        return false;
    SetCurrentPlaybackPoint(stop);
    return true;
}

KVPresentationPlaybackPoint* KVPresentation::StopOf(KVPresentationLayout* layout, KVPresentationPoint* point) const
{
    if (!layout || !m_root)
        return nullptr;
    KVPresentationLayoutContext* context = layout->LookupContext(point ? point : layout);
    return context ? m_root->FindById(context->GetID()) : nullptr;
}

void KVPresentation::SetCurrentPoint(KVPresentationPoint* point)
{
    if (!m_current || !point)
        return;
    if (KVPresentationPlaybackPoint* stop = StopOf(m_current->GetLayout(), point))
        SetCurrentPlaybackPoint(stop);
}

void KVPresentation::SetCurrentLayoutPoint(KVPresentationLayout* layout, KVPresentationPoint* point)
{
    if (KVPresentationPlaybackPoint* stop = StopOf(layout, point))
        SetCurrentPlaybackPoint(stop);
}

void KVPresentation::SetCurrentPlaybackPointById(const KVUniqueID& id)
{
    if (KVPresentationPlaybackPoint* stop = m_root ? m_root->FindById(id) : nullptr)
        SetCurrentPlaybackPoint(stop);
}

bool KVPresentation::GoToStart()
{
    return m_root && ChangeCurrentPlaybackPoint(m_root.get());
}

bool KVPresentation::GoToEnd()
{
    return m_root && ChangeCurrentPlaybackPoint(m_root->GetLast());
}

bool KVPresentation::GoToNextPoint()
{
    return m_current && m_current->GetNext() && ChangeCurrentPlaybackPoint(m_current->GetNext());
}

bool KVPresentation::GoToChildPoint()
{
    return m_current && m_current->GetFirstChild() && ChangeCurrentPlaybackPoint(m_current->GetFirstChild());
}

bool KVPresentation::GoToPreviousPoint()
{
    if (!m_current || !m_current->GetPrevious())
        return false;
    KVPresentationPlaybackPoint* stop = m_current->GetPrevious();
    if (m_stateFlags & kStateAutoMode) {
        while (stop->GetAutoPlay() == 0 && stop->GetPrevious())
            stop = stop->GetPrevious();
    }
    return ChangeCurrentPlaybackPoint(stop);
}

KVPresentationPlaybackPoint* KVPresentation::GetNextActStop() const
{
    if (!m_current)
        return nullptr;
    for (KVPresentationPlaybackPoint* stop = m_current->GetNext(); stop; stop = stop->GetNext()) {
        if (stop->GetLayout() != m_current->GetLayout())
            return stop;
    }
    return nullptr;
}

bool KVPresentation::GoToNextAct()
{
    KVPresentationPlaybackPoint* stop = GetNextActStop();
    return stop && ChangeCurrentPlaybackPoint(stop);
}

KVPresentationPlaybackPoint* KVPresentation::GetPreviousActStop() const
{
    if (!m_current)
        return nullptr;
    KVPresentationPlaybackPoint* stop = m_current->GetPrevious();
    while (stop && stop->GetLayout() == m_current->GetLayout())
        stop = stop->GetPrevious();
    if (!stop)
        return nullptr;
    KVPresentationLayout* layout = stop->GetLayout();
    while (stop->GetPrevious()) {
        KVPresentationPlaybackPoint* before = stop->GetPrevious();
        if (before->GetLayout() != layout)
            return stop;
        stop = before;
    }
    // The root was reached.
    if (layout && layout->GetParentLayout())
        return stop;
    return stop->GetNext() ? stop->GetNext() : stop;
}

bool KVPresentation::GoToPreviousAct()
{
    KVPresentationPlaybackPoint* stop = GetPreviousActStop();
    return stop && ChangeCurrentPlaybackPoint(stop);
}

bool KVPresentation::IsAtFirstPoint() const
{
    return !m_current || m_current == m_root.get();
}

bool KVPresentation::IsAtLastPoint() const
{
    return !m_current || !m_current->GetNext();
}

KVPresentationLayout* KVPresentation::GetCurrentLayout() const
{
    return m_current ? m_current->GetLayout() : nullptr;
}

KVPresentationPoint* KVPresentation::GetCurrentPoint() const
{
    return m_current ? m_current->GetPoint() : nullptr;
}

int KVPresentation::GetCurrentPointIndex() const
{
    return m_current ? m_current->GetIndexInLayout() : -1;
}

KVString KVPresentation::GetCurrentPointName() const
{
    KVPresentationPoint* point = GetCurrentPoint();
    return point ? point->GetName() : KVString();
}

KVPresentationState* KVPresentation::GetCurrentState() const
{
    return m_current ? &m_current->GetState() : nullptr;
}

bool KVPresentation::IsCurrentInLayout(const KVPresentationLayout* layout) const
{
    KVPresentationLayout* current = GetCurrentLayout();
    return current && (current == layout || current->HasAncestor(layout));
}

bool KVPresentation::ShowsLayoutPoint() const
{
    return !m_layouts->IsEmpty() && static_cast<KVPresentationLayout*>(m_layouts->GetHead())->ShowsLayoutPoint();
}

bool KVPresentation::PlaybackShowsLayoutPoint() const
{
    return m_root && m_root->GetLayout() && m_root->GetLayout()->ShowsLayoutPoint();
}

KVPresentationPoint* KVPresentation::RemovePointFromCurrentLayout(KVPresentationPoint* point)
{
    KVPresentationLayout* layout = GetCurrentLayout();
    if (!layout || point == layout)
        return nullptr;
    KVPresentationPoint* current = layout->RemovePoint(point);
    RebuildPlayback(nullptr, nullptr, 0);
    return current;
}

// The playback tree.

void KVPresentation::RebuildPlayback(KVPresentationPoint* point, KVPresentationLayout* layout, uint32_t flags)
{
    if (m_stateFlags & kStateNoRebuild)
        return;
    KVRef<KVPresentationPoint> keepPoint;
    KVRef<KVPresentationLayout> keepLayout;
    if (m_current) {
        keepPoint.reset(m_current->GetPoint());
        keepLayout.reset(m_current->GetLayout());
    } else {
        keepPoint.reset(point);
        keepLayout.reset(layout);
    }
    NotifyChange(kKVPresentationPlaybackRebuilding, 0);
    m_current = nullptr;
    m_playStart = nullptr;
    m_root.reset();
    if (m_presentationLayout)
        m_root.reset(m_presentationLayout->BuildPlaybackChain(nullptr));
    bool stopTakenUp = false;
    if (m_root) {
        if (m_stopAfterRebuild)
            m_current = m_root->FindById(*m_stopAfterRebuild);
        m_stopAfterRebuild.reset();
        stopTakenUp = m_current != nullptr;
        if (!m_current && (keepPoint || keepLayout))
            m_current = m_root->Find(keepPoint.get(), keepLayout.get());
        if (!m_current) {
            KVPresentationLayout* own = m_presentationLayout.get();
            KVPresentationPoint* stop = own->GetChildAt(own->ShowsLayoutPoint() ? 0 : 1);
            if (stop)
                m_current = m_root->Find(stop, own);
        }
        if (!m_current)
            SetCurrentLayoutPoint(m_presentationLayout.get(), nullptr);
        m_root->UpdateState(true, flags);
    }
    NotifyChange(kKVPresentationPlaybackRebuilt, 0);
    // The stop an undo or redo asked for became current only now: the windows that follow the
    // current stop hear of it as of any other change of stop.
    if (stopTakenUp && (GetCurrentPoint() != keepPoint.get() || GetCurrentLayout() != keepLayout.get()))
        NotifyChange(GetCurrentLayout() != keepLayout.get() ? kKVPresentationStopLayoutChanged
                                                             : kKVPresentationStopChanged,
                     0);
}

void KVPresentation::ReleasePlayback()
{
    NotifyChange(kKVPresentationPlaybackRebuilding, 0);
    m_root.reset();
    m_current = nullptr;
    m_playStart = nullptr;
    NotifyChange(kKVPresentationPlaybackRebuilt, 0);
}

void KVPresentation::UpdatePlaybackStates(uint32_t flag)
{
    if (m_root)
        m_root->UpdateState(true, flag);
}

KVPresentationPlaybackPoint* KVPresentation::CopyPrintPlayback() const
{
    return m_root ? m_root->CopyPrintable(nullptr) : nullptr;
}

void KVPresentation::FreeSnapshots()
{
    if (m_root)
        m_root->FreeSnapshots();
}

int KVPresentation::InvalidateSnapshots(int32_t actorId, bool fromRoot)
{
    KVPresentationPlaybackPoint* start = fromRoot ? m_root.get() : m_current;
    return start ? start->InvalidateSnapshots(actorId) : 0;
}

int KVPresentation::InvalidateSnapshotsFrom(const KVPresentationPoint* point)
{
    return m_root ? m_root->InvalidateSnapshotsFrom(point) : 0;
}

int KVPresentation::InvalidateSnapshotsForActionData(const KVActionData* data, bool fromRoot)
{
    KVPresentationPlaybackPoint* start = fromRoot && m_root ? m_root.get() : m_current;
    const int32_t actor = start ? start->FindActorOfActionData(data) : 0;
    if (actor != 0 && start)
        start->InvalidateSnapshots(actor);
    return 0;
}

// Listener and undo.

void KVPresentation::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (source == m_actorNumbers.get()) {
        // Depths follow the stacking numbers; their own changes are not recorded, so undo and
        // redo of a stacking change apply the restored numbers again.
        if ((IsUndoing() || IsRedoing()) && m_presentationLayout) {
            m_presentationLayout->ApplyActorDepths(*m_actorNumbers);
            UpdatePlaybackStates(0);
        }
        return;
    }
    if (source == m_sections.get()) {
        if (code >= 700 && code <= 703)
            NotifyChange(kKVPresentationSectionAdded, 0);
        else if (code >= 704 && code <= 706)
            NotifyChange(kKVPresentationSectionRemoved, 0);
    } else if (source == m_layouts.get()) {
        if (code >= 700 && code <= 703)
            NotifyChange(kKVPresentationLayoutAdded, 0);
        else if (code >= 704 && code <= 706)
            NotifyChange(kKVPresentationLayoutRemoved, 0);
    }
}

void KVPresentation::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kKVPresentationStopChanged: {
        // The stop is found again by its identity: the tree may have been rebuilt since.
        KVUniqueID id;
        id.SetBytes(record.GetBytes(), 24);
        KVPresentationPlaybackPoint* stop = nullptr;
        if (m_root && !id.IsNull())
            stop = m_root->FindById(id);
        m_stopAfterRebuild.reset();
        if (!stop && !id.IsNull()) {
            // The tree is rebuilt once the whole step is back; the stop is taken up then. The
            // stop left is recorded, so that the opposite direction comes back to it.
            uint8_t bytes[32] = {};
            if (m_current)
                m_current->GetID().GetBytes(bytes, 24);
            RecordBufferChange(bytes, sizeof bytes, kKVPresentationStopChanged);
            m_stopAfterRebuild = id;
            break;
        }
        SetCurrentPlaybackPoint(stop);
        break;
    }
    case kKVPresentationLayoutReplaced:
        if (auto* layout = static_cast<KVPresentationLayout*>(record.GetOldObject())) {
            SetPresentationLayout(layout);
            RebuildPlayback(nullptr, nullptr, 1);
        }
        break;
    case kKVPresentationActorFlags: {
        const uint8_t* bytes = record.GetBytes();
        uint32_t words[2];
        std::memcpy(words, bytes, sizeof words);
        RecordBufferChange(words, sizeof words, kKVPresentationActorFlags);
        NotifyActorFlags(static_cast<int32_t>(words[0]), words[1]);
        break;
    }
    default:
        KVNamedUndoObject::ApplyUndo(record);
        break;
    }
}
