// The asset library base: construction, stored form, folders, source ids and undo brackets.
#include "assets/library/KVOAssetBase.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDefinition.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetBase, KVOAsset, 10002, kKVSchemaVersionable | KVOAssetBase::kVersion)

KVOAssetBase::KVOAssetBase()
    : m_nameMap(new KVUndoMapStringToUndoObject(10)),
      m_dictionary(new KVRenderDictionary),
      m_sourceMap(new KVUndoMapDWORDToUndoObject(10))
{
    m_nameMap->EnableUndo();
    m_dictionary->EnableUndo();
    m_sourceMap->EnableUndo();
    SetKind(kKindBase);
    ModifyFlags(0, kFlagShown);
}

KVOAssetBase::~KVOAssetBase()
{
    // The players own the script objects the design values refer to.
    ReleaseScriptValues();
    m_previewRenderer.reset();
    m_secondRenderer.reset();
    m_inspectionRenderer.reset();
    m_retired.clear();
}

void KVOAssetBase::RetireDefinition(KVRenderDefinition* definition)
{
    if (definition)
        m_retired.emplace_back(definition);
}

void KVOAssetBase::CallProgress(const char16_t* text)
{
    if (m_progressCallback)
        m_progressCallback(m_progressArgument, 0, text);
}

std::unique_ptr<KVPresentationRenderer> KVOAssetBase::MakeRenderer()
{
    return MakeAssetPlayer();
}

void KVOAssetBase::SetInspectionRenderer(std::unique_ptr<KVPresentationRenderer> renderer)
{
    m_inspectionRenderer = std::move(renderer);
}

void KVOAssetBase::SetSecondRenderer(std::unique_ptr<KVPresentationRenderer> renderer)
{
    m_secondRenderer = std::move(renderer);
}

void KVOAssetBase::SetPreviewRenderer(std::unique_ptr<KVPresentationRenderer> renderer)
{
    m_previewRenderer = std::move(renderer);
}

void KVOAssetBase::RecreateInspectionRenderers()
{
    for (auto* slot : {&m_inspectionRenderer, &m_secondRenderer}) {
        auto renderer = MakeRenderer();
        renderer->SetFrameRect(KVRect(0, 0, 20, 20));
        renderer->SetViewRect(KVRect(0, 0, 1, 1));
        LoadAssetMovie(*renderer, m_dictionary.get());
        renderer->SetSoundMuted(true);
        *slot = std::move(renderer);
    }
}

void KVOAssetBase::CreateRenderer()
{
    if (m_previewRenderer || !m_dictionary)
        return;
    m_previewRenderer = MakeRenderer();
}

// ---- stored form ----

void KVOAssetBase::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        SerializeBasePart(ar);
        return;
    }
    if (ar.ReadDWord() != kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    SerializeBasePart(ar);
}

void KVOAssetBase::SerializeBasePart(KVArchive& ar)
{
    if (ar.IsStoring()) {
        m_dictionary->StoreContents(ar);
        KVOAsset::Serialize(ar);
        ar.WriteDWord(m_baseFlags);
        ar.WriteDWord(m_nextSourceId);
        ar.WriteDWord(m_nextThemeSourceId);
        ar.WriteDWord(m_baseWord);
        return;
    }
    {
        KVArchive::ContextScope scope(ar, m_dictionary.get());
        m_dictionary->Serialize(ar);
    }
    if (dynamic_cast<KVOAssetTheme*>(this))
        RecreateInspectionRenderers();
    {
        KVArchive::ContextScope scope(ar, this);
        KVOAsset::Serialize(ar);
    }
    m_baseFlags = ar.ReadDWord();
    m_nextSourceId = ar.ReadDWord();
    m_nextThemeSourceId = ar.ReadDWord();
    m_nextSourceId = kFirstLoadedSourceId;
    m_baseWord = ar.ReadDWord();

    ResolveFolders();
    AttachTree(this);
    {
        KVUndoSuppressor quiet;
        m_nameMap->RemoveAll();
    }
    CollectNamedAssets(*m_nameMap);
    UpdateNextSourceID();
}

