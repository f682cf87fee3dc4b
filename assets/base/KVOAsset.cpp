// The asset base: tree, identity fields, undo, stored form, design values, previews and drags.
#include "assets/base/KVOAsset.h"

#include <vector>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVAssetDragHook.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/library/KVOAssetBase.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "player/core/KVRenderer.h"
#include "platform/transfer/DragRegistry.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAsset, KVNamedUndoObject, 10001, kKVSchemaVersionable | KVOAsset::kVersion)

KVOAsset::KVOAsset() : m_children(new KVOAssetList(32))
{
    m_details.LoadString(kStrNoDetails);
    m_children->EnableUndo();
    m_children->AddListener(this);
}

KVOAsset::~KVOAsset()
{
    DetachChildren();
}

void KVOAsset::DetachChildren()
{
    if (!m_children)
        return;
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;) {
        if (KVOAsset* child = m_children->GetNextAsset(pos); child && child->m_owner == this)
            child->SetOwner(nullptr);
    }
    m_children->RemoveListener(this);
    m_children = nullptr;
}

KVOAsset* KVOAsset::CreateFolder(int32_t kind, uint32_t nameId, KVOAsset* owner)
{
    auto* folder = new KVOAsset;
    folder->EnableUndo();
    KVRef<KVOAsset> hold(folder);
    folder->SetOwner(owner);
    folder->m_kind = kind;
    KVString name;
    name.LoadString(nameId);
    folder->SetName(name);
    folder->LoadTypeName(kStrAssetFolder);
    if (owner)
        owner->AddChild(folder, true);
    // The owner's list holds the folder now; a refused duplicate goes with `hold`.
    return owner && owner->m_children->Find(folder) ? folder : nullptr;
}

void KVOAsset::SetOwner(KVOAsset* owner, bool merge)
{
    if (owner == m_owner)
        return;
    RecordPointerChange(nullptr, kOwner, nullptr, merge);
    m_owner = owner;
    NotifyChange(kOwner, KVChangeArgOf(owner));
}

void KVOAsset::AddChild(KVOAsset* child, bool sorted)
{
    if (!child)
        return;
    child->SetOwner(this);
    if (sorted)
        m_children->AddSorted(child);
    else
        m_children->AddTail(child);
}

bool KVOAsset::AdoptChild(KVOAsset* asset)
{
    if (!asset || !asset->m_owner || asset->m_owner == this)
        return false;
    KVRef<KVOAsset> hold(asset);
    asset->m_owner->RemoveChild(asset);
    AddChild(asset, true);
    return true;
}

bool KVOAsset::RemoveChild(KVOAsset* asset)
{
    KVPOSITION pos = m_children->Find(asset);
    if (!pos)
        return false;
    m_children->RemoveAt(pos);
    return true;
}

KVOAssetTheme* KVOAsset::GetTheme()
{
    for (KVOAsset* asset = this; asset; asset = asset->m_owner)
        if (auto* theme = dynamic_cast<KVOAssetTheme*>(asset))
            return theme;
    return nullptr;
}

KVOAssetDesignElement* KVOAsset::GetDesignElement()
{
    for (KVOAsset* asset = m_owner; asset; asset = asset->m_owner)
        if (auto* element = dynamic_cast<KVOAssetDesignElement*>(asset))
            return element;
    return nullptr;
}

KVRenderDictionary* KVOAsset::GetThemeDictionary()
{
    KVOAssetTheme* theme = GetTheme();
    return theme ? theme->GetDictionary() : nullptr;
}

KVRenderDefinition* KVOAsset::GetDefinition()
{
    if (GetName().IsEmpty())
        return nullptr;
    KVRenderDictionary* dictionary = GetThemeDictionary();
    return dictionary ? dictionary->LookupName(m_linkageName) : nullptr;
}

KVOAssetSource* KVOAsset::GetSource()
{
    KVOAssetTheme* theme = GetTheme();
    if (!theme)
        return nullptr;
    KVUndoObject* entry = nullptr;
    if (!theme->GetSourceMap().Lookup(static_cast<uint32_t>(m_sourceId), entry))
        return nullptr;
    return dynamic_cast<KVOAssetSource*>(entry);
}

bool KVOAsset::IsSourceCurrent()
{
    KVOAssetSource* source = GetSource();
    return !source || !source->IsFileChanged();
}

int KVOAsset::GetDescendantCount() const
{
    if (!m_children)
        return 0;
    int count = m_children->GetCount();
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            count += child->GetDescendantCount();
    return count;
}

void KVOAsset::CollectNamedAssets(KVUndoMapStringToUndoObject& map)
{
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;) {
        KVOAsset* child = m_children->GetNextAsset(pos);
        if (!child)
            continue;
        if (child->m_kind >= kKindDesignElement && child->m_kind <= kKindFont)
            map.SetAt(child->GetLinkageName(), child);
        child->CollectNamedAssets(map);
    }
}

