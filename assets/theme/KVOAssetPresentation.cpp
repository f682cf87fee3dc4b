// The presentation asset: its folder tree, identity and stored form.
#include "assets/theme/KVOAssetPresentation.h"

#include <cstring>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/sources/KVOAssetSource.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetPresentation, KVOAsset, 10003, kKVSchemaVersionable | KVOAssetPresentation::kVersion)

KVOAssetPresentation::KVOAssetPresentation()
{
    CreateDefaultAssetsFolder(true, true);
    ModifyFlags(0, kFlagShown);
}

KVOAssetPresentation::~KVOAssetPresentation()
{
    // Media placed on stops stay referenced after the tree goes.
    DetachTree(this);
}

void KVOAssetPresentation::CreateDefaultAssetsFolder(bool withSoundsAndVideos, bool removeExisting)
{
    if (removeExisting) {
        for (KVOAsset** field : {&m_sourceFolder, &m_displayedMediaFolder}) {
            if (*field)
                if (KVPOSITION pos = GetChildren().Find(*field))
                    GetChildren().RemoveAt(pos);
            *field = nullptr;
        }
    }
    if (!m_sourceFolder)
        m_sourceFolder = CreateFolder(kFolderSources, kStrSourceFiles, this);
    if (m_sourceFolder)
        m_sourceFolder->ModifyFlags(0, kFlagShown);
    if (!m_displayedMediaFolder)
        m_displayedMediaFolder = CreateFolder(kFolderDisplayedMedia, kStrDisplayedMedia, this);
    if (m_displayedMediaFolder) {
        m_displayedMediaFolder->ModifyFlags(0, kFlagShown | kFlagGroup);
        // A name already present keeps its folder: CreateFolder gives null for the refused one.
        if (KVOAsset* media = CreateFolder(kFolderMedia, kStrMedia, m_displayedMediaFolder)) {
            media->SetLinkageName(KVString(kDefaultAssetsLinkage));
            media->ModifyFlags(0, kFlagShown | kFlagFromDefinition);
        }
        if (withSoundsAndVideos) {
            for (auto [kind, name] : {std::pair{kFolderSounds, kStrSounds}, std::pair{kFolderVideos, kStrVideos}})
                if (KVOAsset* folder = CreateFolder(kind, name, m_displayedMediaFolder))
                    folder->ModifyFlags(0, kFlagShown | kFlagFromDefinition);
        }
    }
    ModifyFlags(0, kFlagShown);
}

void KVOAssetPresentation::CreateIDXAssetsFolder()
{
    if (!m_displayedMediaFolder)
        return;
    if (KVOAsset* folder = CreateFolder(kFolderMedia, kStrIDXMedia, m_displayedMediaFolder)) {
        folder->SetLinkageName(KVString(kIDXAssetsLinkage));
        folder->SetFlags((folder->GetFlags() & ~kFlagFromDefinition) | kFlagShown | kFlagCopyOnly);
    }
}

KVOAsset* KVOAssetPresentation::GetDefaultAssets()
{
    return m_displayedMediaFolder ? m_displayedMediaFolder->FindDescendantByName(kDefaultAssetsLinkage) : nullptr;
}

bool KVOAssetPresentation::HasBusySources()
{
    if (!m_sourceFolder)
        return false;
    for (KVPOSITION pos = m_sourceFolder->GetChildren().GetHeadPosition(); pos;)
        if (auto* source = dynamic_cast<KVOAssetSource*>(m_sourceFolder->GetChildren().GetNextAsset(pos)))
            if (source->IsBusy())
                return true;
    return false;
}

void KVOAssetPresentation::SetID(const uint8_t* bytes, int size)
{
    uint8_t current[64] = {};
    m_presentationAssetId.GetBytes(current, sizeof current);
    if (size == KVUniqueID::kSize && std::memcmp(current, bytes, KVUniqueID::kSize) == 0)
        return;
    RecordBufferChangeById(current, KVUniqueID::kSize, kPresentationAssetId, 0, true);
    m_presentationAssetId.SetBytes(bytes, size);
    NotifyChange(kPresentationAssetId, 0);
}

void KVOAssetPresentation::ResolveFolders()
{
    for (KVPOSITION pos = GetChildren().GetHeadPosition(); pos;) {
        KVOAsset* child = GetChildren().GetNextAsset(pos);
        if (!child)
            continue;
        if (child->GetKind() == kFolderDisplayedMedia)
            m_displayedMediaFolder = child;
        else if (child->GetKind() == kFolderSources)
            m_sourceFolder = child;
    }
    if (!m_displayedMediaFolder || m_displayedMediaFolder->FindDescendantByName(kDefaultAssetsLinkage))
        return;
    KVOAssetList& media = m_displayedMediaFolder->GetChildren();
    for (KVPOSITION pos = media.GetHeadPosition(); pos;) {
        KVOAsset* child = media.GetNextAsset(pos);
        if (child && child->GetKind() == kFolderMedia && !(child->GetLinkageName() == kIDXAssetsLinkage)) {
            child->SetLinkageName(KVString(kDefaultAssetsLinkage));
            return;
        }
    }
}

void KVOAssetPresentation::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode != kPresentationAssetId) {
        KVOAsset::ApplyUndo(record);
        return;
    }
    if (record.m_valueType == KVUndoValueType::buffer || record.m_valueType == KVUndoValueType::heapBuffer)
        SetID(record.GetBytes(), static_cast<int>(record.GetLength()));
}

void KVOAssetPresentation::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        KVOAsset::Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_assetWord));
        m_presentationAssetId.Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    // The stored tree replaces the one the constructor made.
    m_displayedMediaFolder = nullptr;
    m_sourceFolder = nullptr;
    KVOAsset::Serialize(ar);
    m_assetWord = static_cast<int32_t>(ar.ReadDWord());
    m_presentationAssetId.Serialize(ar);
    ResolveFolders();
    AttachTree(this);
}
