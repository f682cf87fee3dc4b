// The theme: players and folders, the theme stream, the attached presentation asset, sources
// and searches.
#include "assets/theme/KVOAssetTheme.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/sources/KVOAssetSourceBlob.h"
#include "assets/sources/KVOAssetSourceSWF.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "core/file/KVArchive.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "core/undo/KVUndoManager.h"
#include "swf/model/KVRenderDictionary.h"

using namespace kvasset;

void KVOAssetTheme::CreateRenderers()
{
    {
        auto* aspect = new KVPresentationAspect;
        aspect->EnableUndo();
        KVRef<KVPresentationAspect> hold(aspect);
        KVString name;
        name.LoadString(kStrDefaultAspect);
        aspect->SetName(name);
        aspect->AddListener(this);
        m_aspects->AddSorted(aspect);
        NotifyChange(kAspectsChanged, 0);
        m_defaultAspect = aspect;
    }
    RecreateInspectionRenderers();
    CreateRenderer();
    LoadTypeName(kStrTheme);
    ModifyFlags(0, kFlagFromDefinition);
    CreateFolders();
    ModifyFlags(0, kFlagShown);
}

void KVOAssetTheme::CreateFolders()
{
    auto make = [](int32_t kind, uint32_t name, KVOAsset* owner, uint32_t flags) {
        KVOAsset* folder = CreateFolder(kind, name, owner);
        if (folder)
            folder->ModifyFlags(0, flags);
        return folder;
    };
    SetFolder(kActorsFolder, make(kFolderActors, kStrActors, this, kFlagShown | kFlagGroup));
    SetFolder(kInternalActorsFolder, make(kFolderInternalActors, kStrInternalActors, this, kFlagGroup));
    SetFolder(kMiscellaneousFolder, make(kFolderActors, kStrMiscellaneous, this, kFlagShown));
    m_ownSourceFolder = make(kFolderSources, kStrSourceFiles, this, 0);
    SetFolder(kSourceFolder, m_ownSourceFolder);
    KVOAsset* displayed = make(kFolderDisplayedMedia, kStrDisplayedMedia, this, kFlagGroup);
    SetFolder(kDisplayedMediaFolder, displayed);
    if (displayed)
        for (uint32_t name : {kStrMedia, kStrMovieClips, kStrSounds, kStrVideos})
            make(kFolderDisplayedMedia, name, displayed, kFlagShown | kFlagFromDefinition);
    KVOAsset* imported = make(kFolderImportedMedia, kStrImportedMedia, this, kFlagGroup);
    SetFolder(kImportedMediaFolder, imported);
    if (imported) {
        SetFolder(kFontsFolder, make(kFolderFonts, kStrFonts, imported, 0));
        SetFolder(kMediaFolder, make(kFolderMedia, kStrMedia, imported, 0));
        SetFolder(kMovieClipsFolder, make(kFolderMovieClips, kStrMovieClips, imported, 0));
        SetFolder(kSoundsFolder, make(kFolderSounds, kStrSounds, imported, 0));
        SetFolder(kVideosFolder, make(kFolderVideos, kStrVideos, imported, 0));
    }
}

void KVOAssetTheme::CreateRenderer()
{
    if (GetPreviewRenderer() || !GetDictionary())
        return;
    auto renderer = MakeRenderer();
    const int32_t width = m_defaultAspect ? m_defaultAspect->GetWidth() : 10;
    const int32_t height = m_defaultAspect ? m_defaultAspect->GetHeight() : 10;
    renderer->SetFrameRect(KVRect(0, 0, width, height));
    const KVPoint fit = m_defaultAspect ? m_defaultAspect->FitSize(kPreviewSide, kPreviewSide)
                                        : KVPoint(kPreviewSide, kPreviewSide);
    renderer->SetViewRect(KVRect(0, 0, fit.x, fit.y));
    renderer->SetSoundMuted(true);
    renderer->SetBackgroundColor(m_backgroundColor, true);
    renderer->RedrawAll();
    LoadAssetMovie(*renderer, GetDictionary());
    // Thumbnails show actors as they are edited, not as they play.
    renderer->SetPlayingFlag(false);
    SetPreviewRenderer(std::move(renderer));
}

