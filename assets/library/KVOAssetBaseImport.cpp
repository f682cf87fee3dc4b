// The asset library base: importing, updating, merging and removing sources.
#include "assets/library/KVOAssetBase.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVAssetText.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/sources/KVOAssetSourceBlob.h"
#include "assets/sources/KVMediaExtensions.h"
#include "assets/sources/KVOAssetSourceImage.h"
#include "assets/sources/KVOAssetSourceSWF.h"
#include "assets/sources/KVOAssetSourceSound.h"
#include "assets/sources/KVOAssetSourceVideo.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"
#include "core/util/KVStoredPath.h"
#include "media/import/KVRenderCodecAudioConverter.h"
#include "media/import/KVRenderCodecVideoConverter.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"

using namespace kvasset;

namespace {

constexpr uint32_t kStrUpdateAssets = 12101;
constexpr uint32_t kStrRemoveSource = 12103;
constexpr uint32_t kStrRemovingObsolete = 903;
constexpr uint32_t kStrRemovingChanged = 904;
constexpr uint32_t kStrUpdating = 905;
constexpr uint32_t kStrDependents = 20012;
constexpr uint32_t kStrDuplicateNames = 20011;
constexpr uint32_t kStrSharedResources = 20010;
constexpr uint32_t kStrVideoUnreadable = 20030;
constexpr uint32_t kStrSoundUnreadable = 20031;

KVString FormatString(uint32_t id, const KVString& a, const KVString* b = nullptr)
{
    KVString format;
    format.LoadString(id);
    KVString text;
    if (b)
        text.Format(format.GetString(), a.GetString(), b->GetString());
    else
        text.Format(format.GetString(), a.GetString());
    return text;
}

// Closes an import's group; a failed one is undone at once and leaves no redo step. Only a group
// of its own that recorded something is undone: an import that failed before changing anything
// leaves no group, and one inside another command's group cannot be undone alone; undoing then
// would take back the user's previous command.
void CloseGroup(bool failed)
{
    KVUndoManager& manager = GetUndoManager();
    const KVUndoData* head = manager.undoStack ? manager.undoStack->Head() : nullptr;
    const bool recorded = head && !(head->IsGroupHead() && !head->GetObject());
    const bool outermost = manager.groupDepth == 1 && manager.suppressionCount == 0;
    EndUndoGroup();
    if (failed && recorded && outermost) {
        UndoLastAction();
        ClearRedoStack();
    }
}

// Still below a theme or a tour's asset tree: a category removed meanwhile is not.
// Whether the media reader recognises the file at all (a container it can open), whatever
// streams it holds.
bool MediaFileOpens(const KVString& path, bool video)
{
    if (video) {
        KVRenderCodecVideoConverter probe;
        return (probe.ProbeFile(path) & KVRenderCodecVideoConverter::kOpened) != 0;
    }
    KVRenderCodecAudioConverter probe;
    return (probe.ProbeFile(path) & KVRenderCodecAudioConverter::kOpened) != 0;
}

bool IsAttached(KVOAsset* folder)
{
    for (KVOAsset* asset = folder; asset; asset = asset->GetOwner()) {
        // A tour's asset tree hangs from its theme without being one of its children.
        if (asset->IsAssetBase() || dynamic_cast<KVOAssetPresentation*>(asset))
            return true;
        if (!asset->GetOwner() || !asset->GetOwner()->GetChildren().Find(asset))
            return false;
    }
    return false;
}

// Why a file that no importer took cannot be imported: what its name promises and what it holds.
KVString DescribeRefusedFile(const KVString& path)
{
    std::error_code failed;
    const auto size = std::filesystem::file_size(std::filesystem::path(path.ToUtf8()), failed);
    const char16_t* reason = u"files of this kind cannot be imported";
    if (failed)
        reason = u"the file cannot be read";
    else if (size == 0)
        reason = u"the file is empty";
    else if (HasExtension(path, {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff"}))
        reason = u"it is not a picture that can be read (the file is damaged, or its contents do not match the "
                 u"ending of its name)";
    else if (KVOAssetSourceSound::IsSoundFile(path))
        reason = u"it is not a sound file that can be read (the file is damaged, or its contents do not match the "
                 u"ending of its name)";
    else if (KVOAssetSourceVideo::IsVideoFile(path))
        reason = u"it is not a video file that can be read (the file is damaged, or its contents do not match the "
                 u"ending of its name)";
    else if (HasExtension(path, {"swf"}))
        reason = u"it is not a movie that can be read (the file is damaged)";
    KVString text;
    text.Format(u"The file \"%s\" cannot be imported: %s.", path.GetString(), reason);
    return text;
}

} // namespace

KVOAsset* KVOAssetBase::FindSourceWithPath(const KVString& storedPath)
{
    KVOAsset* folder = m_folders[kSourceFolder];
    if (!folder)
        return nullptr;
    for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;) {
        auto* source = dynamic_cast<KVOAssetSource*>(folder->GetChildren().GetNextAsset(pos));
        if (source && !source->GetFileName().IsEmpty() && CompareNoCase(source->GetFileName(), storedPath) == 0)
            return source;
    }
    return nullptr;
}

bool KVOAssetBase::ManageSources(const KVString& path, int idRange, KVString* message)
{
    return ImportAssetFile(path, idRange, false, nullptr, false, false, message);
}

bool KVOAssetBase::CheckDuplicateNames(KVRenderDictionary* incoming, KVOAssetSource* source, const KVString* path)
{
    KVStringList clashes;
    if (m_dictionary->CheckNameConflicts(incoming, &clashes, source->GetSourceId()))
        return true;
    auto ask = [&](uint32_t bit, uint32_t textId) {
        return !path || !m_importQuestion || m_importQuestion(bit, FormatString(textId, *path));
    };
    if (!ask(kWarningDuplicateNames, kStrDuplicateNames))
        return false;
    // Clashing names are taken from the new movie; the sources that brought them first now
    // count the new source as depending on them.
    KVRenderIdMap remap;
    m_dictionary->ReplaceNamedDefinitions(clashes, incoming, remap);
    if ((m_dictionary->GetFlags() & KVRenderDictionary::kKeptForNamedUser) &&
        !ask(kWarningSharedResources, kStrSharedResources))
        return false;
    for (KVPOSITION pos = clashes.GetHeadPosition(); pos;) {
        const KVString name = clashes.GetNext(pos);
        KVUndoObject* known = nullptr;
        if (!m_nameMap->Lookup(name, known))
            continue;
        auto* asset = dynamic_cast<KVOAsset*>(known);
        KVUndoObject* entry = nullptr;
        if (asset && m_sourceMap->Lookup(static_cast<uint32_t>(asset->GetSourceId()), entry))
            if (auto* owner = dynamic_cast<KVOAssetSource*>(entry); owner && owner != source)
                owner->GetDependencyMap().SetAt(static_cast<uint32_t>(source->GetSourceId()),
                                                static_cast<uint32_t>(owner->GetSourceId()));
    }
    return true;
}

bool KVOAssetBase::ImportAssetFile(const KVString& path, int idRange, bool asBlob, const KVString* definitionName,
                                   bool takeBackground, bool takeStageSize, KVString* message)
{
    KVString ignored;
    KVString& error = message ? *message : ignored;
    error.Empty();
    KVOAsset* folder = m_folders[kSourceFolder];
    if (!folder || path.IsEmpty())
        return false;
    const KVString stored = MakeRelativePath(FolderOf(m_basePath), ToStoredPath(path.ToUtf8()));
    if (FindSourceWithPath(stored)) {
        error = FormatString(kStrAlreadyImported, path);
        return false;
    }
    const int32_t characterId = idRange == 0   ? m_dictionary->FindFreeId()
                                : idRange == 2 ? m_dictionary->FindFreeTopId()
                                               : m_dictionary->FindFreeHighId();
    const int slash = path.ReverseFind(u'/');
    const KVString fileName = slash >= 0 ? path.Mid(slash + 1) : path;
    BeginUndoGroup(FormatString(kStrImportAssets, fileName));

    KVRef<KVOAssetSource> source;
    bool ok = false;
    if (KVOAssetSourceSWF::IsSWFFile(path)) {
        if (asBlob) {
            source.reset(new KVOAssetSourceBlob);
        } else {
            source.reset(new KVOAssetSourceSWF);
        }
        source->EnableUndo();
        source->SetSourceId(static_cast<int32_t>(TakeNextSourceId()));
        source->ModifyFlags(0, kFlagShown);
        folder->AddChild(source.get(), true);
        if (asBlob) {
            ok = source->Import(path, m_dictionary.get(), characterId);
            if (ok) {
                m_sourceMap->SetAt(static_cast<uint32_t>(source->GetSourceId()), source.get());
                BuildAssetsFromDictionary(source->GetSourceId(), nullptr, nullptr, false);
            }
        } else {
            auto* movie = static_cast<KVOAssetSourceSWF*>(source.get());
            KVRef<KVRenderDictionary> temporary(new KVRenderDictionary);
            temporary->EnableUndo();
            ok = movie->Import(path, temporary.get(), characterId);
            KVUndoMapStringToUndoObject& made = movie->GetMadeAssets();
            if (ok) {
                if (takeBackground)
                    SetBackgroundColor(movie->GetBackgroundColor());
                if (takeStageSize)
                    SetStageSize(movie->GetStageWidth(), movie->GetStageHeight());
                RemoveSupportDefinitions(temporary.get());
                temporary->RegisterFontNames();
                // Names the base already has are shared with this source.
                temporary->ForEachName([&](const KVString& name, int32_t) {
                    KVUndoObject* known = nullptr;
                    if (!name.IsEmpty() && m_nameMap->Lookup(name, known))
                        made.SetAt(name, nullptr);
                });
                ok = CheckDuplicateNames(temporary.get(), movie, &path);
            }
            if (ok) {
                m_sourceMap->SetAt(static_cast<uint32_t>(movie->GetSourceId()), movie);
                KVString merging;
                merging.LoadString(kStrMerging);
                CallProgress(merging.GetString());
                if (definitionName)
                    temporary->MarkDependencies(*definitionName);
                m_dictionary->Merge(temporary.get(), nullptr, nullptr, false, definitionName != nullptr);
                AddUses(made);
                BuildAssetsFromDictionary(movie->GetSourceId(), definitionName, nullptr, true);
                m_dictionary->ForEachName([&](const KVString& name, int32_t id) {
                    KVRenderDefinition* definition = m_dictionary->Lookup(id);
                    KVUndoObject* asset = nullptr;
                    if (definition && definition->GetOwnerTag() == movie->GetSourceId() &&
                        m_nameMap->Lookup(name, asset))
                        made.SetAt(name, asset);
                });
                RebuildFontFamilies();
            }
        }
    } else if (KVOAssetSourceImage::IsImageFile(path)) {
        source.reset(new KVOAssetSourceImage);
        source->EnableUndo();
        source->SetSourceId(static_cast<int32_t>(TakeNextSourceId()));
        source->ModifyFlags(0, kFlagShown);
        folder->AddChild(source.get(), true);
        ok = source->Import(path, m_dictionary.get(), characterId);
        if (ok) {
            m_sourceMap->SetAt(static_cast<uint32_t>(source->GetSourceId()), source.get());
            if (KVOAsset* asset = CreateAssetForDefinition(m_dictionary.get(), source->GetName(),
                                                           source->GetSourceId(), nullptr))
                source->GetMadeAssets().SetAt(source->GetName(), asset);
        }
    } else if (KVOAssetSourceVideo::IsVideoFile(path) || KVOAssetSourceSound::IsSoundFile(path)) {
        const bool video = KVOAssetSourceVideo::IsVideoFile(path);
        const uint32_t flags = video ? KVOAssetSourceVideo::ProbeFile(path) : KVOAssetSourceSound::ProbeFile(path);
        if (video && (flags & 5) == 5)
            source.reset(new KVOAssetSourceVideo);
        else if ((flags & 3) == 3)
            source.reset(new KVOAssetSourceSound);
        else if (MediaFileOpens(path, video))
            error = FormatString(video ? kStrVideoUnreadable : kStrSoundUnreadable, path);
        else
            error = DescribeRefusedFile(path);
        if (source) {
            source->EnableUndo();
            source->SetSourceId(static_cast<int32_t>(TakeNextSourceId()));
            source->ModifyFlags(0, kFlagShown);
            folder->AddChild(source.get(), true);
            // The asset is made when the UI thread takes the finished conversion over
            // (DeliverConversions): its definition is not complete before. By then the caller
            // may have pointed the media folders elsewhere again: the folder is chosen now.
            source->SetConversionFolder(m_folders[video ? kVideosFolder : kSoundsFolder]);
            ok = source->Import(path, m_dictionary.get(), characterId);
            if (ok)
                m_sourceMap->SetAt(static_cast<uint32_t>(source->GetSourceId()), source.get());
        }
    }
    if (!ok && error.IsEmpty())
        error = DescribeRefusedFile(path);
    if (!ok) {
        // Undone below when a document binds the undo stacks; the tree is cleaned here either way.
        if (source) {
            m_sourceMap->RemoveKey(static_cast<uint32_t>(source->GetSourceId()));
            folder->RemoveChild(source.get());
        }
        CloseGroup(true);
        return false;
    }
    CloseGroup(false);
    RefreshDesignValues(dynamic_cast<KVOAssetTheme*>(this), source->GetSourceId());
    return true;
}

void KVOAssetBase::DeliverConversions(KVStringList& messages)
{
    DeliverConversionsIn(m_folders[kSourceFolder], messages);
}

void KVOAssetBase::DeliverConversionsIn(KVOAsset* folder, KVStringList& messages)
{
    if (!folder)
        return;
    std::vector<KVRef<KVOAssetSource>> ended;
    for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;)
        if (auto* source = dynamic_cast<KVOAssetSource*>(folder->GetChildren().GetNextAsset(pos)))
            if (source->DeliverConversion(messages) == KVConversionState::Made)
                ended.emplace_back(source);
    for (auto& source : ended)
        TakeConvertedSource(source.get());
}

void KVOAssetBase::TakeConvertedSource(KVOAssetSource* source)
{
    KVUndoSuppressor quiet;
    const KVString name = source->GetName();
    KVUndoObject* known = nullptr;
    auto* asset = source->GetMadeAssets().Lookup(name, known) ? dynamic_cast<KVOAsset*>(known) : nullptr;
    KVRef<KVOAsset> chosen(source->GetConversionFolder());
    source->SetConversionFolder(nullptr);
    if (!asset) {
        // A category removed while the conversion ran leaves the asset to the default folder.
        KVOAsset* folder = chosen && IsAttached(chosen.get()) ? chosen.get() : nullptr;
        asset = CreateAssetForDefinition(m_dictionary.get(), name, source->GetSourceId(), folder);
        if (asset)
            source->GetMadeAssets().SetAt(name, asset);
        return;
    }
    asset->UpdateDetailsText();
    asset->RefreshPreview();
}

void KVOAssetBase::RemoveSourceNow(KVOAssetSource* source)
{
    KVRef<KVOAssetSource> hold(source);
    const uint32_t id = static_cast<uint32_t>(source->GetSourceId());
    m_sourceMap->RemoveKey(id);
    std::vector<KVRef<KVOAsset>> made;
    KVUndoMapStringToUndoObject& map = source->GetMadeAssets();
    for (KVPOSITION pos = map.GetStartPosition(); pos;) {
        KVString name;
        KVUndoObject* value = nullptr;
        map.GetNextAssoc(pos, name, value);
        if (auto* asset = dynamic_cast<KVOAsset*>(value))
            made.emplace_back(asset);
    }
    for (auto& asset : made)
        ReleaseSourceUse(asset.get());
    ReleaseSourceUse(source);
    m_dictionary->ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (definition && static_cast<uint32_t>(definition->GetOwnerTag()) == id)
            RetireDefinition(definition);
    });
    m_dictionary->RemoveOwnerDefinitions(static_cast<int32_t>(id), true, nullptr);
}

