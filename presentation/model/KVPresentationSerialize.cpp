// KVPresentation's stored forms: the document form (versions 1-6) and the playback form (versions 1-4).
#include <vector>

#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVListKinds.h"
#include "presentation/model/KVPresentation.h"

namespace {

// Ids of the first 25 records after a version-6 load.
constexpr int32_t kFixedPropertyIds[25] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  -1, -1, -1, 9,
                                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

std::unique_ptr<KVPresentationPlaybackPoint> ReadStop(KVArchive& ar)
{
    std::unique_ptr<KVObject> object(ar.ReadObject());
    if (!object)
        return nullptr;
    auto* stop = dynamic_cast<KVPresentationPlaybackPoint*>(object.get());
    if (!stop)
        ThrowArchiveException(KVArchiveException::badSchema);
    object.release();
    return std::unique_ptr<KVPresentationPlaybackPoint>(stop);
}

} // namespace

void KVPresentation::LoadSections(KVArchive& ar)
{
    for (KVPOSITION pos = m_sections->GetHeadPosition(); pos;)
        m_sections->GetNextSection(pos)->RemoveListener(this);
    m_sections->RemoveAll(false);
    m_sections->Serialize(ar);
    RequireListKind<KVPresentationSection>(*m_sections);
    for (KVPOSITION pos = m_sections->GetHeadPosition(); pos;) {
        KVPresentationSection* act = m_sections->GetNextSection(pos);
        act->AddListener(this);
        act->SetOwner(this);
    }
}

void KVPresentation::LoadLayouts(KVArchive& ar, uint32_t version, uint32_t layoutColour)
{
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;)
        m_layouts->GetNextLayout(pos)->RemoveListener(this);
    m_layouts->RemoveAll(false);
    m_layouts->Serialize(ar);
    RequireListKind<KVPresentationLayout>(*m_layouts);
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;) {
        KVPresentationLayout* layout = m_layouts->GetNextLayout(pos);
        layout->SetPresentation(this);
        if (version <= 5)
            layout->SetBackgroundColor(layoutColour);
    }
}

void KVPresentation::LoadProperties(KVArchive& ar, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        m_properties[static_cast<size_t>(i)].Serialize(ar);
}

void KVPresentation::FixUpAfterLoad()
{
    if (!m_layouts->IsEmpty()) {
        auto* first = static_cast<KVPresentationLayout*>(m_layouts->GetHead());
        KVPresentationPointActionList* actions = first->GetActionList();
        if (!actions->IsEmpty()) {
            auto* last = static_cast<KVPresentationPointAction*>(actions->GetTail());
            if (m_options & kOptionMarkLayoutStart) {
                m_layoutPointAction.reset(last);
                last->ModifyFlags(0, KVPresentationPointAction::kLayoutStart);
                m_options &= ~kOptionMarkLayoutStart;
            } else if (last->GetFlags() & KVPresentationPointAction::kLayoutStart) {
                m_layoutPointAction.reset(last);
            }
        }
    }
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;)
        m_layouts->GetNextLayout(pos)->ClearOwnPrintFlag();
}