void KVOAsset::SetDetails(const KVString& details)
{
    if (details == m_details)
        return;
    RecordStringChange(m_details, kDetails, nullptr, true);
    m_details = details;
    NotifyChange(kDetails, 0);
}

void KVOAsset::SetDataKey(const KVString& key)
{
    if (key == m_dataKey)
        return;
    RecordStringChange(m_dataKey, kDataKey, nullptr, true);
    m_dataKey = key;
    NotifyChange(kDataKey, 0);
}

void KVOAsset::AddUse()
{
    RecordDWordChange(m_useCount, kUseCount, nullptr, true);
    ++m_useCount;
}

uint32_t KVOAsset::RemoveUse()
{
    RecordDWordChange(m_useCount, kUseCount, nullptr, true);
    if (m_useCount > 0)
        --m_useCount;
    return m_useCount;
}

void KVOAsset::LoadTypeName(uint32_t stringId)
{
    m_typeName.LoadString(stringId);
}

void KVOAsset::ReleaseScriptValues()
{
    m_designValues.Clear();
    if (!m_children)
        return;
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            child->ReleaseScriptValues();
}

void KVOAsset::MarkUsedDefinitions(KVRenderDictionary* dictionary)
{
    if (!dictionary)
        return;
    if (KVRenderDefinition* definition = dictionary->LookupName(m_linkageName)) {
        definition->SetMark(true);
        KVRenderDefinitionList dependencies(1024);
        definition->CollectDependencies(dependencies, nullptr);
        for (KVPOSITION pos = dependencies.GetHeadPosition(); pos;)
            if (KVRenderDefinition* used = dependencies.GetNext(pos))
                used->SetMark(true);
    }
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            child->MarkUsedDefinitions(dictionary);
}

void KVOAsset::UpdatePreview()
{
    if (!m_thumbnail.IsValid() || m_previewWidth <= 0 || m_previewHeight <= 0)
        return;
    m_previewSurface = m_thumbnail.CreateScaledCopy(m_previewWidth, m_previewHeight, true, false, false, 0, 3);
    CallPreviewCallback();
}

void KVOAsset::ReportProgress(const KVString& text)
{
    if (KVOAssetTheme* theme = GetTheme())
        theme->CallProgress(text.GetString());
}

void KVOAsset::ApplyDesignValue(const KVRenderActionObject* value)
{
    if (!value) {
        m_designValues.Clear();
        if (m_designMarker || GetName() == u"KVAddActor")
            NotifyChange(kDesignValues, 0);
        NotifyChange(kDesignValuesApplied, 0);
        return;
    }
    const KVRenderActionObject* storedTarget = m_designValues.GetTarget();
    const bool sameAlias = storedTarget && value->IsReference() && value->GetTarget() == storedTarget;
    const bool aliasOfValue = storedTarget && storedTarget == value;
    if (!sameAlias && !aliasOfValue)
        m_designValues = *value;
    NotifyChange(kDesignValues, 0);
    NotifyChange(kDesignValuesApplied, 0);
}

void KVOAsset::FormatDefinitionLinkage(KVString& out)
{
    if (KVRenderDefinition* definition = GetDefinition())
        out.Format(u"__%s__", definition->GetExportName().GetString());
}

bool KVOAsset::CopyDefinitionAs(const KVString& exportName, const KVString& secondName, const KVRect& targetRect,
                                bool force, const KVRect& contentRect, bool cover, bool downsample)
{
    if (exportName.IsEmpty())
        return false;
    KVRenderDefinition* definition = GetDefinition();
    KVRenderDictionary* dictionary = GetThemeDictionary();
    if (!definition || !dictionary)
        return false;
    int32_t id = -1;
    if (!dictionary->LookupNameId(exportName, id) || !dictionary->Lookup(id))
        id = dictionary->FindFreeHighId();
    if (id < 0)
        return true;
    const KVString& instanceName = secondName.IsEmpty() ? exportName : secondName;
    const KVString pictureName = downsample ? secondName : KVString();
    if (KVRenderDefinition* copy = definition->CreateSprite(dictionary, id, instanceName, pictureName, contentRect,
                                                            targetRect, force, cover, downsample)) {
        copy->ModifyDefinitionFlags(0, 0x1);
        dictionary->SetName(exportName, id);
    }
    return true;
}