bool KVOAssetBase::RemoveSource(KVOAssetSource* source, KVString* message)
{
    if (!source || !source->IsUserSource())
        return false;
    KVStringList dependents;
    source->CollectDependents(dependents);
    if (!dependents.IsEmpty()) {
        const KVString name = source->GetName();
        if (message)
            *message = FormatString(kStrDependents, name, &name);
        return false;
    }
    BeginUndoGroup(FormatString(kStrRemoveSource, source->GetName()));
    KVUndoForcer separate;
    NotifyChange(kSourceRemoveBegin, KVChangeArgOf(source));
    RecordDWordChange(0, kSourceRemoveBegin);
    RemoveSourceNow(source);
    NotifyChange(kSourceRemoveEnd, KVChangeArgOf(source));
    RecordDWordChange(0, kSourceRemoveEnd);
    EndUndoGroup();
    return true;
}

int KVOAssetBase::RemoveSources(const std::vector<KVOAssetSource*>& sources, KVString* message)
{
    if (sources.empty())
        return 0;
    int removed = 0;
    BeginUndoGroup(FormatString(kStrRemoveSource, KVString()));
    KVUndoForcer separate;
    NotifyChange(kSourceRemoveBegin, 0);
    RecordDWordChange(0, kSourceRemoveBegin);
    for (KVOAssetSource* source : sources) {
        if (!source || !source->IsUserSource())
            continue;
        KVStringList dependents;
        source->CollectDependents(dependents);
        if (!dependents.IsEmpty()) {
            const KVString name = source->GetName();
            if (message)
                *message = FormatString(kStrDependents, name, &name);
            continue;
        }
        RemoveSourceNow(source);
        ++removed;
    }
    NotifyChange(kSourceRemoveEnd, 0);
    RecordDWordChange(0, kSourceRemoveEnd);
    EndUndoGroup();
    return removed;
}

