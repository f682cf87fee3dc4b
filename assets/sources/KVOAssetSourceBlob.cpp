// File-data sources: the kept bytes, embedded movie definitions and the stored form.
#include "assets/sources/KVOAssetSourceBlob.h"

#include <algorithm>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/sources/KVAssetFileRead.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSWFDef.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetSourceBlob, KVOAssetSource, 10019, kKVSchemaVersionable | 1)

KVOAssetSourceBlob::KVOAssetSourceBlob()
{
    LoadTypeName(kStrAssetSource);
}

bool KVOAssetSourceBlob::StoreMovie(KVRenderDictionary* dictionary, int32_t id, const std::vector<uint8_t>& bytes)
{
    KVOAssetTheme* theme = GetTheme();
    if (theme)
        theme->RetireDefinition(dictionary->Lookup(id));
    auto* movie = new KVRenderSWFDef(id, dictionary, bytes.data(), static_cast<int32_t>(bytes.size()));
    movie->EnableUndo();
    dictionary->SetAt(id, movie);
    dictionary->SetName(GetName(), id);
    movie->SetOwnerTag(GetSourceId());
    movie->SetExportName(GetName());
    if (KVOAsset* asset = theme ? theme->FindDescendantByName(GetName()) : nullptr)
        asset->RefreshPreview();
    return true;
}

bool KVOAssetSourceBlob::Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId)
{
    SetFilePath(path);
    if (!dictionary)
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadSourceFile(path, bytes) || bytes.empty())
        return false;
    FinishImport(path, nullptr);
    return StoreMovie(dictionary, characterId, bytes);
}

bool KVOAssetSourceBlob::Reimport(KVRenderDictionary* dictionary)
{
    if (!dictionary)
        return false;
    int32_t id = -1;
    if (!dictionary->LookupNameId(GetName(), id) || !dynamic_cast<KVRenderSWFDef*>(dictionary->Lookup(id)))
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadSourceFile(GetNativePath(), bytes) || bytes.empty())
        return false;
    UpdateFileStatus();
    return StoreMovie(dictionary, id, bytes);
}

void KVOAssetSourceBlob::SetData(const uint8_t* bytes, size_t size)
{
    if (size == m_data.size() && (size == 0 || std::equal(m_data.begin(), m_data.end(), bytes)))
        return;
    RecordBufferChange(m_data.data(), static_cast<uint32_t>(m_data.size()), kFileData, nullptr, true);
    m_data.assign(bytes, bytes + size);
    NotifyChange(kFileData, 0);
}

void KVOAssetSourceBlob::SetFromFile(const KVString& path)
{
    KVUndoForcer separate;
    SetFilePath(path);
    UpdateFileStatus();
    // The theme's own blobs keep no file status, so the file itself says how much there is.
    std::vector<uint8_t> bytes;
    if (ReadSourceFile(GetNativePath(), bytes) && !bytes.empty())
        SetData(bytes.data(), bytes.size());
}

void KVOAssetSourceBlob::Reload()
{
    KVUndoForcer separate;
    UpdateFileStatus();
    if (GetFileName().IsEmpty())
        return;
    std::vector<uint8_t> bytes;
    if (ReadSourceFile(GetNativePath(), bytes))
        SetData(bytes.data(), bytes.size());
}

void KVOAssetSourceBlob::Clear()
{
    KVUndoForcer separate;
    SetFilePath(KVString());
    UpdateFileStatus();
    if (m_data.empty())
        return;
    RecordBufferChange(m_data.data(), static_cast<uint32_t>(m_data.size()), kFileData, nullptr, true);
    m_data.clear();
    NotifyChange(kFileData, 0);
}

void KVOAssetSourceBlob::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kFileData) {
        KVUndoForcer separate;
        SetData(record.GetBytes(), record.GetLength());
        return;
    }
    KVOAssetSource::ApplyUndo(record);
}

void KVOAssetSourceBlob::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVOAssetSource::Serialize(ar);
        ar.WriteDWord(GetFlags());
        ar.WriteDWord(static_cast<uint32_t>(GetKind()));
        ar.WriteString(GetTypeName());
        ar.WriteDWord(static_cast<uint32_t>(GetSourceId()));
        GetChildren().Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAssetSource::Serialize(ar);
    SetFlags(ar.ReadDWord());
    SetKind(static_cast<int32_t>(ar.ReadDWord()));
    SetTypeName(ar.ReadString());
    SetSourceId(static_cast<int32_t>(ar.ReadDWord()));
    GetChildren().RemoveAll(false);
    GetChildren().Serialize(ar);
    m_data.clear();
}
