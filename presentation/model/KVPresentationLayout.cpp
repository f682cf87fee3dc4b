// KVPresentationLayout: stops, contexts, aspect and background, and the stored form.
#include "presentation/model/KVPresentationLayout.h"

#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"

KV_IMPLEMENT_SERIAL(KVPresentationLayout, KVPresentationPoint, 1105, kKVSchemaVersionable | 3)

KVPresentationLayout::KVPresentationLayout()
{
    Init();
}

KVPresentationLayout::KVPresentationLayout(KVPresentation* presentation)
{
    Init();
    m_presentation = presentation;
}

void KVPresentationLayout::Init()
{
    m_layoutValue = -1;
    m_autoPlay = 0;
    m_background = kDefaultBackground;
    m_sectionId.SetNull();
    auto* aspect = new KVPresentationAspect;
    aspect->EnableUndo();
    m_aspect.reset(aspect);
    auto* contexts = new KVUndoMapStringToUndoObject(10);
    contexts->InitHashTable(17);
    contexts->EnableUndo();
    m_contexts.reset(contexts);
    m_contexts->AddListener(this);
    KVUndoSuppressor quiet;
    CreateContext(this);
}

KVPresentationLayout::~KVPresentationLayout()
{
    if (m_presentation)
        RemoveListener(m_presentation);
    if (m_section)
        m_section->RemoveListener(this);
    ForEachContext([this](KVPresentationLayoutContext* context) { context->RemoveListener(this); });
    m_contexts->RemoveListener(this);
}

void KVPresentationLayout::SetPresentation(KVPresentation* presentation)
{
    if (m_presentation && m_presentation != presentation)
        RemoveListener(m_presentation);
    m_presentation = presentation;
    if (m_presentation)
        AddListener(m_presentation);
    if (m_cascade)
        m_cascade->SetPresentation(presentation);
    ForEachContext([presentation](KVPresentationLayoutContext* context) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;)
            list->GetNextLayout(pos)->SetPresentation(presentation);
    });
}

void KVPresentationLayout::SetSection(KVPresentationSection* act)
{
    if (m_section.get() == act)
        return;
    RecordObjectChange(m_section.get(), kKVLayoutSection);
    if (m_section)
        m_section->RemoveListener(this);
    m_section.reset(act);
    m_sectionId.SetNull();
    if (act) {
        act->AddListener(this);
        m_sectionId = act->GetID();
    }
    NotifyChange(kKVLayoutSection, 0);
}

void KVPresentationLayout::SetBackgroundColor(uint32_t colour)
{
    if (m_background == colour)
        return;
    RecordDWordChange(m_background, kKVLayoutBackground);
    m_background = colour;
    NotifyChange(kKVLayoutBackground, 0);
}

void KVPresentationLayout::SetLayoutValue(int32_t value)
{
    if (m_layoutValue == value)
        return;
    RecordLongChange(m_layoutValue, kKVLayoutValue);
    m_layoutValue = value;
    NotifyChange(kKVLayoutValue, 0);
}

void KVPresentationLayout::SetAspect(const KVPresentationAspect& aspect)
{
    const bool sameExtents = aspect.GetWidth() == m_aspect->GetWidth() && aspect.GetHeight() == m_aspect->GetHeight();
    if (sameExtents && (&aspect == m_aspect.get() || aspect.GetID() == m_aspect->GetID()))
        return;
    auto* saved = new KVPresentationAspect;
    saved->Copy(*m_aspect);
    if (!RecordPointerChange(saved, kKVLayoutAspect))
        delete saved;
    m_aspect->Copy(aspect);
    NotifyChange(kKVLayoutAspect, 0);
}

void KVPresentationLayout::ClearAutoPlay()
{
    if (m_autoPlay == 0)
        return;
    RecordLongChange(m_autoPlay, kKVPointAutoPlay);
    m_autoPlay = 0;
    NotifyChange(kKVPointAutoPlay, 0);
}

