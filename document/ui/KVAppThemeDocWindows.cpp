// The tour document's frame and tab view: their creation, the workspace modes and what the
// document asks of them (layout, auto-save timer).
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/web/KVAppSocialMediaView.h"
#include "assets/product/KVOPresentation.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppPresentationInfoView.h"
#include "document/ui/KVAppPresentationPublishView.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeSelectionView.h"
#include "document/ui/KVAppThemeView.h"
#include "editor/KVAppThemeSampleView.h"
#include "panes/KVAppDocumentPanes.h"
#include "panes/KVAppFlashToolBar.h"
#include "panes/KVAppStageFrameLink.h"
#include "presentation/model/KVPresentationSection.h"

KVAppThemeView* KVAppThemeDoc::CreateFrame(KVAppThemeDoc& document, const std::array<TabViewFactory, 5>& tabViews)
{
    KVAppThemeView::ViewFactories factories;
    for (size_t i = 0; i < factories.size(); ++i)
        factories[i] = tabViews[i];
    if (!factories[KVAppThemeView::kSharingTab])
        factories[KVAppThemeView::kSharingTab] = [](KVAppThemeDoc&, QWidget* parent) -> QWidget* {
            KVOstrandApp* app = KVOstrandApp::Get();
            if (!app || !app->GetData().GetSettings())
                return nullptr;
            // The browser starts only once the sharing tab is shown.
            auto* view = new KVAppSocialMediaView(
                KVAppSocialMediaView::FromSettings(app->GetData().GetSettings()->GetProfile()),
                app->GetFolders().documents, parent);
            view->OnInitialUpdate(std::string());
            return view;
        };
    if (!factories[KVAppThemeView::kThemeSelectionTab])
        factories[KVAppThemeView::kThemeSelectionTab] = [](KVAppThemeDoc& doc, QWidget* parent) -> QWidget* {
            KVOstrandApp* app = KVOstrandApp::Get();
            return new KVAppThemeSelectionView(doc, app ? &app->GetData().GetThemeCatalog() : nullptr, parent);
        };
    if (!factories[KVAppThemeView::kStageTab])
        factories[KVAppThemeView::kStageTab] = [](KVAppThemeDoc& doc, QWidget* parent) -> QWidget* {
            KVOstrandApp* app = KVOstrandApp::Get();
            QPointer<KVAppMainFrame> main = app ? app->GetMainFrame() : nullptr;
            // The tour frame's panes and the main frame's ribbon answer what the stage asks.
            auto* link = new KVAppStageFrameLink;
            auto* stage = new KVAppThemeSampleView(doc.GetDocument(), link, &doc, parent);
            link->AttachTo(stage, main.data());
            // The movie-drawn toolbar along the stage's bottom sends its buttons' commands to the stage.
            auto* toolbar = new KVAppFlashToolBar(stage);
            toolbar->CreateMovie();
            toolbar->SetOwner(stage);
            stage->AttachToolbar(
                toolbar, [toolbar](const QColor& colour) { toolbar->SetBackgroundColor(colour); },
                [main] { return main ? main->GetStageColor() : QColor(); });
            doc.SetStageView(stage);
            return stage;
        };
    if (!factories[KVAppThemeView::kPublishTab])
        factories[KVAppThemeView::kPublishTab] = [](KVAppThemeDoc& doc, QWidget* parent) -> QWidget* {
            return new KVAppPresentationPublishView(doc, parent);
        };
    if (!factories[KVAppThemeView::kListingTab])
        factories[KVAppThemeView::kListingTab] = [](KVAppThemeDoc& doc, QWidget* parent) -> QWidget* {
            return new KVAppPresentationInfoView(doc, parent);
        };
    auto* view = new KVAppThemeView(document, factories);
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppMainFrame* main = app ? app->GetMainFrame() : nullptr;
    auto* frame = new KVAppThemeFrame(&document, view);
    if (main) {
        // The tour's frame is a page of the main frame's central area.
        const int page = main->GetTabs().addTab(frame, QString::fromStdString(document.GetTitle()));
        main->GetTabs().setCurrentIndex(page);
        document.SetPromptParent(main);
    }
    frame->OnUpdateFrameTitle();
    view->OnInitialUpdate();
    return view;
}

