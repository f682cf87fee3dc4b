// The product presentation: defaults, acts and points of the product classes, actor actions,
// workspace mode, listing texts, undoable layout choices and the stored form.
#include "assets/product/KVOPresentation.h"

#include "assets/design/KVOAssetDesignElement.h"
#include "assets/product/KVOPresentationPoint.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/product/KVOPresentationSection.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentationChangeCodes.h"

namespace {

constexpr uint32_t kStrTitleFont = 32710;
constexpr uint32_t kStrBodyFont = 32711;
constexpr uint32_t kStrPrintLayout = 12006;
constexpr uint32_t kStrVelquistLayout = 12007;
constexpr KVChangeCode kLayoutStructureChanged = 6603;
constexpr KVChangeCode kLayoutStartActionAdded = 6605;
constexpr int kFirstContactRecord = 14;
constexpr uint32_t kPrintChildrenInPlace = 0x200;
// Actors with this flag stay when a nested layout starts.
constexpr uint32_t kActorKeptFlag = 0x10;
constexpr const char16_t* kContactKeys[] = {u"ContactName",  u"ContactAddress", u"ContactPhone", u"ContactMobile",
                                            u"ContactFax",   u"ContactEmail",   u"ContactWebSite", u"AboutCompany",
                                            u"AboutPeople",  u"Services",       u"Copyright"};

KVString LoadText(uint32_t id, const char16_t* fallback)
{
    KVString text;
    if (!text.LoadString(id))
        text = fallback;
    return text;
}

// Colons become hyphens; a long text keeps its start and ends in " ...".
KVString ListingText(const KVString& value)
{
    KVString text = value;
    text.Replace(u":", u"-");
    if (text.GetLength() > KVOPresentation::kMaxListingText)
        text = text.Left(KVOPresentation::kMaxListingText - 4) + KVString(u" ...");
    return text;
}

} // namespace

KV_IMPLEMENT_SERIAL(KVOPresentation, KVPresentation, 11010, kKVSchemaVersionable | KVOPresentation::kVersion)

KVOPresentation::KVOPresentation()
{
    Init();
}

void KVOPresentation::Init()
{
    SetDefaultFields();
    SetOptions(GetOptions() | kOptionRemoveActorsWithActs | kOptionClicksStopPlayback);
    KVUndoSuppressor quiet;
    KVPresentationLayout* layout = AddAct();
    KVPresentation::SetPresentationLayout(layout);
    StartAt(layout, false);
}

void KVOPresentation::SetDefaultFields()
{
    m_timelineScroll = 260;
    m_reservedWord = 100;
    m_workspaceMode = kModeTheme;
    m_printLayout = 0;
    m_velquistLayout = 1;
    RememberStop(nullptr);
    m_titleColor = 0x000000FF;
    m_titleFont = LoadText(kStrTitleFont, u"Times New Roman");
    m_titleFontSize = 18;
    m_bodyColor = 0x000000FF;
    m_bodyFont = LoadText(kStrBodyFont, u"Arial");
    m_bodyFontSize = 12;
    m_printOptions = kDefaultPrintOptions;
}

void KVOPresentation::StartAt(KVPresentationLayout* layout, bool atLayoutItself)
{
    KVPresentationPoint* first = layout && !atLayoutItself ? layout->GetChildAt(1) : nullptr;
    RebuildPlayback(nullptr, nullptr, 0);
    if (KVPresentationPlaybackPoint* root = GetPlaybackRoot())
        if (KVPresentationPlaybackPoint* stop = root->Find(first ? first : layout, layout))
            SetCurrentPlaybackPoint(stop);
}