int KVPresentationLayout::GetChildCount() const
{
    return 1 + (m_section ? m_section->GetPointCount() : 0);
}

KVPresentationPoint* KVPresentationLayout::GetChildAt(int index) const
{
    if (index == 0)
        return const_cast<KVPresentationLayout*>(this);
    if (!m_section || index < 0)
        return nullptr;
    return m_section->GetPointAt(index - 1);
}

int KVPresentationLayout::GetChildIndex(const KVPresentationPoint* stop) const
{
    if (!stop)
        return -1;
    if (stop == this)
        return 0;
    return 1 + (m_section ? m_section->GetPointIndex(stop) : -1);
}

bool KVPresentationLayout::HasAncestor(const KVPresentationLayout* layout) const
{
    int guard = 0;
    for (const KVPresentationLayout* at = m_parent; at && guard < 4096; at = at->m_parent, ++guard) {
        if (at == layout)
            return true;
    }
    return false;
}

bool KVPresentationLayout::AddChild(KVPresentationPoint* point)
{
    return point && m_section && m_section->AppendPoint(point);
}

void KVPresentationLayout::InsertPointAfter(KVPresentationPoint* stop, KVPresentationPoint* newPoint)
{
    if (!newPoint || !m_section)
        return;
    if (stop == this)
        m_section->InsertPointBefore(nullptr, newPoint);
    else
        m_section->InsertPointAfter(stop, newPoint);
}

void KVPresentationLayout::InsertPointBefore(KVPresentationPoint* stop, KVPresentationPoint* newPoint)
{
    if (!newPoint || !m_section || stop == this)
        return;
    m_section->InsertPointBefore(stop, newPoint);
}

KVPresentationPoint* KVPresentationLayout::RemovePoint(KVPresentationPoint* point)
{
    if (!point)
        return nullptr;
    if (point == this || !m_section)
        return this;
    // The act's last stop of its own: the act's stop becomes current while the removed stop is
    // still in the tree. Recorded before the removal, the change is undone after the stop is back.
    if (m_presentation && m_presentation->GetCurrentLayout() == this && m_presentation->GetCurrentPoint() == point &&
        m_section->GetPointCount() == 1)
        m_presentation->SetCurrentLayoutPoint(this, nullptr);
    KVPresentationPoint* current = m_section->RemovePoint(point);
    if (!current) {
        if (m_presentation)
            m_presentation->SetCurrentLayoutPoint(this, nullptr);
        return this;
    }
    return current;
}

KVPresentationLayoutContext* KVPresentationLayout::CreateContext(KVPresentationPoint* point)
{
    auto* context = new KVPresentationLayoutContext;
    context->EnableUndo();
    KVRef<KVPresentationLayoutContext> hold(context);
    context->AddListener(this);
    m_contexts->SetAt(point->GetIDText(), context);
    return context;
}

void KVPresentationLayout::CreateContexts()
{
    if (!m_section)
        return;
    KVPresentationPointList* points = m_section->GetPointList();
    for (KVPOSITION pos = points->GetHeadPosition(); pos;)
        CreateContext(points->GetNextPoint(pos));
}

void KVPresentationLayout::RemoveContext(KVPresentationPoint* point)
{
    m_contexts->RemoveKey(point->GetIDText());
}

KVPresentationLayoutContext* KVPresentationLayout::LookupContext(const KVPresentationPoint* stop) const
{
    if (!stop)
        return nullptr;
    KVUndoObject* object = nullptr;
    m_contexts->Lookup(stop->GetIDText(), object);
    return dynamic_cast<KVPresentationLayoutContext*>(object);
}

KVPresentationLayoutList* KVPresentationLayout::GetNestedLayouts(const KVPresentationPoint* stop) const
{
    KVPresentationLayoutContext* context = LookupContext(stop);
    return context ? context->GetNestedLayouts() : nullptr;
}