bool KVOAssetBase::UpdateFromSource(KVOAsset* asset, bool force)
{
    if (!asset)
        return true;
    KVUndoObject* entry = nullptr;
    auto* source = m_sourceMap->Lookup(static_cast<uint32_t>(asset->GetSourceId()), entry)
                       ? dynamic_cast<KVOAssetSource*>(entry)
                       : nullptr;
    // Nothing can be reloaded without the source; the design values are still refreshed.
    bool failed = false;
    if (source && (!source->IsUserSource() || source->IsFileChanged() || force)) {
        BeginUndoGroup(FormatString(kStrUpdateAssets, source->GetName()));
        {
            KVUndoForcer separate;
            if (!(m_baseFlags & 0x2))
                NotifyChange(kSourceUpdateBegin, KVChangeArgOf(source));
            RecordDWordChange(0, kSourceUpdateBegin);
            failed = !source->Reimport(m_dictionary.get());
            if (!(m_baseFlags & 0x2))
                NotifyChange(kSourceUpdateEnd, KVChangeArgOf(source));
            RecordDWordChange(0, kSourceUpdateEnd);
        }
        EndUndoGroup();
        for (auto* renderer : {m_inspectionRenderer.get(), m_secondRenderer.get(), m_previewRenderer.get()})
            if (renderer)
                renderer->RecreatePresentationClip();
        if (failed) {
            UndoLastAction();
            ClearRedoStack();
        }
    }
    RefreshDesignValues(dynamic_cast<KVOAssetTheme*>(this), asset->GetSourceId());
    return !failed;
}

