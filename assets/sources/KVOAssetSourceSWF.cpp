// Movie sources: reading a movie file or resource into a dictionary, re-importing and the
// stored form.
#include "assets/sources/KVOAssetSourceSWF.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetSourceSWF, KVOAssetSource, 10013, kKVSchemaVersionable | 1)

KVOAssetSourceSWF::KVOAssetSourceSWF()
{
    LoadTypeName(kStrAssetSource);
}

bool KVOAssetSourceSWF::IsSWFFile(const KVString& path)
{
    const int dot = path.ReverseFind(u'.');
    if (dot < 0)
        return false;
    KVString extension = path.Mid(dot + 1);
    extension.MakeLower();
    return extension == u"swf";
}

bool KVOAssetSourceSWF::ReadMovie(const KVString& nativePath, const uint8_t* bytes, size_t size, uint32_t resourceId,
                                  const KVString& resourceType, KVRenderDictionary* dictionary, uint32_t& color,
                                  int32_t& width, int32_t& height)
{
    auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 0, dictionary);
    root->EnableUndo();
    dictionary->SetAt(KVRenderDictionary::kRootId, root);
    KVRenderSWFFilter filter;
    bool read = false;
    if (!nativePath.IsEmpty())
        read = filter.LoadFile(nativePath, 0, nullptr, dictionary, root, false);
    else if (bytes)
        read = filter.LoadMemory(bytes, size, 0, nullptr, dictionary, root, false);
    else
        read = filter.LoadResource(resourceId, resourceType, 0, nullptr, dictionary, root, false);
    if (!read)
        return false;
    color = filter.GetBackgroundColor();
    const KVRect& frame = filter.GetFrameRect();
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    // One step of the movie in a player of its own, without a host: its initialisation runs.
    std::unique_ptr<KVPresentationRenderer> player = MakeAssetPlayer();
    player->SetSoundMuted(true);
    player->LoadDictionary(dictionary, 0);
    player->Tick(0, false);
    return true;
}

bool KVOAssetSourceSWF::Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId)
{
    SetFilePath(path);
    if (!dictionary)
        return KVOAssetSource::Import(path, nullptr, characterId);
    if (!ReadMovie(path, nullptr, 0, 0, KVString(), dictionary, m_backgroundColor, m_width, m_height))
        return false;
    return FinishImport(path, dictionary);
}

bool KVOAssetSourceSWF::MakeUniqueFileName(uint32_t resourceId, const KVString& resourceType,
                                           KVRenderDictionary* dictionary, const KVString& name)
{
    if (!dictionary)
        return KVOAssetSource::MakeUniqueFileName(resourceId, resourceType, nullptr, name);
    if (!ReadMovie(KVString(), nullptr, 0, resourceId, resourceType, dictionary, m_backgroundColor, m_width, m_height))
        return false;
    return KVOAssetSource::MakeUniqueFileName(resourceId, resourceType, dictionary, name);
}

bool KVOAssetSourceSWF::LoadIntoDictionary(KVRenderDictionary* dictionary)
{
    if (!dictionary)
        return false;
    bool read = false;
    if (!IsUserSource()) {
        const KVString& fileName = GetFileName();
        const int dot = fileName.ReverseFind(u'.');
        if (dot < 0)
            return false;
        const KVString type = fileName.Left(dot);
        uint32_t id = 0;
        const KVString digits = fileName.Mid(dot + 1);
        for (int i = 0; i < digits.GetLength(); ++i) {
            if (digits[i] < u'0' || digits[i] > u'9' || id > 0xFFFFFFF)
                return false;
            id = id * 10 + static_cast<uint32_t>(digits[i] - u'0');
        }
        read = ReadMovie(KVString(), nullptr, 0, id, type, dictionary, m_backgroundColor, m_width, m_height);
    } else {
        read = ReadMovie(GetNativePath(), nullptr, 0, 0, KVString(), dictionary, m_backgroundColor, m_width, m_height);
    }
    if (read)
        KVOAssetSource::Reimport(dictionary);
    return read;
}

bool KVOAssetSourceSWF::Reimport(KVRenderDictionary*)
{
    KVOAssetTheme* theme = GetTheme();
    if (!theme)
        return false;
    KVRef<KVRenderDictionary> fresh(new KVRenderDictionary);
    fresh->EnableUndo();
    if (!LoadIntoDictionary(fresh.get()))
        return false;
    {
        KVUndoSuppressor quiet;
        theme->RemoveSupportDefinitions(fresh.get());
        fresh->RemovePackageClasses();
    }
    return theme->MergeReimportedSource(this, fresh.get());
}

void KVOAssetSourceSWF::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVOAssetSource::Serialize(ar);
        ar.WriteDWord(GetFlags());
        ar.WriteDWord(static_cast<uint32_t>(GetKind()));
        ar.WriteString(GetTypeName());
        ar.WriteDWord(static_cast<uint32_t>(GetSourceId()));
        ar.WriteColor(m_backgroundColor);
        WritePointToArchive(ar, KVPoint(m_width, m_height));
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
    m_backgroundColor = ar.ReadColor();
    KVPoint size;
    ReadPointFromArchive(ar, size);
    m_width = size.x;
    m_height = size.y;
    GetChildren().RemoveAll(false);
    GetChildren().Serialize(ar);
}