void KVPresentation::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(6);
        KVNamedUndoObject::Serialize(ar);
        m_id.Serialize(ar);
        ar.WriteDWord(m_options);
        ar.WriteDWord(m_options2);
        m_sections->Serialize(ar);
        m_layouts->Serialize(ar);
        KVUniqueID layoutId;
        layoutId.SetNull();
        if (m_presentationLayout)
            layoutId = m_presentationLayout->GetLayoutID();
        layoutId.Serialize(ar);
        WritePointToArchive(ar, m_editorPoint);
        ar.WriteDouble(m_scale);
        WritePointToArchive(ar, m_actThumbnailSize);
        ar.WriteDWord(m_nextActorNumber);
        ar.WriteDWord(m_nextActionId);
        m_actorNumbers->Serialize(ar);
        KVUniqueID currentId;
        currentId.SetNull();
        if (m_current)
            currentId = m_current->GetID();
        currentId.Serialize(ar);
        m_actorFlags->Serialize(ar);
        for (KVPresentationProperty& record : m_properties)
            record.Serialize(ar);
        return;
    }

    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > 6)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVUndoSuppressor quiet;
    m_root.reset();
    m_current = nullptr;
    m_playStart = nullptr;
    m_presentationLayout = nullptr;
    m_layoutPointAction = nullptr;

    KVNamedUndoObject::Serialize(ar);
    m_id.Serialize(ar);
    uint32_t layoutColour = KVPresentationLayout::kDefaultBackground;
    if (version <= 5)
        layoutColour = ar.ReadDWord();
    m_options = ar.ReadDWord();
    m_options2 = ar.ReadDWord();
    LoadSections(ar);
    KVPresentationAspect storedAspect;
    if (version <= 3)
        storedAspect.Serialize(ar);
    LoadLayouts(ar, version, layoutColour);

    KVUniqueID layoutId;
    layoutId.Serialize(ar);
    if (KVPresentationLayout* layout = FindLayoutById(layoutId)) {
        if (version <= 3)
            layout->SetAspect(storedAspect);
        if (layout->GetName().IsEmpty())
            layout->KVNamedUndoObject::SetName(u"Default Variation");
        m_presentationLayout.reset(layout);
    }
    ReadPointFromArchive(ar, m_editorPoint);
    m_scale = ar.ReadDouble();
    ReadPointFromArchive(ar, m_actThumbnailSize);
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;)
        m_layouts->GetNextLayout(pos)->ResolveSections(this);
    UpdateActMapCellSize();
    m_nextActorNumber = ar.ReadDWord();
    m_nextActionId = ar.ReadDWord();

    m_actorNumbers->RemoveAll();
    m_actorNumbers->Serialize(ar);
    m_actorFlags->RemoveAll();
    // Added in reverse, the flags keep the actors' order, which a save writes.
    std::vector<uint32_t> actors;
    for (KVPOSITION pos = m_actorNumbers->GetStartPosition(); pos;) {
        uint32_t key = 0;
        uint32_t number = 0;
        m_actorNumbers->GetNextAssoc(pos, key, number);
        actors.push_back(key);
    }
    for (auto it = actors.rbegin(); it != actors.rend(); ++it)
        m_actorFlags->SetAt(*it, 0);
    RebuildPlayback(nullptr, nullptr, 0);
    KVUniqueID currentId;
    currentId.Serialize(ar);
    if (m_root) {
        if (KVPresentationPlaybackPoint* stop = m_root->FindById(currentId))
            SetCurrentPlaybackPoint(stop);
    }

    // The stored flags replace the zeros above whole and keep their stored order; an actor the
    // stored map lacks gets its zero again.
    auto loadActorFlags = [&] {
        m_actorFlags->RemoveAll();
        m_actorFlags->Serialize(ar);
        for (KVPOSITION pos = m_actorNumbers->GetStartPosition(); pos;) {
            uint32_t key = 0;
            uint32_t number = 0;
            m_actorNumbers->GetNextAssoc(pos, key, number);
            uint32_t flags = 0;
            if (!m_actorFlags->Lookup(key, flags))
                m_actorFlags->SetAt(key, 0);
        }
    };
    // Older versions fixed up before reading what later versions added; the order of the bytes
    // is the same either way.
    switch (version) {
    case 1:
        FixUpAfterLoad();
        break;
    case 2:
        FixUpAfterLoad();
        loadActorFlags();
        break;
    case 3:
        FixUpAfterLoad();
        loadActorFlags();
        LoadProperties(ar, 0, 20);
        break;
    case 4:
        loadActorFlags();
        LoadProperties(ar, 0, 20);
        FixUpAfterLoad();
        break;
    case 5:
        loadActorFlags();
        LoadProperties(ar, 0, 20);
        FixUpAfterLoad();
        LoadProperties(ar, 20, 30);
        break;
    default:
        loadActorFlags();
        LoadProperties(ar, 0, 50);
        for (int i = 0; i < 25; ++i)
            m_properties[static_cast<size_t>(i)].m_id = kFixedPropertyIds[i];
        FixUpAfterLoad();
        break;
    }
}

void KVPresentation::SerializePlayback(KVArchive& ar, bool withTree, KVPresentationPlaybackPoint* stop)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kPlaybackVersion);
        KVNamedUndoObject::Serialize(ar);
        m_id.Serialize(ar);
        KVPresentationLayout* layout = m_presentationLayout.get();
        ar.WriteDWord(layout ? layout->GetBackgroundColor() : KVPresentationLayout::kDefaultBackground);
        ar.WriteDWord(m_options);
        ar.WriteDWord(m_options2);
        if (layout) {
            layout->GetAspect()->Serialize(ar);
        } else {
            KVPresentationAspect aspect;
            aspect.Serialize(ar);
        }
        if (stop) {
            ar.WriteObject(stop);
        } else if (withTree) {
            ar.WriteObject(m_root.get());
        } else if (m_root && layout) {
            KVPresentationLayoutContext* context = layout->LookupContext(layout);
            KVPresentationPlaybackPoint single(layout, layout, context ? context->GetID() : KVUniqueID(), nullptr);
            ar.WriteObject(&single);
        } else {
            // A reader always expects the tree's record: a null one says there is none.
            ar.WriteObject(nullptr);
        }
        for (KVPresentationProperty& record : m_properties)
            record.Serialize(ar);
        return;
    }

    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > 4)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVUndoSuppressor quiet;
    KVNamedUndoObject::Serialize(ar);
    m_id.Serialize(ar);
    m_playbackColor = ar.ReadDWord();
    m_options = ar.ReadDWord();
    m_options2 = ar.ReadDWord();
    if (version == 1 || version == 2) {
        KVPresentationAspect discarded;
        discarded.Serialize(ar);
    } else {
        m_aspect->Serialize(ar);
    }
    std::unique_ptr<KVPresentationPlaybackPoint> tree = ReadStop(ar);
    if (version >= 2)
        LoadProperties(ar, 0, 20);
    if (version == 4)
        LoadProperties(ar, 20, 30);
    m_current = nullptr;
    m_playStart = nullptr;
    m_root = std::move(tree);
    m_current = m_root.get();
    if (m_root)
        m_root->UpdateState(true, 0);
}