void KVOAssetBase::UpdateNextSourceID()
{
    if (KVOAsset* folder = m_folders[kSourceFolder]) {
        for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;) {
            auto* source = dynamic_cast<KVOAssetSource*>(folder->GetChildren().GetNextAsset(pos));
            if (!source)
                continue;
            if (!source->IsUserSource())
                continue;
            const uint32_t id = static_cast<uint32_t>(source->GetSourceId());
            m_sourceMap->SetAt(id, source);
            if (m_nextSourceId < id)
                m_nextSourceId = id;
        }
    }
    ++m_nextSourceId;
}

void KVOAssetBase::ResolveFolders()
{
    KVOAssetList& children = GetChildren();
    for (KVPOSITION pos = children.GetHeadPosition(); pos;) {
        KVOAsset* child = children.GetNextAsset(pos);
        if (!child)
            continue;
        switch (child->GetKind()) {
        case kFolderDisplayedMedia:
            m_folders[kDisplayedMediaFolder] = child;
            break;
        case kFolderImportedMedia: {
            KVString fonts;
            fonts.LoadString(kStrFonts);
            KVPOSITION found = child->GetChildren().FindByName(fonts);
            if (!found)
                break;
            m_folders[kFontsFolder] = child->GetChildren().GetAssetAt(found);
            m_folders[kDisplayedMediaFolder] = child;
            auto byName = [child](uint32_t id) -> KVOAsset* {
                KVString name;
                name.LoadString(id);
                KVPOSITION at = child->GetChildren().FindByName(name);
                return at ? child->GetChildren().GetAssetAt(at) : nullptr;
            };
            m_folders[kMediaFolder] = byName(kStrMedia);
            m_folders[kSoundsFolder] = byName(kStrSounds);
            m_folders[kVideosFolder] = byName(kStrVideos);
            m_folders[kMovieClipsFolder] = byName(kStrMovieClips);
            break;
        }
        case kFolderSources:
            m_folders[kSourceFolder] = child;
            break;
        case kFolderActors: {
            m_folders[kActorsFolder] = child;
            KVString misc;
            misc.LoadString(kStrMiscellaneous);
            KVPOSITION at = child->GetChildren().FindByName(misc);
            m_folders[kMiscellaneousFolder] = at ? child->GetChildren().GetAssetAt(at) : nullptr;
            break;
        }
        case kFolderMedia:
            m_folders[kMediaFolder] = child;
            break;
        case kFolderSounds:
            m_folders[kSoundsFolder] = child;
            break;
        case kFolderVideos:
            m_folders[kVideosFolder] = child;
            break;
        case kFolderMovieClips:
            m_folders[kMovieClipsFolder] = child;
            break;
        case kFolderFonts:
            m_folders[kFontsFolder] = child;
            break;
        default:
            break;
        }
    }
}

// ---- undo ----

void KVOAssetBase::ApplyUndo(KVUndoData& record)
{
    static constexpr KVChangeCode kSwapped[][2] = {{kSourceUpdateBegin, kSourceUpdateEnd},
                                                    {kSourceUpdateEnd, kSourceUpdateBegin},
                                                    {kSourceRemoveBegin, kSourceRemoveEnd},
                                                    {kSourceRemoveEnd, kSourceRemoveBegin}};
    for (const auto& pair : kSwapped) {
        if (record.m_changeCode == pair[0]) {
            RecordDWordChange(0, pair[1], record.m_actionName);
            NotifyChange(pair[1], 0);
            return;
        }
    }
    KVOAsset::ApplyUndo(record);
}

KVString KVOAssetBase::FolderOf(const KVString& path)
{
    int cut = path.ReverseFind(u'\\');
    if (cut < 0)
        cut = path.ReverseFind(u':');
    return cut < 0 ? KVString() : path.Left(cut + 1);
}
