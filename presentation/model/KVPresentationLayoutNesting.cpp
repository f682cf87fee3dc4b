// KVPresentationLayout: nested and cascade layouts, copies, and the walks over the layout tree.
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoMapDWORDToDWORD.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"

void KVPresentationLayout::SetCascadeRaw(KVPresentationLayout* layout)
{
    RecordObjectChange(m_cascade.get(), kKVLayoutCascade);
    m_cascade.reset(layout);
}

void KVPresentationLayout::SetParentRecorded(KVPresentationLayout* layout)
{
    if (m_parent == layout)
        return;
    RecordObjectChange(m_parent, kKVLayoutParent);
    m_parent = layout;
}

bool KVPresentationLayout::SetCascadeLayout(KVPresentationLayout* layout)
{
    if (m_cascade.get() == layout)
        return false;
    KVRef<KVPresentationLayout> hold(layout);
    if (!layout) {
        SetCascadeRaw(nullptr);
        NotifyChange(kKVLayoutCascade, 0);
        return true;
    }
    if (layout->m_parent)
        layout->m_parent->RemoveNestedLayout(layout, true);
    KVRef<KVPresentationLayout> previous = m_cascade;
    SetCascadeRaw(layout);
    layout->SetParentRecorded(this);
    if (previous) {
        KVPresentationLayout* last = layout;
        while (last->m_cascade)
            last = last->m_cascade.get();
        last->SetCascadeRaw(previous.get());
        previous->SetParentRecorded(last);
    }
    NotifyChange(kKVLayoutCascade, 0);
    return true;
}

KVPresentationLayoutContext* KVPresentationLayout::FindContextHolding(const KVPresentationLayout* layout) const
{
    KVPresentationLayoutContext* found = nullptr;
    ForEachContext([&](KVPresentationLayoutContext* context) {
        if (!found && context->GetNestedLayouts()->Find(layout))
            found = context;
    });
    return found;
}

void KVPresentationLayout::RemoveNestedLayout(KVPresentationLayout* layout, bool invalidate)
{
    if (!layout)
        return;
    KVRef<KVPresentationLayout> hold(layout);
    if (invalidate)
        layout->InvalidateAllSnapshots();
    if (m_cascade.get() == layout) {
        SetCascadeRaw(nullptr);
        layout->SetParentRecorded(nullptr);
        NotifyChange(kKVLayoutCascade, 0);
        return;
    }
    if (KVPresentationLayoutContext* context = FindContextHolding(layout)) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        layout->RemoveListener(context);
        list->RemoveAt(list->Find(layout));
        layout->SetParentRecorded(nullptr);
    }
}

bool KVPresentationLayout::DetachFromParent(bool invalidate)
{
    if (!m_parent)
        return false;
    m_parent->RemoveNestedLayout(this, invalidate);
    return true;
}

KVPresentationLayout* KVPresentationLayout::AddNestedLayout(KVPresentationPoint* point, KVPresentationLayout* layout)
{
    if (!point || !layout)
        return nullptr;
    KVPresentationLayoutContext* context = LookupContext(point);
    if (!context)
        context = CreateContext(point);
    layout->AddListener(context);
    context->GetNestedLayouts()->AddTail(layout);
    layout->SetParentRecorded(this);
    NotifyChange(kKVLayoutNested, 0);
    return layout;
}

KVPresentationLayout* KVPresentationLayout::CreateNestedLayout(KVPresentationPoint* point, KVPresentationSection* act)
{
    if (!m_presentation)
        return nullptr;
    KVRef<KVPresentationLayout> layout = m_presentation->CreateLayout(act, false);
    return AddNestedLayout(point, layout.get());
}

KVPresentationLayout* KVPresentationLayout::CreateCascadeLayout(KVPresentationSection* act)
{
    if (!m_presentation)
        return nullptr;
    KVRef<KVPresentationLayout> layout = m_presentation->CreateLayout(act, false);
    SetCascadeLayout(layout.get());
    NotifyChange(kKVLayoutNested, 0);
    return layout.get();
}

KVPresentationLayout* KVPresentationLayout::PlaceLayout(KVPresentationLayout* layout, KVPresentationPoint* point,
                                                        bool asCascade)
{
    if (!layout)
        return nullptr;
    KVRef<KVPresentationLayout> hold(layout);
    if (point) {
        if (layout->m_parent)
            layout->m_parent->RemoveNestedLayout(layout, true);
        return AddNestedLayout(point, layout);
    }
    if (asCascade)
        SetCascadeLayout(layout);
    else
        MoveBeside(layout);
    return layout;
}

KVPresentationLayout* KVPresentationLayout::NestCopyOfLayout(KVPresentationLayout* layout, KVPresentationPoint* point,
                                                             bool asCascade)
{
    if (!layout)
        return nullptr;
    KVRef<KVPresentationLayout> copy = layout->CloneLayout();
    return PlaceLayout(copy.get(), point, asCascade);
}