void KVOPresentation::ResetToDefaults()
{
    KVUndoSuppressor quiet;
    ReleasePlayback();
    RememberStop(nullptr);
    KVPresentationLayoutList* layouts = GetLayoutList();
    const bool keepLayouts = ShowsLayoutPoint();
    uint32_t background = 0xFFFFFFFF;
    KVRef<KVPresentationAspect> aspect;
    if (keepLayouts) {
        for (KVPOSITION pos = layouts->GetHeadPosition(); pos;) {
            auto* layout = static_cast<KVPresentationLayout*>(layouts->GetNext(pos));
            layout->ResetActionData();
            if (KVPresentationSection* act = layout->GetSection())
                for (int i = 0; i < act->GetPointCount(); ++i)
                    act->GetPointAt(i)->ResetActionData();
        }
    } else {
        if (auto* first = dynamic_cast<KVPresentationLayout*>(layouts->GetHead())) {
            background = first->GetBackgroundColor();
            if (first->GetAspect()) {
                aspect.reset(new KVPresentationAspect);
                aspect->EnableUndo();
                aspect->Copy(*first->GetAspect());
            }
        }
        for (KVPOSITION pos = layouts->GetHeadPosition(); pos;)
            layouts->GetNext(pos)->RemoveListener(this);
        layouts->RemoveAll(false);
    }
    // The print title and the sharing texts are the user's and stay.
    const KVString title = m_printTitle;
    SetDefaultFields();
    m_printTitle = title;
    if (!keepLayouts)
        SetOptions(0x790);
    if (keepLayouts) {
        StartAt(GetPresentationLayout(), true);
        return;
    }
    KVPresentationLayout* layout = AddAct();
    KVPresentation::SetPresentationLayout(layout);
    if (layout) {
        layout->SetBackgroundColor(background);
        if (aspect)
            layout->SetAspect(*aspect);
    }
    StartAt(layout, false);
}

void KVOPresentation::CollectPrintPoints(KVPresentationOrderPointList& list, KVPresentationPlaybackPoint* first,
                                         int depth, const KVString& format) const
{
    const bool childrenInPlace = (m_printOptions & kPrintChildrenInPlace) != 0;
    int scene = 0;
    KVString previousAct;
    for (KVPresentationPlaybackPoint* stop = first; stop; stop = stop->GetNext()) {
        KVPresentationLayout* layout = stop->GetLayout();
        const KVString act = layout && layout->GetSection() ? layout->GetSection()->GetName() : KVString();
        // Every stop counts, printed or not.
        scene = act == previousAct ? scene + 1 : 1;
        if (stop->IsPrintPoint()) {
            KVPresentationOrderPoint* entry = list.AddTail();
            entry->m_caption.Format(format.GetString(), act.GetString(), scene);
            entry->m_words[0] = static_cast<uint32_t>(depth);
            entry->m_stopId = stop->GetID();
            entry->m_picture = &stop->GetSnapshot();
        }
        if (childrenInPlace)
            for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
                CollectPrintPoints(list, child, depth + 1, format);
        previousAct = act;
    }
    if (!childrenInPlace)
        for (KVPresentationPlaybackPoint* stop = first; stop; stop = stop->GetNext())
            for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
                CollectPrintPoints(list, child, depth + 1, format);
}

void KVOPresentation::TakeAllSnapshots(KVPresentationRenderer& renderer, KVPresentationOrderPointList* list,
                                       const KVString& format)
{
    KVPresentationPlaybackPoint* root = GetPlaybackRoot();
    if (!root)
        return;
    const uint32_t saved = GetStateFlags();
    // Drawn as the publish workspace sees the tour.
    ModifyStateFlags(kStateEditMode, kStatePublishMode);
    KVPresentationPlayback playback(*this, renderer);
    playback.TakeAllOwnSnapshots();
    ModifyStateFlags(kStateEditMode | kStatePublishMode | kStateBusy, saved & (kStateEditMode | kStatePublishMode));
    if ((m_printOptions & kPrintCollectPoints) && list) {
        CollectPrintPoints(*list, root, 0, format);
        playback.UpdateRenderer(true, false);
    }
}