void KVAppThemeDoc::DestroyFrame()
{
    KVAppThemeFrame* frame = m_frame;
    if (!frame)
        return;
    if (m_tabView)
        m_tabView->KillAutoSaveTimer();
    frame->ForgetDocument();
    m_frame = nullptr;
    m_tabView = nullptr;
    if (KVOstrandApp* app = KVOstrandApp::Get(); app && app->GetDocumentFrame() == frame)
        app->SetDocumentFrame(nullptr);
    frame->hide();
    // The frame's windows outlive the document until the deferred delete; none of their timers
    // may tick into the document meanwhile (the stage's frame timer reads its renderer).
    for (QTimer* timer : frame->findChildren<QTimer*>())
        timer->stop();
    // The close may come from a command of the frame itself.
    frame->deleteLater();
}

std::optional<int> KVAppThemeDoc::GetPresentationMode() const
{
    const KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation)
        return std::nullopt;
    return presentation->GetWorkspaceMode();
}

void KVAppThemeDoc::OnDocumentActivated()
{
    // A tour still opening or binding its theme connects when that ends.
    if (m_document.GetTheme() && !(m_document.GetStateFlags() & kStateOpening))
        m_document.ConnectPanes(true);
}

void KVAppThemeDoc::OnDocumentDeactivated()
{
    m_document.DisconnectPanes(true);
}

void KVAppThemeDoc::UpdateWorkspaceLayout()
{
    UpdateFrameWorkspace();
}

void KVAppThemeDoc::SetWorkspaceMode(int mode)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    const KVOstrandApp* app = KVOstrandApp::Get();
    const bool layoutStop = app && (app->GetDocumentFlags() & 1) != 0;
    // Only what the person typed (listing forms, a text being edited) is an edit of the tour; the
    // stop a page opens on, stopped playback and retaken snapshots are not, and leave no undo
    // step nor the modified mark behind.
    BeginUndoGroupById(12005);
    if (presentation) {
        if (presentation->GetWorkspaceMode() == 14 && mode != 14)
            ApplyListingForms();
        if (mode == 12 && HasStageView()) {
            ClearActorSelection();
            RefreshPointEditMode();
            if (layoutStop)
                EndStageEditing(false, true);
        } else if ((mode == 14 || mode == 10) && HasStageView()) {
            {
                KVUndoSuppressor quiet;
                StopPlayback();
            }
            if (layoutStop)
                EndStageEditing(false, true);
        }
        {
            // A group cannot close while the suppression lasts: it ends first.
            KVUndoSuppressor quiet;
            if (!layoutStop && mode == 12) {
                presentation->InvalidateSnapshots(-1, true);
                UpdateActorSnapshots(-1);
            }
            const KVPresentationPlaybackPoint* stopBefore = presentation->GetCurrentPlaybackPoint();
            presentation->SetWorkspaceMode(mode);
            if ((mode == 11 || mode == 12) && HasStageView()) {
                const bool wasPlaying = IsStagePlaying();
                if (wasPlaying)
                    StopPlayback();
                if (wasPlaying && layoutStop)
                    PlayFromBeginning();
                else if (!layoutStop && presentation->GetCurrentPlaybackPoint() != stopBefore)
                    // Publishing starts at the first stop and editing returns to the one left.
                    RefreshStage();
            }
        }
    }
    EndUndoGroup();
}

