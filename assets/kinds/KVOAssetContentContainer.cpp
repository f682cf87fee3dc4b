// Content containers: type, update and stored form.
#include "assets/kinds/KVOAssetContentContainer.h"

#include "assets/base/KVAssetCodes.h"
#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "assets/base/KVOAssetList.h"
#include "presentation/actions/KVActionDataList.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetContentContainer, KVOAsset, 10007,
                    kKVSchemaVersionable | KVOAssetContentContainer::kVersion)

KVOAssetContentContainer::KVOAssetContentContainer()
{
    SetKind(kKindContainer);
    LoadTypeName(kStrContentContainer);
}

void KVOAssetContentContainer::LoadTypeNameForType()
{
    LoadTypeName(m_containerType == kText ? kStrTextContainer
                 : m_containerType == kMedia ? kStrMediaContainer
                                             : kStrContentContainer);
}

void KVOAssetContentContainer::SetContainerType(int32_t type)
{
    if (type == m_containerType)
        return;
    RecordLongChange(m_containerType, kContainerType, nullptr, true);
    m_containerType = type;
    NotifyChange(kContainerType, 0);
    LoadTypeNameForType();
}

void KVOAssetContentContainer::Update(const KVString& name, int32_t type, const KVRect& sizingBounds,
                                      const KVRect& clipBounds, const KVString& variableName,
                                      const KVString& mediaText, const KVRenderActionTextFormatBlockList& textFormats)
{
    SetName(name);
    SetContainerType(type);
    m_sizingBounds = sizingBounds;
    m_clipBounds = clipBounds;
    m_variableName = variableName;
    m_mediaText = mediaText;
    m_textFormats = textFormats;
}

void KVOAssetContentContainer::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kContainerType)
        SetContainerType(record.GetLong());
    else
        KVOAsset::ApplyUndo(record);
}

void KVOAssetContentContainer::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        KVOAsset::Serialize(ar);
        ar.WriteDWord(m_containerFlags);
        ar.WriteDWord(static_cast<uint32_t>(m_containerType));
        WriteSWFRect(ar, m_sizingBounds);
        ar.WriteString(m_mediaText);
        m_textFormats.Serialize(ar);
        WriteSWFRect(ar, m_clipBounds);
        ar.WriteString(m_variableName);
        return;
    }
    if (ar.ReadDWord() != kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAsset::Serialize(ar);
    m_containerFlags = ar.ReadDWord();
    m_containerType = static_cast<int32_t>(ar.ReadDWord());
    ReadSWFRect(ar, m_sizingBounds);
    m_mediaText = ar.ReadString();
    m_textFormats.Serialize(ar);
    ReadSWFRect(ar, m_clipBounds);
    m_variableName = ar.ReadString();
}

KVActionData* KVOAssetContentContainer::AppendData(KVActionDataList* list)
{
    KVActionData* data = nullptr;
    if (m_containerType == kText)
        data = new KVActionTextFieldData;
    else if (m_containerType == kMedia)
        data = new KVActionGeneralData;
    if (!data)
        return nullptr;
    data->EnableUndo();
    KVRef<KVActionData> hold(data);
    data->SetContainerName(GetName());
    list->AddTail(data);
    return data;
}

void KVOAssetContentContainer::CreateActionData(KVActionDataList* list, const KVString& actionName)
{
    if (!list)
        return;
    for (KVPOSITION pos = GetChildren().GetHeadPosition(); pos;)
        if (KVOAsset* child = GetChildren().GetNextAsset(pos))
            child->CreateActionData(list, actionName);
    KVActionData* data = AppendData(list);
    if (!data)
        return;
    data->SetName(m_variableName.GetString());
    if (auto* media = dynamic_cast<KVActionGeneralData*>(data))
        media->SetMedia(m_mediaText);
    else if (auto* text = dynamic_cast<KVActionTextFieldData*>(data))
        text->SetText(m_textFormats);
}

void KVOAssetContentContainer::UpdateActionData(KVActionDataList* list, const KVString& name, bool keepOnly)
{
    if (!list)
        return;
    for (KVPOSITION pos = GetChildren().GetHeadPosition(); pos;)
        if (KVOAsset* child = GetChildren().GetNextAsset(pos))
            child->UpdateActionData(list, name, keepOnly);
    if (m_containerType == kGroup)
        return;
    KVActionData* kept = nullptr;
    if (KVPOSITION pos = list->FindByContainerName(GetName())) {
        KVActionData* data = list->GetDataAt(pos);
        if (data->GetName() != m_variableName) {
            list->RemoveAt(pos);
            return;
        }
        kept = data;
    } else if (KVPOSITION named = list->FindByName(m_variableName.GetString())) {
        KVActionData* data = list->GetDataAt(named);
        const bool fits = !((dynamic_cast<KVActionGeneralData*>(data) && m_containerType != kMedia) ||
                            (dynamic_cast<KVActionTextFieldData*>(data) && m_containerType != kText));
        if (fits) {
            data->SetContainerName(GetName());
            kept = data;
        } else {
            list->RemoveAt(named);
        }
    }
    if (!kept && !keepOnly)
        kept = AppendData(list);
    if (kept)
        FollowContainer(kept);
}

void KVOAssetContentContainer::FollowContainer(KVActionData* data)
{
    data->SetName(m_variableName.GetString());
    uint32_t flags = data->GetFlags() & ~uint32_t{0x1C};
    if (m_containerFlags & kSoundFlag)
        flags |= 0x4;
    if (m_containerFlags & kURLFlag)
        flags |= 0x8;
    if (m_containerFlags & kCropFlag)
        flags |= 0x10;
    data->SetFlags(flags);
    auto* media = dynamic_cast<KVActionGeneralData*>(data);
    KVRenderDictionary* dictionary = GetThemeDictionary();
    if (!media || !dictionary)
        return;
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(dictionary->LookupName(media->GetMedia()));
    if (sprite)
        sprite->FitToRect(sprite->GetBoundsRect(), m_sizingBounds);
    else
        media->SetMedia(KVString());
}