bool KVOPresentation::InsertActorChain(KVPresentationPlaybackPoint* chain)
{
    KVPresentationPlaybackPoint* stop = GetCurrentPlaybackPoint();
    if (!stop || !chain)
        return true;
    // Actors placed from the gallery are numbered by the actor counter, not by this one: an id an
    // actor already has is passed over, or the paste would merge the two actors.
    int32_t actorId = -1;
    uint32_t taken = 0;
    do
        actorId = static_cast<int32_t>(TakeNextActionID());
    while (GetActorNumbers()->Lookup(static_cast<uint32_t>(actorId), taken));
    const int32_t number = ActorNumberOf(actorId);
    chain->RetargetActions(actorId, number);
    KVRef<KVPresentationLayout> layout(stop->GetLayout());
    KVRef<KVPresentationPoint> point(stop->GetPoint());
    ModifyStateFlags(0, kStateNoRebuild);
    chain->InsertIntoLayout(layout.get(), point.get());
    ModifyStateFlags(kStateNoRebuild, 0);
    if (layout)
        layout->InvalidateSnapshot(point.get());
    RebuildPlayback(point.get(), layout.get(), 0);
    return true;
}

void KVOPresentation::RemoveActorsAtLayoutStart(KVPresentationLayout* layout, bool recurse)
{
    KVPresentationPlaybackPoint* root = GetPlaybackRoot();
    if (!(GetOptions() & kOptionRemoveActorsWithActs) || !root || !layout)
        return;
    if (KVPresentationLayout* parent = layout->GetParentLayout()) {
        KVPresentationPoint* hanging = parent->GetCascadeLayout() == layout
                                           ? parent->GetChildAt(parent->GetChildCount() - 1)
                                           : parent->FindNestedLayout(layout);
        KVPresentationPlaybackPoint* stop = hanging ? root->Find(hanging, parent) : nullptr;
        KVPresentationPlaybackPoint* layoutStop = root->Find(layout, layout);
        std::vector<int32_t> actors;
        if (stop)
            for (const auto& element : stop->GetState().GetElements())
                actors.push_back(element->GetActorID());
        for (int32_t actorId : actors) {
            auto* action = dynamic_cast<KVOPresentationPointAction*>(FindActorAction(actorId, stop, false));
            if (!action || TestAssetFlags(actorId, kActorKeptFlag) ||
                !dynamic_cast<KVOAssetDesignElement*>(action->GetDesignElement()))
                continue;
            if (layoutStop && layoutStop->GetNext())
                RemoveActorFromPlayback(actorId, layoutStop->GetNext());
            KVOPresentationPoint::CreateAction(layout, action->GetDesignElement(), actorId,
                                               static_cast<int32_t>(TakeNextActionID()), KVString(u"KVRemoveActor"),
                                               nullptr, nullptr);
        }
    }
    if (recurse && layout->GetCascadeLayout()) {
        UpdatePlaybackStates(0);
        RemoveActorsAtLayoutStart(layout->GetCascadeLayout(), false);
    }
}

KVString KVOPresentation::NextActName(int number) const
{
    if (GetLayoutList()->GetCount() == 0 || GetActNameText().IsEmpty())
        return KVString(u"Default Act");
    KVString name;
    name.Format(GetActNameText().GetString(), number);
    return name;
}

KVPresentationLayout* KVOPresentation::AddAct()
{
    auto* act = new KVOPresentationSection(this, NextActName(GetLayoutList()->GetCount() + 1));
    act->EnableUndo();
    KVRef<KVPresentationSection> hold(act);
    act->AppendPoint(CreatePoint());
    act->AddListener(this);
    GetSectionList()->AddTail(act);
    NotifyChange(kKVPresentationSectionAdded, KVChangeArgOf(act));
    KVRef<KVPresentationLayout> layout = CreateLayout(act, true);
    return layout.get();
}

KVPresentationSection* KVOPresentation::CreateSection()
{
    KVString name = NextActName(GetSectionList()->GetCount() + 1);
    // The sorted list refuses a name it holds; the new act would be lost.
    while (GetSectionList()->FindByName(name))
        name += u" - Copy";
    auto* act = new KVOPresentationSection(this, name);
    act->EnableUndo();
    KVRef<KVPresentationSection> hold(act);
    act->AddListener(this);
    GetSectionList()->AddSorted(act);
    NotifyChange(kKVPresentationSectionAdded, KVChangeArgOf(act));
    return act;
}

