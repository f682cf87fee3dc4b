// The presentation document's life: what it owns, creation, preparation, the stage player,
// binding to the undo manager, closing and the stage helpers.
#include "document/model/KVPresentationDocument.h"
#include "document/model/KVPlaybackArchive.h"

#include <chrono>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationSection.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

uint64_t WallClockMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The stage player's link requests go to the document; the target is the browser's business.
void OpenLinkOfRenderer(void* context, const KVString& url, const KVString& target)
{
    (void)target;
    if (context)
        static_cast<KVPresentationDocument*>(context)->OpenLink(url);
}

bool IgnoreCursorVisibility(void* context, bool show)
{
    (void)context, (void)show;
    return true;
}

} // namespace

KVPresentationDocument::KVPresentationDocument(KVDocumentHost* host) : m_host(host ? host : &m_quietHost)
{
    m_listeners.Add(this);
}

KVPresentationDocument::~KVPresentationDocument()
{
    // Nothing may reach a document that is gone.
    ClearApplicationListenerList(&m_listeners);
    KVUndoManager& manager = GetUndoManager();
    if (manager.undoStack == &m_undoStack)
        BindUndoDocument(nullptr, nullptr, nullptr);
    if (m_presentation || m_theme || m_presentationAsset || m_renderer)
        DeleteContents();
    m_listeners.RemoveAll();
    m_undoStack.Destroy();
    m_redoStack.Destroy();
}

void KVPresentationDocument::SetHost(KVDocumentHost* host)
{
    m_host = host ? host : &m_quietHost;
}

KVRenderDictionary* KVPresentationDocument::GetThemeDictionary() const
{
    return m_theme ? m_theme->GetDictionary() : nullptr;
}

void KVPresentationDocument::SetPathName(const KVString& path)
{
    m_path = path;
    const int slash = path.ReverseFind(u'/');
    m_title = slash >= 0 ? path.Mid(slash + 1) : path;
    m_host->OnPathChanged(path);
}

void KVPresentationDocument::SetModifiedFlag(bool modified)
{
    m_modified = modified;
    m_host->OnModifiedChanged(modified);
}

// ---- changes made without undo ----

bool KVPresentationDocument::SetPresentationOptions(uint32_t options)
{
    if (!m_presentation || m_presentation->GetOptions() == options)
        return false;
    m_presentation->SetOptions(options);
    NoteUnrecordedChange();
    return true;
}

bool KVPresentationDocument::SetPrintOptions(uint32_t options)
{
    if (!m_presentation || m_presentation->GetPrintOptions() == options)
        return false;
    m_presentation->SetPrintOptions(options);
    NoteUnrecordedChange();
    return true;
}

bool KVPresentationDocument::SetPrintTitle(const KVString& title)
{
    if (!m_presentation || m_presentation->GetPrintTitle() == title)
        return false;
    m_presentation->SetPrintTitle(title);
    NoteUnrecordedChange();
    return true;
}

// ---- what the document owns ----

void KVPresentationDocument::AdoptTheme(KVOAssetTheme* theme)
{
    theme->EnableUndo();
    m_theme.reset(theme);
    theme->SetProgressCallback(&KVPresentationDocument::ReportThemeProgress, this);
    theme->SetImportQuestion([this](uint32_t warningBit, const KVString& text) {
        return m_host->AskOptionalQuestion(warningBit, text) != KVDocumentHost::kIdNo;
    });
}

void KVPresentationDocument::AdoptPresentationAsset(KVOAssetPresentation* asset)
{
    asset->EnableUndo();
    m_presentationAsset.reset(asset);
}

void KVPresentationDocument::AdoptPresentation(KVOPresentation* presentation)
{
    presentation->EnableUndo();
    m_presentation.reset(presentation);
}

void KVPresentationDocument::DeleteContents()
{
    if (m_host->HasStageView())
        m_host->EndStageEditing(true, true);
    m_redoStack.Clear();
    m_undoStack.Clear();
    // The releases below notify; they reach this document.
    SetApplicationListenerList(&m_listeners);
    m_presentation = nullptr;
    // The stage player shows the presentation: both go before the theme their actions use.
    m_renderer.reset();
    if (m_host->HasStageView())
        m_host->StagePresentationChanged();
    if (m_theme) {
        m_theme->NotifyDesignMarker(nullptr);
        m_theme->SetProgressCallback(nullptr, nullptr);
        m_theme->SetImportQuestion(nullptr);
        m_theme->SetPresentationAsset(nullptr);
    }
    // The tour's media goes first: its assets still report to the theme while they are freed.
    m_presentationAsset = nullptr;
    m_theme = nullptr;
    ClearApplicationListenerList(&m_listeners);
}