bool KVOAsset::ExportActorCopy(KVString& outName, const KVString& actorName, const KVString& copyName,
                               const KVRect& contentRect, const KVRect& targetRect, bool force, uint16_t copyFlags)
{
    outName.Empty();
    KVRenderDefinition* definition = GetDefinition();
    KVRenderDictionary* dictionary = GetThemeDictionary();
    if (!definition || !dictionary)
        return false;
    KVString exportName;
    exportName.Format(u"__%s__%s__", definition->GetExportName().GetString(), actorName.GetString());
    int32_t id = -1;
    if (!dictionary->LookupNameId(exportName, id) || !dictionary->Lookup(id))
        id = dictionary->FindFreeHighId();
    if (id < 0)
        return false;
    if (KVRenderDefinition* copy = definition->CreateSprite(dictionary, id, copyName, KVString(), contentRect,
                                                            targetRect, force, false, false)) {
        copy->ModifyDefinitionFlags(0, copyFlags);
        dictionary->SetName(exportName, id);
    }
    outName = exportName;
    return true;
}

// ---- lookups of the tree ----

KVOAsset* KVOAsset::FindDescendant(const char16_t* name)
{
    if (!name)
        return nullptr;
    if (KVPOSITION pos = m_children->FindByName(name))
        return m_children->GetAssetAt(pos);
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            if (KVOAsset* found = child->FindDescendant(name))
                return found;
    return nullptr;
}

KVOAsset* KVOAsset::FindDescendantByName(const char16_t* linkageName)
{
    if (!linkageName)
        return nullptr;
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;) {
        KVOAsset* child = m_children->GetNextAsset(pos);
        if (!child)
            continue;
        if (child->m_linkageName == linkageName)
            return child;
        if (KVOAsset* found = child->FindDescendantByName(linkageName))
            return found;
    }
    return nullptr;
}

int32_t KVOAsset::GetDesignValue()
{
    return m_owner ? m_owner->GetDesignValue() : -1;
}

void KVOAsset::SetDesignValue(int32_t value)
{
    if (m_owner)
        m_owner->SetDesignValue(value);
}

void KVOAsset::CreateActionData(KVActionDataList*, const KVString&) {}

void KVOAsset::UpdateActionData(KVActionDataList*, const KVString&, bool) {}

bool KVOAsset::HasChildMatching()
{
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos); child && child->HasChildMatching())
            return true;
    return false;
}

void KVOAsset::RefreshDesignValues(KVOAssetTheme* theme, int32_t sourceId)
{
    if (sourceId == -1) {
        if (m_designValues.IsReference()) {
            KVRenderActionObject alias(m_designValues);
            ApplyDesignValue(&alias);
        } else if (GetName() == u"KVAddActor") {
            m_designValues.Clear();
            NotifyChange(kDesignValues, 0);
            NotifyChange(kDesignValuesApplied, 0);
        }
    }
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            child->RefreshDesignValues(theme, sourceId);
    KVOAssetTheme* own = GetTheme();
    if (!m_thumbnail.IsValid() && (!own || !own->IsBuiltFromThemeStream()))
        RefreshPreview();
}

void KVOAsset::NotifyDesignMarker(void* context)
{
    if (m_designMarker)
        NotifyChange(kDesignMarker, 0);
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            child->NotifyDesignMarker(context);
}

void KVOAsset::RefreshPreviews(void* context)
{
    RefreshPreview();
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            child->RefreshPreviews(context);
}

void KVOAsset::AttachTree(KVChangeListener* listener)
{
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;) {
        KVOAsset* child = m_children->GetNextAsset(pos);
        if (!child)
            continue;
        child->SetOwner(this);
        if (listener)
            child->AddListener(listener);
        child->AttachTree(listener);
    }
}

void KVOAsset::DetachTree(KVChangeListener* listener)
{
    if (!listener || !m_children)
        return;
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos)) {
            child->RemoveListener(listener);
            child->DetachTree(listener);
        }
}

void KVOAsset::WalkChildren(void* context)
{
    if (!context)
        return;
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            child->WalkChildren(context);
}

void KVOAsset::TickProgress(void* context, bool flag)
{
    if (KVOAssetTheme* theme = GetTheme())
        theme->CallProgress(nullptr);
    if (!context)
        return;
    for (KVPOSITION pos = m_children->GetHeadPosition(); pos;)
        if (KVOAsset* child = m_children->GetNextAsset(pos))
            child->TickProgress(context, flag);
}

void KVOAsset::OnChange(KVChangeObject*, KVChangeCode, KVChangeArg argument)
{
    if (!argument)
        return;
    auto* asset = dynamic_cast<KVOAsset*>(reinterpret_cast<KVUndoObject*>(argument));
    if (asset)
        if (KVOAssetTheme* theme = asset->GetTheme())
            theme->NotifyChange(kThemeAssetChanged, argument);
    NotifyChange(kChildChanged, argument);
}

// ---- undo ----