KVPresentationPoint* KVOPresentation::CreatePoint()
{
    auto* point = new KVOPresentationPoint;
    point->EnableUndo();
    point->AddListener(this);
    return point;
}

KVPresentationPoint* KVOPresentation::AddPoint()
{
    KVPresentationLayout* layout = GetCurrentLayout();
    if (!layout)
        return nullptr;
    KVPresentationPoint* point = CreatePoint();
    KVRef<KVPresentationPoint> hold(point);
    layout->AddChild(point);
    RebuildPlayback(nullptr, nullptr, 0);
    return point;
}

KVPresentationPoint* KVOPresentation::InsertPointBefore(KVPresentationPoint* point)
{
    KVPresentationLayout* layout = GetCurrentLayout();
    if (!GetCurrentPlaybackPoint() || !layout)
        return nullptr;
    KVPresentationPoint* added = CreatePoint();
    KVRef<KVPresentationPoint> hold(added);
    layout->InsertPointBefore(point, added);
    RebuildPlayback(nullptr, nullptr, 0);
    return added;
}

KVPresentationPoint* KVOPresentation::InsertPointAfter(KVPresentationPoint* point)
{
    KVPresentationLayout* layout = GetCurrentLayout();
    if (!GetCurrentPlaybackPoint() || !layout)
        return nullptr;
    KVPresentationPoint* added = CreatePoint();
    KVRef<KVPresentationPoint> hold(added);
    layout->InsertPointAfter(point, added);
    RebuildPlayback(nullptr, nullptr, 0);
    return added;
}

int32_t KVOPresentation::ActorNumberOf(int32_t actorId)
{
    uint32_t number = 0;
    if (GetActorNumbers()->Lookup(static_cast<uint32_t>(actorId), number))
        return static_cast<int32_t>(number);
    number = GetNextActorNumber();
    GetActorNumbers()->SetAt(static_cast<uint32_t>(actorId), number);
    GetActorFlags()->SetAt(static_cast<uint32_t>(actorId), 0);
    TakeNextActorNumber();
    return static_cast<int32_t>(number);
}

KVOPresentationPointAction* KVOPresentation::AddActorAction(int32_t actorId, KVOAsset* designElement,
                                                            const KVString& sequenceName, const char16_t* customText,
                                                            const KVRenderPlaceObject* placement)
{
    KVPresentationPlaybackPoint* stop = GetCurrentPlaybackPoint();
    if (!stop)
        return nullptr;
    const int32_t number = ActorNumberOf(actorId);
    const auto actionId = static_cast<int32_t>(TakeNextActionID());
    KVOPresentationPointAction* action = KVOPresentationPoint::CreateAction(
        GetCurrentPoint(), designElement, actorId, actionId, sequenceName, customText, placement);
    action->SetDepth(number);
    stop->UpdateState(false, 0);
    return action;
}

KVOPresentationPointAction* KVOPresentation::AddLayoutActorAction(KVOAsset* designElement, int32_t actorId,
                                                                  const KVString& actorTarget,
                                                                  const KVRenderPlaceObject* placement)
{
    if (!GetCurrentPlaybackPoint())
        return nullptr;
    const int32_t number = ActorNumberOf(actorId);
    KVPresentationLayout* layout = GetCurrentLayout();
    if (!layout)
        return nullptr;
    KVRef<KVPresentationLayout> hold(layout);
    SetCurrentLayoutPoint(layout, nullptr);
    layout->ClearAutoPlay();
    for (int stop = layout->GetChildCount() - 1; stop >= 1; --stop)
        layout->RemovePoint(layout->GetChildAt(stop));
    const auto actionId = static_cast<int32_t>(TakeNextActionID());
    KVOPresentationPointAction* action = KVOPresentationPoint::CreateAction(layout, designElement, actorId, actionId,
                                                                           KVString(u"KVAddActor"), nullptr, placement);
    action->ModifyFlags(0, KVPresentationPointAction::kLayoutStart);
    action->SetDepth(number);
    action->SetActorTarget(actorTarget);
    layout->NotifyChange(kLayoutStartActionAdded, KVChangeArgOf(action));
    RebuildPlayback(nullptr, nullptr, 0);
    return action;
}