KVPresentationLayout* KVPresentationLayout::NestNewLayout(KVPresentationSection* act, KVPresentationPoint* point,
                                                          bool asCascade)
{
    if (!m_presentation)
        return nullptr;
    KVRef<KVPresentationLayout> layout = m_presentation->CreateLayout(act, false);
    return PlaceLayout(layout.get(), point, asCascade);
}

KVPresentationLayout* KVPresentationLayout::NestLayout(KVPresentationLayout* layout, KVPresentationPoint* point,
                                                       bool asCascade)
{
    if (!layout)
        return nullptr;
    KVRef<KVPresentationLayout> copy = layout->CloneWithSection();
    return PlaceLayout(copy.get(), point, asCascade);
}

KVPresentationLayout* KVPresentationLayout::NestCopyOfSection(KVPresentationSection* act, KVPresentationPoint* point,
                                                              bool asCascade)
{
    if (!act || !m_presentation)
        return nullptr;
    KVRef<KVPresentationSection> copy = act->Clone(nullptr);
    KVUndoMapDWORDToDWORD depths(10);
    copy->RetargetActions(m_presentation, *m_presentation->GetActorNumbers(), depths);
    m_presentation->AddSection(copy.get());
    KVRef<KVPresentationLayout> layout = m_presentation->CreateLayout(copy.get(), false);
    return PlaceLayout(layout.get(), point, asCascade);
}

bool KVPresentationLayout::MoveBeside(KVPresentationLayout* layout)
{
    if (!layout || layout == this)
        return false;
    KVRef<KVPresentationLayout> hold(layout);
    KVRef<KVPresentationLayout> self(this);
    if (m_parent) {
        if (KVPresentationLayoutContext* context = m_parent->FindContextHolding(this)) {
            if (layout->m_parent && layout->m_parent != m_parent)
                layout->m_parent->RemoveNestedLayout(layout, true);
            KVPresentationLayoutList* list = context->GetNestedLayouts();
            if (KVPOSITION old = list->Find(layout))
                list->RemoveAt(old);
            layout->AddListener(context);
            list->InsertBefore(list->Find(this), layout);
            layout->SetParentRecorded(m_parent);
            NotifyChange(kKVLayoutMovedBeside, 0);
            return true;
        }
    }
    InvalidateAllSnapshots();
    KVPresentationLayout* cascadeParent = m_parent;
    if (cascadeParent)
        cascadeParent->RemoveNestedLayout(this, false);
    else if (m_presentation)
        m_presentation->ReplaceLayout(this, layout);
    layout->SetCascadeLayout(this);
    if (cascadeParent)
        cascadeParent->SetCascadeLayout(layout);
    return true;
}

KVPresentationPoint* KVPresentationLayout::FindNestedLayout(const KVPresentationLayout* layout) const
{
    if (m_cascade.get() == layout)
        return m_cascade.get();
    for (int i = 0; i < GetChildCount(); ++i) {
        KVPresentationPoint* stop = GetChildAt(i);
        KVPresentationLayoutList* list = GetNestedLayouts(stop);
        if (list && list->Find(layout))
            return stop;
    }
    return nullptr;
}

KVPresentationLayout* KVPresentationLayout::FindNestedLayoutById(const KVUniqueID& id)
{
    if (m_layoutId == id)
        return this;
    if (m_cascade) {
        if (KVPresentationLayout* found = m_cascade->FindNestedLayoutById(id))
            return found;
    }
    KVPresentationLayout* found = nullptr;
    ForEachContext([&](KVPresentationLayoutContext* context) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos && !found;)
            found = list->GetNextLayout(pos)->FindNestedLayoutById(id);
    });
    return found;
}

bool KVPresentationLayout::IsSectionUsed(const KVPresentationSection* act) const
{
    if (m_section.get() == act)
        return true;
    if (m_cascade && m_cascade->IsSectionUsed(act))
        return true;
    bool used = false;
    ForEachContext([&](KVPresentationLayoutContext* context) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos && !used;)
            used = list->GetNextLayout(pos)->IsSectionUsed(act);
    });
    return used;
}

KVRef<KVPresentationLayout> KVPresentationLayout::CloneLayout()
{
    KVRef<KVPresentationLayout> copy;
    if (m_presentation) {
        copy = m_presentation->CreateLayout(m_section.get(), false);
    } else {
        auto* layout = new KVPresentationLayout;
        layout->EnableUndo();
        copy.reset(layout);
        KVUndoSuppressor quiet;
        copy->SetSection(m_section.get());
        copy->CreateContexts();
    }
    KVUndoSuppressor quiet;
    for (KVPOSITION pos = m_contexts->GetStartPosition(); pos;) {
        KVString key;
        KVUndoObject* object = nullptr;
        m_contexts->GetNextAssoc(pos, key, object);
        auto* context = dynamic_cast<KVPresentationLayoutContext*>(object);
        if (!context)
            continue;
        auto* duplicate = new KVPresentationLayoutContext(*context);
        duplicate->EnableUndo();
        KVRef<KVPresentationLayoutContext> hold(duplicate);
        duplicate->AddListener(copy.get());
        // The own stop is keyed by the copy's id.
        copy->m_contexts->SetAt(key == GetIDText() ? copy->GetIDText() : key, duplicate);
        KVPresentationLayoutList* list = duplicate->GetNestedLayouts();
        for (KVPOSITION at = list->GetHeadPosition(); at;)
            list->GetNextLayout(at)->m_parent = copy.get();
    }
    return copy;
}

