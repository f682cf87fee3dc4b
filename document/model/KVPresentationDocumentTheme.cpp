// Binding a tour to its theme file: reading the theme, a new tour from the theme's starting
// presentation or the user's default presentation, and re-binding the presentation after the
// theme changed.
#include <array>
#include <set>

#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/file/KVStorage.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "core/util/KVStoredPath.h"
#include "document/model/KVDocumentObjectReading.h"
#include "document/model/KVDocumentStreams.h"
#include "document/model/KVPresentationDocument.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"
#include "document/settings/KVThemeCatalog.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationLists.h"
#include "presentation/model/KVPresentationSection.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/model/KVRenderDictionary.h"

namespace S = KVDocumentStreams;

namespace {

template <class T>
T* ReadStreamObject(KVArchive& ar, const char16_t* stream)
{
    if (!ar.OpenStream(KVString(stream), S::kReadStream))
        ThrowArchiveException(KVArchiveException::badSchema);
    return ReadObjectOf<T>(ar);
}

KVString CommonData(const char16_t* key)
{
    KVAppData* data = KVAppData::Get();
    return data ? data->GetSectionString(KVSettingNames::kCommonData, KVString(key).ToUtf8()) : KVString();
}

// Every point of the tour: the acts' points, then every variation's own stop.
template <class Visit>
void ForEachPoint(KVPresentation& presentation, Visit&& visit)
{
    KVPresentationSectionList* sections = presentation.GetSectionList();
    for (KVPOSITION pos = sections->GetHeadPosition(); pos;) {
        KVPresentationSection* act = sections->GetNextSection(pos);
        for (int i = 0; i < act->GetPointCount(); ++i)
            visit(act->GetPointAt(i));
    }
    KVPresentationLayoutList* list = presentation.GetLayoutList();
    for (KVPOSITION pos = list->GetHeadPosition(); pos;)
        visit(list->GetNextLayout(pos));
}

} // namespace

namespace {

// A theme file's content read into objects of their own, which the document takes over only
// once everything was read.
struct LoadedTour {
    KVRef<KVOAssetTheme> theme;
    KVRef<KVOAssetPresentation> asset;
    KVRef<KVOPresentation> presentation;