void KVOPresentation::LoadContactInfo(const std::function<KVString(const char16_t* key)>& readCommonData)
{
    int record = kFirstContactRecord;
    for (const char16_t* key : kContactKeys) {
        KVString value = readCommonData ? readCommonData(key) : KVString();
        value.Replace(u"\r\n", u"\r");
        GetProperty(record++).m_value = value;
    }
}

void KVOPresentation::UpdateListingTexts()
{
    for (int i = 0; i < KVPresentationProperty::kCount; ++i) {
        const KVPresentationProperty& record = GetProperty(i);
        if (record.m_key == u"KVRETitle")
            m_sharingTitle = ListingText(record.m_value);
        else if (record.m_key == u"KVREDescription")
            m_sharingDescription = ListingText(record.m_value);
    }
}

void KVOPresentation::ApplyProperties(bool force)
{
    // The contact values come from the settings, which the document reads in beforehand
    // (LoadContactInfo); the model has no settings of its own.
    UpdateListingTexts();
    KVPresentation::ApplyProperties(force);
}

void KVOPresentation::ReplaceListingMedia(const KVString& prefix, const std::vector<KVString>& linkageNames,
                                          const std::vector<KVString>& dataKeys)
{
    if (GetLayoutList()->GetCount() == 0)
        return;
    auto* first = dynamic_cast<KVPresentationLayout*>(GetLayoutList()->GetHead());
    if (first)
        first->ReplaceMediaReferences(prefix, KVString(u"__%s__%s__"), linkageNames, dataKeys);
}

void KVOPresentation::SetWorkspaceMode(int32_t mode)
{
    if (mode == m_workspaceMode)
        return;
    KVPresentationPlaybackPoint* chosen = nullptr;
    if (m_workspaceMode == kModePresentation && mode == kModePublish) {
        RememberStop(GetCurrentPlaybackPoint());
        if (KVPresentationPlaybackPoint* root = GetPlaybackRoot())
            chosen = root->GetNext() ? root->GetNext() : root;
    } else if (m_workspaceMode == kModePublish && mode == kModePresentation) {
        chosen = GetRememberedStop();
    }
    m_workspaceMode = mode;
    if (mode == kModePublish)
        ModifyStateFlags(kStateEditMode, kStatePublishMode);
    else
        ModifyStateFlags(kStatePublishMode, kStateEditMode);
    if (chosen)
        SetCurrentPlaybackPoint(chosen);
}

void KVOPresentation::RememberStop(KVPresentationPlaybackPoint* stop)
{
    m_hasRememberedStop = stop != nullptr;
    if (stop)
        m_rememberedStopId = stop->GetID();
}

KVPresentationPlaybackPoint* KVOPresentation::GetRememberedStop() const
{
    KVPresentationPlaybackPoint* root = GetPlaybackRoot();
    return m_hasRememberedStop && root ? root->FindById(m_rememberedStopId) : nullptr;
}

void KVOPresentation::SetPrintLayout(int32_t index)
{
    if (index == m_printLayout)
        return;
    RecordDWordChangeById(static_cast<uint32_t>(m_printLayout), kPrintLayoutChanged, kStrPrintLayout, true);
    m_printLayout = index;
    NotifyChange(kPrintLayoutChanged, 0);
}

void KVOPresentation::SetVelquistLayout(int32_t index)
{
    if (index == m_velquistLayout)
        return;
    RecordDWordChangeById(static_cast<uint32_t>(m_velquistLayout), kVelquistLayoutChanged, kStrVelquistLayout, true);
    m_velquistLayout = index;
    NotifyChange(kVelquistLayoutChanged, 0);
}

void KVOPresentation::SetCurrentPlaybackPoint(KVPresentationPlaybackPoint* stop)
{
    if (stop && stop == GetCurrentPlaybackPoint())
        return;
    KVPresentation::SetCurrentPlaybackPoint(stop);
}