KVPresentationLayout* KVPresentationLayout::GetNestedLayoutAt(const KVPresentationPoint* stop, int index) const
{
    KVPresentationLayoutList* list = GetNestedLayouts(stop);
    KVPOSITION pos = list ? list->FindIndex(index) : nullptr;
    return pos ? list->GetLayoutAt(pos) : nullptr;
}

bool KVPresentationLayout::IsPrintPoint(const KVPresentationPoint* stop) const
{
    KVPresentationLayoutContext* context = LookupContext(stop);
    return !context || context->IsPrinted();
}

bool KVPresentationLayout::HasSnapshot(const KVPresentationPoint* stop) const
{
    KVPresentationLayoutContext* context = LookupContext(stop);
    return context && context->HasSnapshot();
}

bool KVPresentationLayout::InvalidateSnapshot(const KVPresentationPoint* stop)
{
    KVPresentationLayoutContext* context = LookupContext(stop);
    if (!context)
        return false;
    if (stop == this)
        m_actStrip.Destroy();
    context->DropSnapshot();
    return true;
}

void KVPresentationLayout::InvalidateAllSnapshots()
{
    if (m_cascade)
        m_cascade->InvalidateAllSnapshots();
    ForEachContext([](KVPresentationLayoutContext* context) {
        context->DropSnapshot();
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;)
            list->GetNextLayout(pos)->InvalidateAllSnapshots();
    });
}

bool KVPresentationLayout::ShowsLayoutPoint() const
{
    KVPresentationPointActionList* actions = GetActionList();
    if (actions->IsEmpty())
        return false;
    auto* last = static_cast<KVPresentationPointAction*>(actions->GetTail());
    return (last->GetFlags() & KVPresentationPointAction::kLayoutStart) != 0;
}

void KVPresentationLayout::ClearOwnPrintFlag()
{
    if (KVPresentationLayoutContext* context = LookupContext(this))
        context->ClearPrintFlag();
}

void KVPresentationLayout::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (source == GetActionList()) {
        KVPresentationPoint::OnChange(source, code, argument);
        if (IsUndoing() || IsRedoing()) {
            if (KVPresentationLayoutContext* context = LookupContext(this); context && context->HasSnapshot())
                context->GetSnapshot().Destroy();
        }
        return;
    }
    const bool replaying = IsUndoing() || IsRedoing();
    if (source == m_contexts.get()) {
        if (replaying && (code == kKVObjectMapAdded || code == kKVObjectMapRemoved))
            NotifyChange(kKVLayoutContextsUndone, argument);
        return;
    }
    if (m_section && source == m_section.get()) {
        auto* point = reinterpret_cast<KVPresentationPoint*>(argument);
        switch (code) {
        case kKVSectionPointAdded:
            // The list's argument is the point; AddPoint's is the act.
            if (!replaying && point && reinterpret_cast<KVPresentationSection*>(argument) != m_section.get()) {
                CreateContext(point);
                NotifyChange(kKVLayoutContextMade, argument);
            }
            break;
        case kKVSectionPointRemoved:
            if (!replaying && point) {
                RemoveContext(point);
                NotifyChange(kKVLayoutContextRemoved, argument);
            }
            break;
        case kKVSectionPointChanged:
            if (replaying && point) {
                if (KVPresentationLayoutContext* context = LookupContext(point); context && context->HasSnapshot())
                    context->GetSnapshot().Destroy();
            }
            break;
        case kKVSectionThumbnail:
            m_actStrip.Destroy();
            break;
        default:
            break;
        }
        return;
    }
    if (dynamic_cast<KVPresentationLayoutContext*>(source) &&
        (code == kKVContextChanged || code == kKVContextSnapshot))
        m_actStrip.Destroy();
}