void KVOAssetTheme::LoadThemeStream(KVArchive& ar)
{
    m_previewState |= kFromThemeStream;
    {
        KVArchive::ContextScope scope(ar, GetDictionary());
        GetDictionary()->Serialize(ar);
    }
    m_backgroundColor = ar.ReadDWord();
    m_frameRate = ar.ReadDWord();
    const int32_t sourceId = static_cast<int32_t>(TakeNextSourceId());
    GetDictionary()->SetOwnerTag(sourceId);
    CreateRenderers();
    BuildAssetsFromDictionary(sourceId, nullptr, nullptr, false);
    RebuildFontFamilies();
    RefreshDesignValues(this, sourceId);
}

// ---- presentation asset ----

void KVOAssetTheme::SetPresentationAsset(KVOAssetPresentation* asset)
{
    if (KVRef<KVOAssetPresentation> old = m_presentationAsset) {
        old->SetOwner(nullptr);
        old->RemoveListener(this);
        old->DetachTree(this);
        m_presentationAsset = nullptr;
        SetFolder(kSourceFolder, m_ownSourceFolder);
    }
    if (asset) {
        m_presentationAsset.reset(asset);
        asset->SetOwner(this);
        asset->AttachTree(this);
        asset->CollectNamedAssets(GetNameMap());
        SetFolder(kSourceFolder, asset->GetSourceFolder());
    }
    UpdateNextSourceID();
    RebuildFontFamilies();
}

bool KVOAssetTheme::HasBusySources()
{
    if (KVOAsset* folder = GetFolder(kSourceFolder))
        for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;)
            if (auto* source = dynamic_cast<KVOAssetSource*>(folder->GetChildren().GetNextAsset(pos)))
                if (source->IsBusy())
                    return true;
    return m_presentationAsset && m_presentationAsset->HasBusySources();
}

void KVOAssetTheme::DeliverConversions(KVStringList& messages)
{
    KVOAsset* current = GetFolder(kSourceFolder);
    DeliverConversionsIn(m_ownSourceFolder, messages);
    KVOAsset* presentationFolder = m_presentationAsset ? m_presentationAsset->GetSourceFolder() : nullptr;
    if (presentationFolder != m_ownSourceFolder)
        DeliverConversionsIn(presentationFolder, messages);
    if (current != m_ownSourceFolder && current != presentationFolder)
        DeliverConversionsIn(current, messages);
}

bool KVOAssetTheme::ReimportSource(KVOAssetSource* source)
{
    if (!source || source->IsUserSource())
        return false;
    NotifyChange(kSourceUpdateBegin, KVChangeArgOf(source));
    if (auto* movie = dynamic_cast<KVOAssetSourceSWF*>(source))
        movie->Reimport(nullptr);
    NotifyChange(kSourceUpdateEnd, KVChangeArgOf(source));
    RefreshDesignValues(this, static_cast<int32_t>(kFirstThemeRangeId));
    return true;
}

void KVOAssetTheme::ReloadSupportElements()
{
    auto* source = dynamic_cast<KVOAssetSource*>(FindDescendant(u"KVSupportElements"));
    if (!source)
        return;
    KVOAsset* misc = GetFolder(kMiscellaneousFolder);
    SetFolder(kMiscellaneousFolder, GetFolder(kInternalActorsFolder));
    ReimportSource(source);
    SetFolder(kMiscellaneousFolder, misc);
}

// ---- searches and refreshes ----

KVOAsset* KVOAssetTheme::FindDescendant(const char16_t* name)
{
    if (KVOAsset* found = KVOAssetBase::FindDescendant(name))
        return found;
    return m_presentationAsset ? m_presentationAsset->FindDescendant(name) : nullptr;
}

KVOAsset* KVOAssetTheme::FindDescendantByName(const char16_t* linkageName)
{
    if (KVOAsset* found = KVOAssetBase::FindDescendantByName(linkageName))
        return found;
    return m_presentationAsset ? m_presentationAsset->FindDescendantByName(linkageName) : nullptr;
}

void KVOAssetTheme::RefreshDesignValues(KVOAssetTheme* theme, int32_t sourceId)
{
    KVOAssetBase::RefreshDesignValues(theme, sourceId);
    if (m_presentationAsset)
        m_presentationAsset->RefreshDesignValues(theme, sourceId);
}