void KVAppThemeDoc::ShowModeView()
{
    if (!m_tabView)
        return;
    switch (GetPresentationMode().value_or(10)) {
    case 11:
    case 12: m_tabView->ShowTab(KVAppThemeView::kStageTab); break;
    case 10: m_tabView->ShowTab(KVAppThemeView::kThemeSelectionTab); break;
    case 14: m_tabView->ShowTab(KVAppThemeView::kListingTab); break;
    default: return;
    }
    if (m_frame)
        m_frame->SetActiveView(m_tabView);
}

void KVAppThemeDoc::UpdateFrameWorkspace()
{
    if (m_frame)
        m_frame->UpdateWorkspaceLayout();
}

void KVAppThemeDoc::RelayoutTabView()
{
    if (m_tabView)
        m_tabView->LayoutViews();
}

void KVAppThemeDoc::ArmAutoSaveTimer()
{
    if (m_tabView)
        m_tabView->ArmAutoSaveTimer();
}

void KVAppThemeDoc::KillAutoSaveTimer()
{
    if (m_tabView)
        m_tabView->KillAutoSaveTimer();
}

namespace {

constexpr uint32_t kAutoSaveIntervalEdit = 33715;

KVAppRibbonEdit* AutoSaveIntervalEdit(KVAppMainFrame* frame)
{
    KVAppRibbonBar* ribbon = frame ? frame->GetRibbonBar() : nullptr;
    return ribbon ? ribbon->FindElement<KVAppRibbonEdit>(kAutoSaveIntervalEdit, KVAppRibbonElement::Kind::Edit) : nullptr;
}

} // namespace

void KVAppThemeDoc::OnAutoSaveInterval()
{
    // The tab view takes the new interval at its next tick.
    if (KVAppRibbonEdit* edit = AutoSaveIntervalEdit(MainFrame()))
        KVPresentationDocument::StoreAutoSaveIntervalText(KVString::FromUtf8(edit->GetEditText().toStdString()));
}

void KVAppThemeDoc::ShowAutoSaveInterval()
{
    if (KVAppRibbonEdit* edit = AutoSaveIntervalEdit(MainFrame()))
        edit->SetEditText(QString::fromStdString(KVPresentationDocument::GetAutoSaveIntervalText().ToUtf8()));
}

void KVAppThemeDoc::SetSceneIndicator(uint32_t index, const KVString& text)
{
    if (KVAppMainFrame* frame = MainFrame())
        frame->SetSceneIndicator(index, text.GetString());
}

void KVAppThemeDoc::MarkThemeCard()
{
    const KVOAssetTheme* theme = m_document.GetTheme();
    if (!m_tabView || !theme)
        return;
    if (auto* view = dynamic_cast<KVAppThemeSelectionView*>(m_tabView->GetTabView(KVAppThemeView::kThemeSelectionTab)))
        view->SelectTheme(theme->GetThemeID());
}

namespace {

int CountMediaFiles(const KVOAsset& folder)
{
    int count = 0;
    for (KVPOSITION pos = folder.GetChildren().GetHeadPosition(); pos;)
        if (const KVOAsset* child = folder.GetChildren().GetNextAsset(pos))
            count += (dynamic_cast<const KVOAssetSource*>(child) ? 1 : 0) + CountMediaFiles(*child);
    return count;
}

KVString CountedWords(int count, const char16_t* one, const char16_t* many)
{
    KVString text;
    text.Format(u"%d %s", count, count == 1 ? one : many);
    return text;
}

// What a theme's sample would replace, in the person's words: "3 acts, 7 scenes and 2 media files".
KVString DescribeTourContents(const KVPresentationDocument& document)
{
    int acts = 0, scenes = 0, media = 0;
    if (const KVOPresentation* presentation = document.GetPresentation()) {
        const KVPresentationSectionList& sections = *presentation->GetSectionList();
        for (KVPOSITION pos = sections.GetHeadPosition(); pos;)
            if (const KVPresentationSection* act = sections.GetNextSection(pos)) {
                ++acts;
                scenes += act->GetPointCount();
            }
    }
    if (const KVOAssetPresentation* tourMedia = document.GetPresentationAsset())
        if (const KVOAsset* sources = tourMedia->GetSourceFolder())
            media = CountMediaFiles(*sources);
    KVString text;
    text.Format(u"%s, %s and %s", CountedWords(acts, u"act", u"acts").GetString(),
                CountedWords(scenes, u"scene", u"scenes").GetString(),
                CountedWords(media, u"media file", u"media files").GetString());
    return text;
}

} // namespace

