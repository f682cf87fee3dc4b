// The publish dictionary, the SWF movie and its HTML page.
#include "document/publish/KVPublisher.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>


#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "core/util/KVModule.h"
#include "core/undo/KVUndoObjectUndoList.h"
#include "document/model/KVThemeInitOrder.h"
#include "document/publish/KVHTMLPage.h"
#include "document/publish/KVPublishFile.h"
#include "document/publish/KVPublishHost.h"
#include "document/publish/KVWebPlayer.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "presentation/script/KVUsedDefinitions.h"
#include "script/textfield/KVRenderGlobalFonts.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

constexpr uint32_t kPublishShellMovie = 389;
constexpr uint32_t kAddingSnapshotsText = 910;
constexpr uint32_t kCannotWriteMessage = 23800;
constexpr uint32_t kCannotPrepareMessage = 23803;
constexpr uint32_t kCannotWritePageMessage = 23804;
constexpr uint32_t kCannotWritePlayerMessage = 23810;

// The definitions a published movie without the shell takes along by name, so that the player
// program can build sound actors and the stop picker.
constexpr const char16_t* kSupportDefinitions[] = {u"KVSoundActor", u"KVPresentationPointPicker"};

void MarkSupportDefinition(KVRenderDictionary& theme, KVRenderDictionary& target, const KVString& name)
{
    KVRenderDefinition* definition = theme.LookupName(name);
    if (!definition)
        return;
    definition->SetMark(true);
    definition->SetRemapId(target.AllocateId());
    definition->ModifyDefinitionFlags(0, KVRenderDefinition::kExportedFirstFrame);
    KVRenderDefinitionList list(1024);
    definition->CollectDependencies(list, nullptr);
    while (!list.IsEmpty()) {
        KVRenderDefinition* used = list.Pop();
        used->ModifyDefinitionFlags(KVRenderDefinition::kCollected, 0);
        if (used == definition)
            continue;
        used->SetMark(true);
        used->SetRemapId(target.AllocateId());
    }
}

// The theme's script classes come along whole: an actor names its class only inside script code,
// as a chain of member names the used-character walk does not resolve, and a class reaches its
// base class and helpers the same way.
void MarkThemeClasses(KVRenderDictionary& theme, KVRenderDictionary& target)
{
    const KVString packages(KVRenderDoInitAction::kPackagesPrefix);
    std::vector<KVRenderDefinition*> classes;
    theme.ForEachName([&](const KVString& name, int32_t id) {
        if (id > 0 && name.View().starts_with(packages.View()))
            if (KVRenderDefinition* definition = theme.Lookup(id); definition && !definition->IsMarked())
                classes.push_back(definition);
    });
    for (KVRenderDefinition* definition : classes)
        if (!definition->IsMarked())
            MarkUsedDefinition(definition, &target);
}

// The theme definitions about to be copied: their new ids to their ids in the theme.
std::map<int32_t, int32_t> MarkedRemapIds(KVRenderDictionary& theme)
{
    std::map<int32_t, int32_t> remap;
    theme.ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        if (definition && definition->IsMarked() && definition->GetRemapId() != KVRenderDefinition::kNoId)
            remap[definition->GetRemapId()] = id;
    });
    return remap;
}

} // namespace

KVPublisher::KVPublisher(const KVPublishSource& source, KVPublishHost& host, KVPublishResources resources)
    : m_source(source), m_host(host), m_resources(std::move(resources))
{
}

bool KVPublisher::Fail(const KVString& text)
{
    m_lastError = text;
    return false;
}

bool KVPublisher::FailFormat(uint32_t id, const KVString& argument)
{
    KVString text;
    text.Format(KVString::FromTable(id), argument.GetString());
    return Fail(text);
}

KVPoint KVPublisher::GetStageSize() const
{
    const KVPresentation* presentation = m_source.presentation;
    const KVPresentationLayout* layout = presentation ? presentation->GetPresentationLayout() : nullptr;
    const KVPresentationAspect* aspect = layout ? layout->GetAspect() : nullptr;
    if (!aspect && presentation)
        aspect = presentation->GetOwnAspect();
    if (!aspect) {
        const KVPresentationAspect standard;
        return KVPoint(standard.GetWidth(), standard.GetHeight());
    }
    return KVPoint(aspect->GetWidth(), aspect->GetHeight());
}

uint32_t KVPublisher::GetStageBackground() const
{
    const KVPresentation* presentation = m_source.presentation;
    const KVPresentationLayout* layout = presentation ? presentation->GetPresentationLayout() : nullptr;
    return layout ? layout->GetBackgroundColor() : KVPresentationLayout::kDefaultBackground;
}