    // Detaches the tour's media before the theme goes, as the document does.
    void Release()
    {
        if (theme)
            theme->SetPresentationAsset(nullptr);
        presentation = nullptr;
        asset = nullptr;
        theme = nullptr;
    }
    ~LoadedTour() { Release(); }
};

void AdoptAsset(LoadedTour& tour, KVRef<KVOAssetPresentation> asset, bool keepFolders, bool realEstate)
{
    asset->CreateDefaultAssetsFolder(true, !keepFolders);
    if (realEstate)
        asset->CreateIDXAssetsFolder();
    tour.asset = asset;
    tour.theme->SetPresentationAsset(asset.get());
}

KVRef<KVOPresentation> ReadPresentationStream(KVArchive& ar, const char16_t* stream, KVOAssetTheme* theme)
{
    if (!ar.OpenStream(KVString(stream), S::kReadStream))
        ThrowArchiveException(KVArchiveException::badSchema);
    KVRef<KVOPresentation> presentation = ReadPresentation(ar, theme);
    ar.CloseStream();
    return presentation;
}

// The user's default presentation of the theme; false (and nothing kept) when it cannot be read.
bool ReadDefaultPresentation(LoadedTour& tour, const KVString& path, bool realEstate)
{
    KVStorage storage;
    if (!storage.Open(path, S::kReadFile))
        return false;
    try {
        KVArchive ar(&storage, KVArchive::modeLoad);
        KVRef<KVOAssetPresentation> asset(ReadStreamObject<KVOAssetPresentation>(ar, S::kPresentationAsset));
        ReadDefinitionsInto(ar, tour.theme->GetDictionary());
        ar.CloseStream();
        AdoptAsset(tour, asset, true, realEstate);
        tour.theme->ReloadSupportElements();
        tour.presentation = ReadPresentationStream(ar, S::kPresentation, tour.theme.get());
        ar.Close();
        storage.Close();
        return true;
    } catch (KVException* e) {
        KVCaughtException guard(e);
        storage.Abort();
        tour.theme->SetPresentationAsset(nullptr);
        tour.asset = nullptr;
        tour.presentation = nullptr;
        return false;
    }
}

void ReadStartingPresentation(LoadedTour& tour, KVArchive& ar, bool realEstate)
{
    KVRef<KVOAssetPresentation> asset(ReadStreamObject<KVOAssetPresentation>(ar, S::kThemePresentationAsset));
    ReadDefinitionsInto(ar, tour.theme->GetDictionary());
    ar.CloseStream();
    AdoptAsset(tour, asset, false, realEstate);
    tour.presentation = ReadPresentationStream(ar, S::kThemePresentation, tour.theme.get());
}

// The flags of the theme file's catalogue record; 0 when it has none that can be read.
uint32_t ReadRecordFlags(const KVString& path)
{
    uint32_t version = 0;
    std::string reason;
    const std::optional<KVThemeInfoRecord> record =
        KVThemeCatalog::ReadThemeFile(std::filesystem::path(path.ToUtf8()), version, reason);
    return record ? record->flags : 0;
}

// Reads the theme and, for a new tour, its presentation; false when anything is missing or damaged.
bool ReadThemeFile(LoadedTour& tour, const KVString& path, bool useDefault, bool newDocument, bool& usedDefault)
{
    usedDefault = false;
    KVStorage storage;
    if (!storage.Open(path, S::kReadFile))
        return false;
    try {
        KVUndoSuppressor quiet;
        KVArchive ar(&storage, KVArchive::modeLoad);
        tour.theme = KVRef<KVOAssetTheme>(ReadStreamObject<KVOAssetTheme>(ar, S::kThemeAssets));
        ar.CloseStream();
        tour.theme->SetRecordFlags(ReadRecordFlags(path));
        if (newDocument) {
            const bool realEstate = (tour.theme->GetThemeFlags() & KVOAssetTheme::kRealEstateTheme) != 0;
            if (useDefault) {
                KVString idText;
                tour.theme->GetThemeID().Format(&idText);
                KVAppData* data = KVAppData::Get();
                const KVString defaultPath =
                    data ? data->GetSectionString(KVSettingNames::kTemplates, idText.ToUtf8()) : KVString();
                // A damaged or vanished default gives way to the theme's own starting presentation.
                usedDefault = !defaultPath.IsEmpty() && ReadDefaultPresentation(tour, defaultPath, realEstate);
            }
            if (!usedDefault)
                ReadStartingPresentation(tour, ar, realEstate);
            KVOPresentation& presentation = *tour.presentation;
            presentation.GenerateID();
            presentation.GoToStart();
            // An act that hides its own stop starts on its first scene, as playback does: actors
            // are placed on scenes, and the act's own stop is not shown among them.
            if (KVPresentationLayout* act = presentation.GetPresentationLayout();
                act && !act->ShowsLayoutPoint() && act->GetChildCount() > 1)
                presentation.SetCurrentLayoutPoint(act, act->GetChildAt(1));
            if (!usedDefault && (!useDefault || presentation.ShowsLayoutPoint())) {
                presentation.ResetToDefaults();
                std::array<KVPresentationProperty, KVPresentationProperty::kCount> records;
                for (int i = 0; i < KVPresentationProperty::kCount; ++i)
                    records[static_cast<size_t>(i)] = tour.theme->GetProperty(i);
                presentation.CopyProperties(records);
                if (realEstate)
                    presentation.LoadContactInfo(&CommonData);
            }
        }
        ar.Close();
        storage.Close();
        return true;
    } catch (KVException* e) {
        KVCaughtException guard(e);
        storage.Abort();
        tour.Release();
        return false;
    }
}

} // namespace