bool KVOAssetBase::MergeReimportedSource(KVOAssetSource* source, KVRenderDictionary* fresh)
{
    if (!source || !fresh)
        return false;
    const int32_t sourceId = source->GetSourceId();
    fresh->RegisterFontNames();
    std::vector<KVRef<KVOAsset>> ours;
    for (KVPOSITION pos = m_nameMap->GetStartPosition(); pos;) {
        KVString name;
        KVUndoObject* value = nullptr;
        m_nameMap->GetNextAssoc(pos, name, value);
        if (auto* asset = dynamic_cast<KVOAsset*>(value); asset && asset->GetSourceId() == sourceId)
            ours.emplace_back(asset);
    }
    for (auto& asset : ours) {
        if (fresh->LookupName(asset->GetLinkageName()))
            continue;
        CallProgress(FormatString(kStrRemovingObsolete, asset->GetLinkageName()).GetString());
        ReleaseSourceUse(asset.get());
    }
    for (auto* renderer : {m_inspectionRenderer.get(), m_secondRenderer.get()})
        if (renderer)
            LoadAssetMovie(*renderer, fresh);
    for (auto& asset : ours) {
        const KVString name = asset->GetLinkageName();
        if (!fresh->LookupName(name) || !asset->GetOwner())
            continue;
        if (ClassifyDefinition(fresh, name) != asset->GetKind() + 1) {
            CallProgress(FormatString(kStrRemovingChanged, name).GetString());
            ReleaseSourceUse(asset.get());
        } else if (auto* element = dynamic_cast<KVOAssetDesignElement*>(asset.get())) {
            CallProgress(FormatString(kStrUpdating, name).GetString());
            KVRef<KVRenderActionMovieClip> instance(PlaceAlone(*m_inspectionRenderer, name));
            element->ReadDescription(instance.get(), true);
            instance = nullptr;
            m_inspectionRenderer->ResetStage();
        }
    }
    // The players' clips of the new movie count uses of its dictionary: the players go before its
    // definitions move into the base's dictionary, and with them every script value they made.
    ReleaseScriptValues();
    auto* theme = dynamic_cast<KVOAssetTheme*>(this);
    if (theme && theme->GetPresentationAsset())
        theme->GetPresentationAsset()->ReleaseScriptValues();
    RecreateInspectionRenderers();
    // A new version of a source the user already took: its clashes are resolved without asking.
    CheckDuplicateNames(fresh, source, nullptr);
    m_dictionary->RemoveOwnerDefinitions(sourceId, false, nullptr);
    KVString merging;
    merging.LoadString(kStrMerging);
    CallProgress(merging.GetString());
    m_dictionary->Merge(fresh, nullptr, nullptr, false, false);
    BuildAssetsFromDictionary(sourceId, nullptr, nullptr, true);
    AddUses(source->GetMadeAssets());
    // The design values of every actor come from the new players.
    std::vector<KVRef<KVOAssetDesignElement>> elements;
    for (KVPOSITION pos = m_nameMap->GetStartPosition(); pos;) {
        KVString name;
        KVUndoObject* value = nullptr;
        m_nameMap->GetNextAssoc(pos, name, value);
        if (auto* element = dynamic_cast<KVOAssetDesignElement*>(value))
            elements.emplace_back(element);
    }
    for (auto& element : elements)
        element->RefreshDesignValues(theme, element->GetSourceId());
    return true;
}