void KVPresentationLayout::FreeUndoData(KVUndoData& record)
{
    if (record.m_changeCode == kKVLayoutAspect && record.m_valueType == KVUndoValueType::pointer)
        delete static_cast<KVPresentationAspect*>(record.TakePointer());
    KVPresentationPoint::FreeUndoData(record);
}

void KVPresentationLayout::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kKVLayoutSection:
        SetSection(static_cast<KVPresentationSection*>(record.GetOldObject()));
        break;
    case kKVLayoutCascade:
        SetCascadeRaw(static_cast<KVPresentationLayout*>(record.GetOldObject()));
        NotifyChange(kKVLayoutCascade, 0);
        break;
    case kKVLayoutParent:
        SetParentRecorded(static_cast<KVPresentationLayout*>(record.GetOldObject()));
        break;
    case kKVLayoutValue:
        SetLayoutValue(record.GetLong());
        break;
    case kKVLayoutAspect: {
        std::unique_ptr<KVPresentationAspect> saved(static_cast<KVPresentationAspect*>(record.TakePointer()));
        if (saved)
            SetAspect(*saved);
        break;
    }
    case kKVLayoutBackground:
        SetBackgroundColor(record.GetDWord());
        break;
    case kKVPointAutoPlay:
        RecordLongChange(m_autoPlay, kKVPointAutoPlay);
        m_autoPlay = record.GetLong();
        NotifyChange(kKVPointAutoPlay, 0);
        break;
    case kKVPointActionMoved:
        break;
    case kKVChangeName:
        if (record.m_valueType == KVUndoValueType::text)
            KVNamedUndoObject::SetName(record.GetText());
        break;
    default:
        break;
    }
}

void KVPresentationLayout::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(3);
        SerializePoint(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_layoutValue));
        ar.WriteObject(m_cascade.get());
        m_sectionId.Serialize(ar);
        m_contexts->Serialize(ar);
        m_layoutId.Serialize(ar);
        for (const KVRect* rect : {&m_stripRect, &m_unionRect, &m_placedRect}) {
            WriteSWFRect(ar, *rect);
            ar.FlushBits();
        }
        m_aspect->Serialize(ar);
        ar.WriteDWord(m_background);
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > 3)
        ThrowArchiveException(KVArchiveException::badSchema);
    SerializePoint(ar);
    m_layoutValue = static_cast<int32_t>(ar.ReadDWord());
    {
        std::unique_ptr<KVObject> object(ar.ReadObject());
        KVRef<KVPresentationLayout> cascade;
        if (object) {
            auto* layout = dynamic_cast<KVPresentationLayout*>(object.get());
            if (!layout)
                ThrowArchiveException(KVArchiveException::badSchema);
            object.release();
            layout->EnableUndo();
            cascade.reset(layout);
            layout->m_parent = this;
        }
        m_cascade = cascade;
    }
    m_sectionId.Serialize(ar);
    {
        KVUndoSuppressor quiet;
        ForEachContext([this](KVPresentationLayoutContext* context) { context->RemoveListener(this); });
        m_contexts->RemoveAll();
        m_contexts->Serialize(ar);
    }
    for (KVPOSITION pos = m_contexts->GetStartPosition(); pos;) {
        KVString key;
        KVUndoObject* object = nullptr;
        m_contexts->GetNextAssoc(pos, key, object);
        if (!dynamic_cast<KVPresentationLayoutContext*>(object))
            ThrowArchiveException(KVArchiveException::badSchema);
    }
    ForEachContext([this](KVPresentationLayoutContext* context) {
        context->AddListener(this);
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;)
            list->GetNextLayout(pos)->m_parent = this;
    });
    m_layoutId.Serialize(ar);
    for (KVRect* rect : {&m_stripRect, &m_unionRect, &m_placedRect}) {
        ReadSWFRect(ar, *rect);
        ar.ResetBits();
    }
    if (version >= 2)
        m_aspect->Serialize(ar);
    if (version >= 3)
        m_background = ar.ReadDWord();
}