bool KVPresentationDocument::LoadThemeFile(const KVString& path, const KVUniqueID& themeId, bool useDefault,
                                           bool newDocument)
{
    (void)themeId;
    // Read first: a theme that cannot be read leaves the open tour as it is.
    LoadedTour tour;
    bool usedDefault = false;
    if (!ReadThemeFile(tour, path, useDefault, newDocument, usedDefault))
        return false;

    if (m_theme)
        m_theme->NotifyDesignMarker(nullptr);
    DisconnectPanes(true);
    DeleteContents();
    AdoptTheme(tour.theme.get());
    m_presentationAsset = tour.asset;
    m_presentation = tour.presentation;
    tour.asset = nullptr;
    tour.presentation = nullptr;
    tour.theme = nullptr;
    m_host->MarkThemeCard();
    m_theme->SetBasePath(ToStoredPath(path.ToUtf8()));
    if (!newDocument)
        return true;

    {
        KVUndoSuppressor quiet;
        RemoveUnusedDefinitions();
    }
    PrepareDocument();
    if (m_theme->GetThemeFlags() & KVOAssetTheme::kRealEstateTheme)
        m_presentation->ApplyProperties(false);
    m_host->LoadListingFields();
    m_theme->RefreshDesignValues(m_theme.get(), -1);
    const bool layoutPlayback = m_presentation->PlaybackShowsLayoutPoint();
    if (!layoutPlayback && m_renderer)
        KVPresentationPlayback(*m_presentation, *m_renderer).BuildScene(true);
    if (m_renderer && m_host->IsStagePlaying())
        m_renderer->Pause(false);
    if (layoutPlayback && m_host->HasStageView())
        m_host->PlayFromBeginning();
    return true;
}

KVString KVPresentationDocument::FormatVanishedAssets(const std::vector<KVString>& names)
{
    KVString list;
    const size_t shown = std::min<size_t>(names.size(), 11);
    for (size_t i = 0; i < shown; ++i) {
        list += u"\t";
        list += names[i];
        list += u"\n";
    }
    if (names.size() > shown)
        list += u"\t(more)...\n";
    return list;
}

void KVPresentationDocument::SyncPresentationWithTheme()
{
    if (!m_presentation || !m_theme)
        return;
    std::vector<KVString> vanished;
    auto remember = [&](const KVString& name) {
        for (const KVString& known : vanished)
            if (known == name)
                return;
        vanished.push_back(name);
    };
    ForEachPoint(*m_presentation, [&](KVPresentationPoint* point) {
        KVPresentationPointActionList* actions = point ? point->GetActionList() : nullptr;
        if (!actions)
            return;
        for (KVPOSITION pos = actions->GetHeadPosition(); pos;) {
            const KVPOSITION at = pos;
            KVPresentationPointAction* action = actions->GetNextAction(pos);
            if (!action)
                continue;
            // The stored linkage name: an action whose actor vanished no longer reaches it.
            const KVString assetName = action->KVPresentationPointAction::GetActorName();
            KVOAsset* asset = m_theme->FindDescendantByName(assetName);
            if (asset) {
                // Sequence actions are found by their names below the actor, as actions find them.
                auto* sequence = dynamic_cast<KVOAssetSequenceAction*>(
                    asset->FindDescendant(action->GetSequenceActionName().GetString()));
                if (sequence) {
                    action->SetDuration(static_cast<uint32_t>(sequence->GetDuration()));
                    if (auto* product = dynamic_cast<KVOPresentationPointAction*>(action))
                        KVOAssetSequenceAction::UpdatePointAction(sequence, product);
                    continue;
                }
                remember(assetName + u"." + action->GetSequenceActionName());
            } else {
                remember(assetName);
            }
            actions->RemoveAt(at);
        }
    });
    if (vanished.empty())
        return;
    KVString format;
    format.LoadString(20004);
    KVString text;
    text.Format(format, FormatVanishedAssets(vanished).GetString());
    m_host->ShowMessage(text, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
}