bool KVAppThemeDoc::ConfirmReplacingTour(const KVString& themeName)
{
    // The sample replaces everything the tour holds and the binding cannot be undone: a tour with
    // work in it (saved, or changed since it was made) is only replaced when the person agrees.
    if (!m_document.GetPresentation() || (m_document.GetPathName().IsEmpty() && !m_document.IsModified()))
        return true;
    KVString text;
    text.Format(u"Applying the theme \"%s\" replaces the tour \"%s\" with the theme's sample. The tour's %s, "
                u"with every actor on its scenes, are removed, and this cannot be undone.\n\nApply the theme?",
                themeName.GetString(), KVString::FromUtf8(GetTitle()).GetString(),
                DescribeTourContents(m_document).GetString());
    return ShowMessage(text, Buttons::YesNo, Icon::Warning) == kIdYes;
}

bool KVAppThemeDoc::ApplyTheme(const KVString& path, const KVUniqueID& themeId)
{
    // Binding drops the tour's contents before it reads the theme; a theme that cannot be read
    // would leave the tour empty. It is read on the side first and bound only when that works.
    bool readable = false;
    KVString themeName;
    {
        KVPresentationDocument trial;
        readable = trial.LoadThemeFile(path, themeId, true, true);
        if (readable && trial.GetTheme())
            themeName = trial.GetTheme()->GetName();
    }
    // The trial took the undo manager and the listeners while it read: they go back to the tour,
    // or every later edit would go unrecorded.
    if (m_document.GetPresentation())
        m_document.ConnectPanes(true);
    if (!readable) {
        KVString text;
        text.Format(u"The theme \"%s\" cannot be read; the tour keeps its current theme.", path.GetString());
        ShowMessage(text, Buttons::Ok, Icon::Exclamation);
        return false;
    }
    if (!ConfirmReplacingTour(themeName))
        return false;
    m_document.ModifyStateFlags(0, kStateOpening);
    const bool bound = m_document.LoadThemeFile(path, themeId, true, true);
    if (bound) {
        BeginUndoGroupById(12005);
        if (KVOPresentation* presentation = m_document.GetPresentation()) {
            if (HasStageView())
                StopPlayback();
            if (presentation->PlaybackShowsLayoutPoint())
                EndStageEditing(true, true);
            if (presentation->GetWorkspaceMode() != 14)
                presentation->SetWorkspaceMode(14);
        }
        EndUndoGroup();
        if (m_frame)
            m_frame->UpdateWorkspaceLayout();
        MarkThemeCard();
    }
    m_document.ModifyStateFlags(kStateOpening, 0);
    // The tour starts on its first variation; what it now holds is not yet in any file.
    if (bound) {
        SetCurrentVariation(0);
        m_document.SetModifiedFlag(true);
    }
    return bound;
}

void KVAppThemeDoc::ConnectPanes()
{
    if (!m_frame)
        return;
    if (!m_panes || m_panes->GetFrame() != m_frame)
        m_panes = std::make_unique<KVAppDocumentPanes>(*m_frame);
    m_panes->Connect(m_document);
}

void KVAppThemeDoc::DisconnectPanes()
{
    if (m_panes)
        m_panes->Disconnect();
    // The status bar shows the act and scene of the tour that is connected, and of no other.
    if (KVAppMainFrame* main = MainFrame())
        main->ClearSceneIndicators();
}