bool KVPresentationDocument::NewDocument()
{
    auto* asset = new KVOAssetPresentation;
    AdoptPresentationAsset(asset);
    auto* theme = new KVOAssetTheme;
    AdoptTheme(theme);
    theme->CreateRenderers();
    theme->SetName(m_title);
    theme->SetPresentationAsset(asset);

    auto* presentation = new KVOPresentation;
    AdoptPresentation(presentation);
    if (theme->GetDefaultAspect())
        presentation->SetAspect(*theme->GetDefaultAspect());
    presentation->SetBackgroundColor(theme->GetBackgroundColor());

    PrepareDocument();
    theme->RefreshDesignValues(theme, 0x20000);
    if (m_renderer) {
        // The current stop's picture, drawn now.
        KVPresentationLayout* layout = presentation->GetCurrentLayout();
        KVPresentationPoint* point = presentation->GetCurrentPoint();
        m_renderer->RedrawAll();
        if (layout && point)
            layout->StoreSnapshot(point, m_renderer->GetRasterizer().GetOutput());
    }
    // The frame brings its views and the ribbon into the tour's workspace mode.
    m_host->UpdateFrameWorkspace();
    return true;
}

void KVPresentationDocument::PrepareDocument()
{
    m_host->RebuildEditPanel();
    ConnectPanes(true);
    CreateRenderer();
    if (m_presentation && m_renderer)
        KVPresentationPlayback(*m_presentation, *m_renderer).UpdateSnapshots();
    m_host->RelayoutTabView();
    if (m_host->HasStageView()) {
        m_host->RestartStageFrameTimer();
        m_host->StagePresentationChanged();
    }
    if (m_presentation) {
        KVString actName;
        if (!actName.LoadString(26001))
            actName = u"Act %d";
        m_presentation->SetActNameText(actName);
        m_presentation->ModifyStateFlags(0, KVPresentation::kStateEditing);
    }
}

uint32_t KVPresentationDocument::GetStageBackgroundColor() const
{
    return m_presentation ? PlaybackBackgroundColor(*m_presentation) : 0xFFFFFFFF;
}

const KVPresentationAspect* KVPresentationDocument::GetStageAspect() const
{
    if (!m_presentation)
        return nullptr;
    if (KVPresentationLayout* layout = m_presentation->GetCurrentLayout(); layout && layout->GetAspect())
        return layout->GetAspect();
    if (KVPresentationLayout* layout = m_presentation->GetPresentationLayout(); layout && layout->GetAspect())
        return layout->GetAspect();
    return m_presentation->GetOwnAspect();
}

void KVPresentationDocument::CreateRenderer()
{
    m_renderer.reset();
    m_renderer = std::make_unique<KVPresentationRenderer>(WallClockMilliseconds());
    m_renderer->SetBackgroundColor(GetStageBackgroundColor(), true);
    if (const KVPresentationAspect* aspect = GetStageAspect()) {
        m_renderer->SetFrameRect(KVRect(0, 0, aspect->GetWidth() - 1, aspect->GetHeight() - 1));
        const KVPoint pixels = aspect->GetSizeInPixels();
        m_renderer->SetViewRect(KVRect(0, 0, pixels.x - 1, pixels.y - 1));
    }
    KVRendererHostCallbacks& callbacks = m_renderer->GetHostCallbacks();
    callbacks.context = this;
    callbacks.time = &WallClockMilliseconds;
    callbacks.openURL = &OpenLinkOfRenderer;
    callbacks.cursorVisibility = &IgnoreCursorVisibility;

    // The clock counts from the player's own start, the time the presentation's play engine
    // adds to the elapsed time when it ticks the stage itself; host ticks pass the wall clock.
    const uint64_t start = m_renderer->GetStartTime();
    m_renderer->Pause(true);
    m_renderer->ResetClock(start);
    if (KVRenderDictionary* dictionary = GetThemeDictionary())
        m_renderer->LoadThemeMovie(dictionary, m_theme->GetFrameRate());
    // The theme movie's first frame runs now, so that its classes register before any actor is
    // made; a paused player would skip it.
    m_renderer->Play();
    m_renderer->Tick(start, false);
    m_renderer->Pause(true);
    m_renderer->SetPresentation(m_presentation.get());
    m_renderer->InvalidateAll();
}

bool KVPresentationDocument::IsOpenableLink(const KVString& url)
{
    KVString lower = url;
    lower.MakeLower();
    return lower.Find(u"http://") == 0 || lower.Find(u"https://") == 0;
}

void KVPresentationDocument::OpenLink(const KVString& url)
{
    if (!url.IsEmpty() && IsOpenableLink(url))
        m_host->OpenWebAddress(url);
}

void KVPresentationDocument::ReportThemeProgress(void* document, int32_t percent, const char16_t* text)
{
    if (document)
        static_cast<KVPresentationDocument*>(document)->m_host->SetProgress(percent, KVString(text));
}

// ---- undo manager and panes ----