bool KVOAssetTheme::ManageSources(const KVString& path, int idRange, KVString* message)
{
    if (idRange == 0)
        idRange = 1;
    if (idRange == 1) {
        if (!m_presentationAsset || !m_presentationAsset->GetSourceFolder())
            return false;
        SetFolder(kSourceFolder, m_presentationAsset->GetSourceFolder());
    }
    return ImportAssetFile(path, idRange, false, nullptr, false, false, message);
}

void KVOAssetTheme::UpdateNextSourceID()
{
    {
        KVUndoSuppressor quiet;
        GetSourceMap().RemoveAll();
    }
    KVOAssetBase::UpdateNextSourceID();
    if (GetFolder(kSourceFolder) != m_ownSourceFolder && m_ownSourceFolder) {
        uint32_t next = GetNextSourceId();
        for (KVPOSITION pos = m_ownSourceFolder->GetChildren().GetHeadPosition(); pos;) {
            auto* source = dynamic_cast<KVOAssetSource*>(m_ownSourceFolder->GetChildren().GetNextAsset(pos));
            if (!source || !source->IsUserSource())
                continue;
            GetSourceMap().SetAt(static_cast<uint32_t>(source->GetSourceId()), source);
            next = std::max(next, static_cast<uint32_t>(source->GetSourceId()));
        }
        while (GetNextSourceId() < next)
            TakeNextSourceId();
    }
    TakeNextSourceId();
}

void KVOAssetTheme::RemoveSupportDefinitions(KVRenderDictionary* dictionary)
{
    if (!dictionary)
        return;
    for (uint32_t id : {kStrSoundElement, kStrPointPicker, kStrPresentationClip}) {
        KVString name;
        name.LoadString(id);
        dictionary->RemoveNamedWithDependencies(name);
    }
}

void KVOAssetTheme::ResolveFolders()
{
    KVOAssetList& children = GetChildren();
    for (KVPOSITION pos = children.GetHeadPosition(); pos;) {
        KVOAsset* child = children.GetNextAsset(pos);
        if (!child)
            continue;
        auto childNamed = [child](uint32_t id) -> KVOAsset* {
            KVString name;
            name.LoadString(id);
            KVPOSITION at = child->GetChildren().FindByName(name);
            return at ? child->GetChildren().GetAssetAt(at) : nullptr;
        };
        switch (child->GetKind()) {
        case kFolderDisplayedMedia:
            SetFolder(kDisplayedMediaFolder, child);
            break;
        case kFolderImportedMedia:
            if (KVOAsset* fonts = childNamed(kStrFonts)) {
                SetFolder(kFontsFolder, fonts);
                SetFolder(kImportedMediaFolder, child);
                SetFolder(kMediaFolder, childNamed(kStrMedia));
                SetFolder(kSoundsFolder, childNamed(kStrSounds));
                SetFolder(kVideosFolder, childNamed(kStrVideos));
                SetFolder(kMovieClipsFolder, childNamed(kStrMovieClips));
            }
            break;
        case kFolderSources:
            m_ownSourceFolder = child;
            SetFolder(kSourceFolder, child);
            break;
        case kFolderActors:
            SetFolder(kActorsFolder, child);
            SetFolder(kMiscellaneousFolder, childNamed(kStrMiscellaneous));
            break;
        case kFolderInternalActors:
            SetFolder(kInternalActorsFolder, child);
            break;
        case kFolderFonts:
            SetFolder(kFontsFolder, child);
            break;
        default:
            break;
        }
    }
}

void KVOAssetTheme::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (source && source == m_defaultAspect && code == kKVAspectSize) {
        RefitPreviewRenderer();
        return;
    }
    if (source == m_aspects.get()) {
        if (code >= 700 && code <= 703 && (IsUndoing() || IsRedoing()))
            NotifyChange(kAspectsChanged, 0);
        return;
    }
    if (code == kFileName || code == kFileStatus || code == kFileData) {
        if (source == m_blob1.get())
            NotifyChange(kFirstBlob, 0);
        else if (source == m_blob2.get())
            NotifyChange(kSecondBlob, 0);
    }
}