void KVOAsset::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kUseCount:
        RecordDWordChange(m_useCount, kUseCount, record.m_actionName);
        m_useCount = record.GetDWord();
        NotifyChange(kUseCount, 0);
        break;
    case kDetails:
        SetDetails(KVString(record.GetText()));
        break;
    case kDataKey:
        SetDataKey(KVString(record.GetText()));
        break;
    case kOwner:
        break;
    default:
        KVNamedUndoObject::ApplyUndo(record);
        break;
    }
}

// ---- stored form ----

void KVOAsset::OnUnregisteredTag(KVArchive&, uint32_t, uint32_t) {}

void KVOAsset::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        SerializeAssetPart(ar);
        return;
    }
    SerializeAssetPart(ar);
}

void KVOAsset::SerializeAssetPart(KVArchive& ar)
{
    if (ar.IsStoring()) {
        KVNamedUndoObject::Serialize(ar);
        ar.WriteDWord(m_flags);
        ar.WriteDWord(static_cast<uint32_t>(m_kind));
        WriteSWFRect(ar, m_bounds);
        ar.WriteString(m_typeName);
        ar.WriteString(m_linkageName);
        ar.WriteDWord(static_cast<uint32_t>(m_sourceId));
        m_thumbnail.Serialize(ar);
        ar.WriteDWord(m_reserved);
        m_designValues.Serialize(ar);
        m_children->Serialize(ar);
        ar.WriteString(m_details);
        ar.WriteString(m_dataKey);
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVNamedUndoObject::Serialize(ar);
    m_flags = ar.ReadDWord();
    m_kind = static_cast<int32_t>(ar.ReadDWord());
    ReadSWFRect(ar, m_bounds);
    m_typeName = ar.ReadString();
    m_linkageName = ar.ReadString();
    m_sourceId = static_cast<int32_t>(ar.ReadDWord());
    m_thumbnail.Serialize(ar);
    m_previewSurface.reset();
    m_reserved = ar.ReadDWord();
    if (auto* theme = dynamic_cast<KVOAssetTheme*>(ar.GetContext()))
        if (KVRenderer* renderer = theme->GetInspectionRenderer())
            m_designValues.SetOwner(&renderer->GetRuntime());
    m_designValues.Serialize(ar);
    m_children->RemoveAll(false);
    m_children->Serialize(ar);
    if (version >= 2)
        m_details = ar.ReadString();
    if (version >= 3)
        m_dataKey = ar.ReadString();
}

void KVOAsset::SerializeVersionOneAsset(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVOAsset::Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAsset::Serialize(ar);
}

// ---- previews ----

KVMemoryDIB* KVOAsset::RenderPreview(const KVRect* viewRect)
{
    KVOAssetTheme* theme = GetTheme();
    KVRenderer* renderer = theme ? theme->GetPreviewRenderer() : nullptr;
    if (!renderer)
        return nullptr;
    const KVRect savedView = renderer->GetViewRect();
    if (viewRect)
        renderer->SetViewRect(*viewRect);
    const uint32_t savedColor = renderer->GetBackgroundColor();
    renderer->SetBackgroundColor(0, true);
    renderer->RedrawAll();
    auto* copy = new KVMemoryDIB;
    copy->CopyFrom(renderer->GetRasterizer().GetOutput());
    if (viewRect)
        renderer->SetViewRect(savedView);
    renderer->SetBackgroundColor(savedColor, true);
    renderer->RedrawAll();
    return copy;
}

void KVOAsset::SetPreviewSize(int32_t cx, int32_t cy)
{
    if (cx == m_previewWidth && cy == m_previewHeight)
        return;
    KVPreviewObject::SetPreviewSize(cx, cy);
    m_previewSurface.reset();
    UpdatePreview();
}

// ---- drags ----

int KVOAsset::CreateDataSource(KVAssetDragHook* hook)
{
    if (!hook)
        return 0;
    kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
    AddRef();
    std::shared_ptr<void> held(static_cast<KVOAsset*>(this), [](KVOAsset* asset) { asset->Release(); });
    const uint32_t handle = registry.Issue(kClipboardFormat, std::move(held));
    const std::vector<uint8_t> payload = registry.MakePayload(handle);
    const int allowed = (m_owner && (m_owner->m_flags & kFlagCopyOnly)) ? 1 : 7;
    const int effect = payload.empty() ? 0 : hook->DoDragDrop(kClipboardFormat, payload, allowed);
    registry.Revoke(handle);
    return effect;
}

KVRef<KVOAsset> KVOAsset::FromDragPayload(const uint8_t* bytes, size_t size)
{
    std::shared_ptr<void> object = kvp::ProcessDragRegistry().Resolve(kClipboardFormat, bytes, size);
    return KVRef<KVOAsset>(static_cast<KVOAsset*>(object.get()));
}