void KVOPresentation::SetPresentationLayout(KVPresentationLayout* layout)
{
    // Making the current variation current again (as opening a tour does) keeps the stop the
    // Publish page remembered.
    if (layout == GetPresentationLayout())
        return;
    RememberStop(nullptr);
    KVPresentation::SetPresentationLayout(layout);
}

void KVOPresentation::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (source == GetSectionList()) {
        // Outside undo the operations that change the act list notify themselves.
        if (IsUndoing() || IsRedoing()) {
            if (code >= 700 && code <= 703)
                NotifyChange(kKVPresentationSectionAdded, 0);
            else if (code >= 704 && code <= 706)
                NotifyChange(kKVPresentationSectionRemoved, 0);
        }
        return;
    }
    if (code == kLayoutStructureChanged && dynamic_cast<KVPresentationLayout*>(source)) {
        RebuildPlayback(nullptr, nullptr, 0);
        return;
    }
    KVPresentation::OnChange(source, code, argument);
}

void KVOPresentation::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kPrintLayoutChanged:
        SetPrintLayout(static_cast<int32_t>(record.GetDWord()));
        break;
    case kVelquistLayoutChanged:
        SetVelquistLayout(static_cast<int32_t>(record.GetDWord()));
        break;
    default:
        KVPresentation::ApplyUndo(record);
        break;
    }
}

void KVOPresentation::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        KVPresentation::Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_printLayout));
        ar.WriteDWord(static_cast<uint32_t>(m_velquistLayout));
        ar.WriteDWord(static_cast<uint32_t>(m_timelineScroll));
        ar.WriteDWord(static_cast<uint32_t>(m_reservedWord));
        ar.WriteDWord(static_cast<uint32_t>(m_workspaceMode));
        ar.WriteString(m_printTitle);
        ar.WriteColor(m_titleColor);
        ar.WriteString(m_titleFont);
        ar.WriteDWord(static_cast<uint32_t>(m_titleFontSize));
        ar.WriteColor(m_bodyColor);
        ar.WriteString(m_bodyFont);
        ar.WriteDWord(static_cast<uint32_t>(m_bodyFontSize));
        ar.WriteDWord(m_printOptions);
        // Null reads back as the current stop: remembering that one is stored as null, so a
        // reopened tour saves the bytes it was read from.
        KVUniqueID remembered;
        KVPresentationPlaybackPoint* stop = GetRememberedStop();
        if (stop && stop != GetCurrentPlaybackPoint())
            remembered = stop->GetID();
        else
            remembered.SetNull();
        remembered.Serialize(ar);
        ar.WriteString(m_sharingDescription);
        ar.WriteString(m_sharingTitle);
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVPresentation::Serialize(ar);
    m_printLayout = static_cast<int32_t>(ar.ReadDWord());
    m_velquistLayout = static_cast<int32_t>(ar.ReadDWord());
    m_timelineScroll = static_cast<int32_t>(ar.ReadDWord());
    m_reservedWord = static_cast<int32_t>(ar.ReadDWord());
    m_workspaceMode = static_cast<int32_t>(ar.ReadDWord());
    m_printTitle = ar.ReadString();
    m_titleColor = ar.ReadColor();
    m_titleFont = ar.ReadString();
    m_titleFontSize = static_cast<int32_t>(ar.ReadDWord());
    m_bodyColor = ar.ReadColor();
    m_bodyFont = ar.ReadString();
    m_bodyFontSize = static_cast<int32_t>(ar.ReadDWord());
    m_printOptions = ar.ReadDWord();
    if (m_workspaceMode == kModePublish)
        ModifyStateFlags(0, kStatePublishMode);
    else
        ModifyStateFlags(kStatePublishMode, 0);
    RememberStop(nullptr);
    if (version >= 2) {
        KVUniqueID remembered;
        remembered.Serialize(ar);
        if (remembered.IsNull())
            RememberStop(GetCurrentPlaybackPoint());
        else if (KVPresentationPlaybackPoint* root = GetPlaybackRoot())
            RememberStop(root->FindById(remembered));
    }
    if (version >= 3) {
        m_sharingDescription = ar.ReadString();
        m_sharingTitle = ar.ReadString();
    }
}