void KVOAssetBase::RebaseSourcePaths(const KVString& newPath)
{
    const KVString oldFolder = FolderOf(m_basePath);
    m_basePath = newPath;
    const KVString newFolder = FolderOf(newPath);
    if (oldFolder == newFolder)
        return;
    KVOAsset* folder = m_folders[kSourceFolder];
    if (!folder)
        return;
    for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;) {
        auto* source = dynamic_cast<KVOAssetSource*>(folder->GetChildren().GetNextAsset(pos));
        if (!source || !source->IsUserSource())
            continue;
        const KVString absolute = MakeAbsolutePath(oldFolder, source->GetFileName());
        source->SetFileName(MakeRelativePath(newFolder, absolute));
    }
}

KVOAsset* KVOAssetBase::ImportImage(const KVMemoryDIB& image, const KVString& name)
{
    KVUndoObject* known = nullptr;
    if (m_nameMap->Lookup(name, known)) {
        auto* asset = dynamic_cast<KVOAsset*>(known);
        if (auto* source = asset ? dynamic_cast<KVOAssetSourceImage*>(asset->GetSource()) : nullptr)
            source->ReplaceImage(m_dictionary.get(), image, nullptr);
        return asset;
    }
    KVOAsset* folder = m_folders[kSourceFolder];
    if (!folder)
        return nullptr;
    KVUndoGroup group(FormatString(kStrImportAssets, name));
    KVRef<KVOAssetSourceImage> source(new KVOAssetSourceImage);
    source->EnableUndo();
    source->SetSourceId(static_cast<int32_t>(TakeNextSourceId()));
    source->ModifyFlags(0, kFlagShown);
    folder->AddChild(source.get(), true);
    const int32_t id = m_dictionary->GetMaxId() + 1;
    if (!source->ImportBitmap(image, m_dictionary.get(), id, name)) {
        folder->RemoveChild(source.get());
        return nullptr;
    }
    m_sourceMap->SetAt(static_cast<uint32_t>(source->GetSourceId()), source.get());
    KVOAsset* asset = CreateAssetForDefinition(m_dictionary.get(), name, source->GetSourceId(), nullptr);
    if (asset)
        source->GetMadeAssets().SetAt(name, asset);
    return asset;
}