KVRef<KVRenderDictionary> KVPublisher::BuildPublishDictionary(bool withShell, bool freeSnapshots)
{
    KVPresentation* presentation = m_source.presentation;
    if (!presentation) {
        Fail(KVString::FromTable(kCannotPrepareMessage));
        return {};
    }
    m_host.FinishPendingEdit();

    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> dictionary = CreateMovieDictionary(&root);
    dictionary->SetFlags(dictionary->GetFlags() | KVRenderDictionary::kLockText);
    root->SetWriterOptions(root->GetWriterOptions() | KVRenderSpriteDef::kWriteClassAware);

    if (withShell) {
        KVRenderSWFFilter filter;
        if (!filter.LoadResource(kPublishShellMovie, kMovieResourceType, 0, nullptr, dictionary.get(), root, false) ||
            !filter.GetSuccess()) {
            Fail(KVString::FromTable(kCannotPrepareMessage));
            return {};
        }
        presentation->GenerateSceneScript(dictionary.get());
    } else {
        // The theme's class definitions move into the root's first frame: without one they would
        // be left behind, and the tour's actors would play as empty clips. The root runs at the
        // theme's rate, or their motions never step.
        root->SetFrameCount(1);
        if (m_source.theme)
            root->SetFrameRate(m_source.theme->GetFrameRate());
    }

    KVRenderDictionary* theme = m_source.theme ? m_source.theme->GetDictionary() : nullptr;
    if (theme)
        theme->ClearMarks(false);

    if (KVPresentationRenderer* renderer = m_source.renderer) {
        const KVRect savedView = renderer->GetViewRect();
        const KVPoint thumbnail = presentation->GetThumbnailSize();
        renderer->SetViewRect(KVRect(0, 0, thumbnail.x, thumbnail.y));
        const bool frame = m_host.HasMainFrame();
        if (frame) {
            m_host.ShowProgress(true, true);
            m_host.SetProgressText(KVString::FromTable(kAddingSnapshotsText));
        }
        KVPresentationPlayback(*presentation, *renderer).ExportPointSnapshots(dictionary.get(), 1.0, 0.0, false);
        if (freeSnapshots)
            presentation->FreeSnapshots();
        if (frame)
            m_host.ShowProgress(false, false);
        renderer->SetViewRect(savedView);
        renderer->RedrawAll();
        if (!presentation->PlaybackShowsLayoutPoint())
            m_host.RefreshStage();
    }

    if (theme) {
        presentation->MarkUsedDefinitions(theme, dictionary.get(), false);
        MarkThemeClasses(*theme, *dictionary);
        if (!withShell) {
            for (const char16_t* name : kSupportDefinitions)
                MarkSupportDefinition(*theme, *dictionary, KVString(name));
        } else {
            // The shell's player attaches the theme's sound actor for every sound the tour
            // plays: without it a published tour stays silent.
            MarkSupportDefinition(*theme, *dictionary, KVString(kSupportDefinitions[0]));
        }
        const std::map<int32_t, int32_t> themeIds = MarkedRemapIds(*theme);
        dictionary->CopyMarkedRenumbered(theme);
        theme->ClearMarks(false);
        KVUndoSuppressor quiet;
        OrderThemeInitActions(*dictionary, *theme, &themeIds, KVInitOrder::kClassesFirst);
    }
    return dictionary;
}

bool KVPublisher::BuildFlashBytes(KVRenderDictionary& dictionary, std::vector<uint8_t>& bytes)
{
    const KVPoint stage = GetStageSize();
    const KVRect frame(0, 0, stage.x - 1, stage.y - 1);
    const uint32_t rate = m_source.theme ? m_source.theme->GetFrameRate() : 0;

    // Written in memory first: the writer reports an archive error only by what it leaves behind.
    KVMemoryFile file(0x10000);
    try {
        KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
        KVRenderSWFFilter filter;
        filter.WriteDictionary(ar, &dictionary, GetStageBackground(), frame, rate, true, false);
        ar.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return false;
    }
    const auto length = static_cast<size_t>(file.GetLength());
    uint8_t* written = file.Detach();
    bytes.assign(written, written + length);
    std::free(written);
    return true;
}

bool KVPublisher::WriteFlashMovie(const KVString& path)
{
    KVRef<KVRenderDictionary> dictionary = BuildPublishDictionary(true, true);
    if (!dictionary)
        return false;
    std::vector<uint8_t> bytes;
    const bool built = BuildFlashBytes(*dictionary, bytes);
    dictionary.reset();

    KVString reason;
    if (!built || !WritePublishFile(path, bytes, false, reason)) {
        KVString text;
        text.Format(KVString::FromTable(kCannotWriteMessage), path.GetString(), reason.GetString());
        return Fail(text);
    }
    // The page only goes beside a movie that was written: a page without its movie shows nothing.
    return WriteHTMLPage(path);
}

bool KVPublisher::WriteHTMLPage(const KVString& swfPath)
{
    const KVHTMLPageNames names = GetHTMLPageNames(swfPath);
    const uint32_t colour = m_source.renderer ? m_source.renderer->GetBackgroundColor() : GetStageBackground();
    const std::string page = BuildHTMLPage(names.pageName, names.movieFileName, FormatHTMLColour(colour));
    KVString reason;
    if (!WritePublishFile(names.pagePath,
                          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(page.data()), page.size()), false,
                          reason)) {
        KVString text;
        text.Format(KVString::FromTable(kCannotWritePageMessage), names.pagePath.GetString(), reason.GetString());
        return Fail(text);
    }
    // Without the player's files the page still plays the movie where a plug-in does.
    if (!HasWebPlayer(m_source.webPlayer))
        return true;
    const std::filesystem::path pageFolder = std::filesystem::path(names.pagePath.ToUtf8()).parent_path();
    const std::span<const uint8_t> deviceFonts = LoadResourceData(GetInstanceHandle(), kMovieResourceType, KVRenderGlobalFonts::kFontMovieId);
    if (!PublishWebPlayer(m_source.webPlayer, pageFolder, reason, deviceFonts)) {
        KVString text;
        const KVString folder = KVString::FromUtf8((pageFolder / kWebPlayerFolderName).string());
        text.Format(KVString::FromTable(kCannotWritePlayerMessage), folder.GetString(), reason.GetString());
        return Fail(text);
    }
    return true;
}