KVRef<KVPresentationLayout> KVPresentationLayout::CloneWithSection()
{
    if (!m_presentation || !m_section)
        return CloneLayout();
    KVRef<KVPresentationSection> act = m_section->Clone(nullptr);
    KVUndoMapDWORDToDWORD depths(10);
    act->RetargetActions(m_presentation, *m_presentation->GetActorNumbers(), depths);
    m_presentation->AddSection(act.get());
    return m_presentation->CreateLayout(act.get(), false);
}

KVPresentationPlaybackPoint* KVPresentationLayout::BuildPlaybackChain(KVPresentationPlaybackPoint* previous)
{
    KVPresentationPlaybackPoint* first = nullptr;
    KVPresentationPlaybackPoint* last = previous;
    for (int i = 0; i < GetChildCount(); ++i) {
        KVPresentationPoint* stop = GetChildAt(i);
        KVPresentationLayoutContext* context = LookupContext(stop);
        if (!stop || !context)
            continue;
        auto* made = new KVPresentationPlaybackPoint(stop, this, context->GetID(), last);
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;) {
            if (KVPresentationPlaybackPoint* child = list->GetNextLayout(pos)->BuildPlaybackChain(made))
                made->AddChild(child);
        }
        if (!first)
            first = made;
        else
            last->SetNext(made);
        last = made;
    }
    if (m_cascade && last && last != previous) {
        if (KVPresentationPlaybackPoint* chain = m_cascade->BuildPlaybackChain(last))
            last->SetNext(chain);
    }
    return first;
}

void KVPresentationLayout::ResetLayoutActionData()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChildAt(i)->ResetActionData();
    if (m_cascade)
        m_cascade->ResetLayoutActionData();
    ForEachContext([](KVPresentationLayoutContext* context) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;)
            list->GetNextLayout(pos)->ResetLayoutActionData();
    });
}

void KVPresentationLayout::CountActorNames(KVMapStringToDWord& map) const
{
    KVPresentationPoint::CountActorNames(map);
    if (m_section)
        m_section->CountActorNames(map);
    if (m_cascade)
        m_cascade->CountActorNames(map);
    ForEachContext([&](KVPresentationLayoutContext* context) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;)
            list->GetNextLayout(pos)->CountActorNames(map);
    });
}

void KVPresentationLayout::ApplyActorDepths(const KVUndoMapDWORDToDWORD& map)
{
    KVPresentationPoint::ApplyActorDepths(map);
    for (int i = 1; i < GetChildCount(); ++i)
        GetChildAt(i)->ApplyActorDepths(map);
    if (m_cascade)
        m_cascade->ApplyActorDepths(map);
    ForEachContext([&](KVPresentationLayoutContext* context) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;)
            list->GetNextLayout(pos)->ApplyActorDepths(map);
    });
}

void KVPresentationLayout::Offset(int32_t dx, int32_t dy)
{
    KVPresentationPoint::Offset(dx, dy);
    if (m_section)
        m_section->Offset(dx, dy);
    if (m_cascade)
        m_cascade->Offset(dx, dy);
    ForEachContext([&](KVPresentationLayoutContext* context) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;)
            list->GetNextLayout(pos)->Offset(dx, dy);
    });
}

KVActionData* KVPresentationLayout::FindActionDataInLayout(int32_t actorId, const KVString& containerName,
                                                           KVPresentationPointAction** action,
                                                           KVPresentationPoint** stop,
                                                           const KVString* sequenceName) const
{
    if (KVActionData* data = FindActionData(actorId, containerName, action, sequenceName)) {
        if (stop)
            *stop = const_cast<KVPresentationLayout*>(this);
        return data;
    }
    if (m_section)
        return m_section->FindActionData(actorId, containerName, action, stop, sequenceName);
    if (stop)
        *stop = nullptr;
    return nullptr;
}

void KVPresentationLayout::ResolveSections(KVPresentation* presentation)
{
    if (presentation && !m_sectionId.IsNull()) {
        KVUndoSuppressor quiet;
        const KVUniqueID id = m_sectionId;
        if (KVPresentationSection* act = presentation->FindSectionById(id))
            SetSection(act);
    }
    if (m_cascade)
        m_cascade->ResolveSections(presentation);
    ForEachContext([&](KVPresentationLayoutContext* context) {
        KVPresentationLayoutList* list = context->GetNestedLayouts();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;)
            list->GetNextLayout(pos)->ResolveSections(presentation);
    });
}