bool KVPresentationDocument::ConnectPanes(bool bindListeners)
{
    BindUndoDocument(&m_undoStack, &m_redoStack, &m_changeStamp);
    if (bindListeners)
        SetApplicationListenerList(&m_listeners);
    m_host->ConnectPanes();
    UpdateSceneIndicator();
    m_host->RefreshRibbonControls();
    return true;
}

bool KVPresentationDocument::DisconnectPanes(bool unbindListeners)
{
    m_host->FinishPendingEdit();
    BindUndoDocument(nullptr, nullptr, nullptr);
    if (unbindListeners)
        ClearApplicationListenerList(&m_listeners);
    m_host->ResetRibbonControls();
    m_host->DisconnectPanes();
    return true;
}

void KVPresentationDocument::UpdateSceneIndicator()
{
    if (!m_presentation)
        return;
    const int index = m_presentation->GetCurrentPointIndex();
    if (!m_presentation->ShowsLayoutPoint()) {
        m_host->SetSceneIndicator(static_cast<uint32_t>(index + 1), m_presentation->GetCurrentPointName());
    } else if (KVPresentationLayout* layout = m_presentation->GetCurrentLayout(); layout && layout->GetChildCount() >= 2) {
        KVString text;
        text.Format(u"Page %d", index);
        m_host->SetSceneIndicator(static_cast<uint32_t>(index), text);
    } else {
        m_host->SetSceneIndicator(static_cast<uint32_t>(index), KVString(u" "));
    }
    // The act goes with the scene.
    m_host->UpdateActIndicator();
}

// ---- closing ----

KVPresentationDocument::CloseDecision KVPresentationDocument::CanClose()
{
    if (m_theme && m_theme->HasBusySources()) {
        KVString text;
        text.LoadString(22051);
        const int answer = m_host->ShowMessage(text, KVDocumentHost::Buttons::YesNo, KVDocumentHost::Icon::Warning);
        return answer == KVDocumentHost::kIdYes ? CloseDecision::CloseWithoutSaving : CloseDecision::KeepOpen;
    }
    if (IsUploadRunning()) {
        KVString text;
        text.LoadString(20055);
        m_host->ShowMessage(text, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
        return CloseDecision::KeepOpen;
    }
    return CloseDecision::AskToSave;
}

void KVPresentationDocument::PreClose()
{
    DisconnectPanes(true);
    DeleteContents();
}

void KVPresentationDocument::CloseDocument()
{
    if (m_stateFlags & kHasAutoSaveStreams)
        DeleteAutoSaveStreams();
    m_host->KillAutoSaveTimer();
    m_host->FinishPendingEdit();
    if (m_presentation && m_renderer && (m_presentation->GetStateFlags() & KVPresentation::kStatePlaying))
        KVPresentationPlayback(*m_presentation, *m_renderer).StopPlaying();
}

uint32_t KVPresentationDocument::GetDefaultAcceleratorId() const
{
    const int32_t mode = m_presentation ? m_presentation->GetWorkspaceMode() : KVOPresentation::kModeTheme;
    return (mode == 0 || mode == 1 || mode == 11 || mode == 14) ? kMainAccelerators : kStageAccelerators;
}

bool KVPresentationDocument::IsFileCommandEnabled() const
{
    if (m_presentation && m_presentation->PlaybackShowsLayoutPoint())
        return true;
    // The playback scripts are attached while the preview plays.
    if (m_presentation && (m_presentation->GetStateFlags() & KVPresentation::kStateAutoMode))
        return false;
    return !m_host->IsSharingViewActive();
}

// ---- the stage ----

KVPoint KVPresentationDocument::GetStageSize() const
{
    if (const KVPresentationAspect* aspect = GetStageAspect())
        return aspect->GetSizeInPixels();
    return KVPoint(800, 600);
}

void KVPresentationDocument::SetStageRect(const KVRect& rect)
{
    m_stageRect = rect;
    if (m_renderer) {
        m_renderer->SetViewRect(KVRect(0, 0, rect.Width(), rect.Height()));
        m_renderer->InvalidateAll();
    }
}

void KVPresentationDocument::ApplyBackgroundColor()
{
    if (!m_renderer)
        return;
    m_renderer->SetBackgroundColor(GetStageBackgroundColor(), true);
    m_renderer->RedrawAll();
    m_host->InvalidateStage();
    if (m_presentation)
        KVPresentationPlayback(*m_presentation, *m_renderer).BuildScene(true);
}

void KVPresentationDocument::ApplyStageSize(bool rebuild)
{
    if (!m_renderer)
        return;
    if (const KVPresentationAspect* aspect = GetStageAspect())
        m_renderer->SetFrameRect(KVRect(0, 0, aspect->GetWidth() - 1, aspect->GetHeight() - 1));
    m_host->RelayoutTabView();
    if (rebuild && m_presentation)
        KVPresentationPlayback(*m_presentation, *m_renderer).BuildScene(true);
    m_host->InvalidateStage();
}
