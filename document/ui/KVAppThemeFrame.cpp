// The tour frame: panes, per-mode layouts in the profile, mode commands and pane toggles.
#include "document/ui/KVAppThemeFrame.h"

#include <QDockWidget>
#include <QHideEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "assets/product/KVOPresentation.h"
#include "core/string/KVString.h"
#include "document/settings/KVAppData.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeView.h"
#include "editor/KVAppThemeSampleView.h"
#include "platform/profile/Profile.h"

namespace {

constexpr const char* kVisualState = "Visual State";

struct PaneEntry {
    uint32_t id;
    uint32_t titleId;
    const char* title;
    Qt::DockWidgetArea area;
};

// Creation order; titles fall back to the English text when the string table lacks them.
constexpr PaneEntry kPanes[] = {
    {33274, 440, "Sequencer", Qt::BottomDockWidgetArea},
    {33771, 449, "Tour Media", Qt::BottomDockWidgetArea},
    {33289, 450, "Current Page", Qt::LeftDockWidgetArea},
    {33302, 442, "Gallery", Qt::LeftDockWidgetArea},
    {33373, 443, "Presentation Acts", Qt::LeftDockWidgetArea},
};

kvp::Profile* SettingsProfile()
{
    KVAppData* data = KVAppData::Get();
    return data && data->GetSettings() ? &data->GetSettings()->GetProfile() : nullptr;
}

QString LoadText(uint32_t id, const char* fallback)
{
    KVString text;
    if (!text.LoadString(id))
        return QString::fromUtf8(fallback);
    return QString::fromStdString(text.ToUtf8());
}

} // namespace

KVAppThemeFrame::KVAppThemeFrame(KVAppThemeDoc* document, KVAppThemeView* view, QWidget* parent)
    : kvp::FrameWindow(parent), m_document(document), m_view(view)
{
    setObjectName(QStringLiteral("KVAppThemeFrame"));
    setWindowFlags(windowFlags() & ~Qt::WindowTitleHint);
    if (m_view) {
        // The tab view lives in the frame's own tab widget, whose strip is never seen.
        AddView(m_view, std::string());
        GetTabs().tabBar()->hide();
    }
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    if (KVOstrandApp* app = KVOstrandApp::Get())
        UseFrameLooks(app->GetLooks());
    if (kvp::Profile* profile = SettingsProfile())
        m_currentLayout = static_cast<uint32_t>(profile->GetInt("", kVisualState, kLayoutTheme));
    else
        m_currentLayout = kLayoutTheme;
    CreatePanes();
    InitDockingLayouts();
    RegisterCommands();
    if (KVOstrandApp* app = KVOstrandApp::Get())
        app->SetDocumentFrame(this);
    if (m_document)
        m_document->SetFrame(this);
}

KVAppThemeFrame::~KVAppThemeFrame()
{
    SaveWorkspaceLayout(m_currentLayout);
    if (KVOstrandApp* app = KVOstrandApp::Get(); app && app->GetDocumentFrame() == this)
        app->SetDocumentFrame(nullptr);
    if (m_document)
        m_document->SetFrame(nullptr);
}

uint32_t KVAppThemeFrame::PaneId(Pane pane)
{
    return kPanes[pane].id;
}

void KVAppThemeFrame::SetPaneContent(Pane pane, QWidget* content)
{
    if (QDockWidget* dock = GetPane(pane)) {
        delete dock->widget();
        dock->setWidget(content);
    }
}

bool KVAppThemeFrame::CreatePanes()
{
    const QSize client = size();
    for (int i = 0; i < kPaneCount; ++i) {
        const PaneEntry& pane = kPanes[i];
        auto* dock = new QDockWidget(LoadText(pane.titleId, pane.title), this);
        dock->setObjectName(QStringLiteral("Pane%1").arg(pane.id));
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        // The pane's own window comes from its owner (SetPaneContent); until then an empty one.
        auto* content = new QWidget(dock);
        if (pane.area == Qt::BottomDockWidgetArea)
            content->resize(client.width(), std::min(client.height() / 4, 300));
        else
            content->resize(std::min(client.width() / 3, pane.id == 33289 ? 250 : 410), client.height());
        dock->setWidget(content);
        m_panes[static_cast<size_t>(i)] = dock;
    }
    return true;
}

void KVAppThemeFrame::InitDockingLayouts()
{
    const int mode = GetMode();
    if (mode == 10)
        m_currentLayout = kLayoutTheme;
    else if (mode == 11)
        m_currentLayout = LayoutStop() ? kLayoutInteractive : kLayoutPresentation;
    else if (mode == 12)
        m_currentLayout = kLayoutPublish;

    addDockWidget(Qt::LeftDockWidgetArea, GetPane(kGallery));
    tabifyDockWidget(GetPane(kGallery), GetPane(kPresentationActs));
    addDockWidget(Qt::BottomDockWidgetArea, GetPane(kSequencer));
    tabifyDockWidget(GetPane(kSequencer), GetPane(kTourMedia));
    tabifyDockWidget(GetPane(kSequencer), GetPane(kCurrentPage));

    kvp::Profile* profile = SettingsProfile();
    if (profile && LoadLayout(*profile, LayoutKey(m_currentLayout)))
        return;
    // First use: the four default layouts, then the one of the mode.
    for (uint32_t id : {kLayoutInteractive, kLayoutPresentation, kLayoutPublish, kLayoutTheme}) {
        ShowDefaultPanes(id);
        SaveWorkspaceLayout(id);
    }
    if (m_currentLayout != kLayoutTheme)
        LoadWorkspaceLayout(m_currentLayout);
}

void KVAppThemeFrame::ShowDefaultPanes(uint32_t layoutId)
{
    std::array<bool, kPaneCount> shown{};
    if (layoutId == kLayoutInteractive) {
        shown[kGallery] = shown[kTourMedia] = true;
    } else if (layoutId == kLayoutPresentation) {
        // The Gallery is where a new user finds the actors to place: it shows from the start.
        shown[kGallery] = shown[kCurrentPage] = shown[kSequencer] = true;
    }
    for (int i = 0; i < kPaneCount; ++i)
        m_panes[static_cast<size_t>(i)]->setVisible(shown[static_cast<size_t>(i)]);
    if (layoutId == kLayoutInteractive) {
        GetPane(kTourMedia)->raise();
    } else if (layoutId == kLayoutPresentation) {
        GetPane(kGallery)->raise();
        GetPane(kSequencer)->raise();
    }
}

std::string KVAppThemeFrame::LayoutKey(uint32_t layoutId)
{
    KVString format;
    format.LoadString(layoutId);
    std::string key = format.ToUtf8();
    const KVAppData* data = KVAppData::Get();
    if (const size_t at = key.find("%s"); at != std::string::npos)
        key.replace(at, 2, data ? data->GetFullProfilePath() : std::string());
    return key;
}

bool KVAppThemeFrame::LoadWorkspaceLayout(uint32_t layoutId)
{
    kvp::Profile* profile = SettingsProfile();
    if (!profile || !LoadLayout(*profile, LayoutKey(layoutId)))
        return false;
    m_currentLayout = layoutId;
    profile->WriteInt("", kVisualState, static_cast<int32_t>(layoutId));
    FitSqueezedPanesLater();
    return true;
}

void KVAppThemeFrame::SaveWorkspaceLayout(uint32_t layoutId)
{
    if (kvp::Profile* profile = SettingsProfile(); profile && layoutId != 0)
        SaveLayout(*profile, LayoutKey(layoutId));
}

std::optional<uint32_t> KVAppThemeFrame::LayoutForMode(int mode, bool layoutStop)
{
    switch (mode) {
    case 10:
    case 14: return kLayoutTheme;
    case 11: return layoutStop ? kLayoutInteractive : kLayoutPresentation;
    case 12: return kLayoutPublish;
    default: return std::nullopt;
    }
}

bool KVAppThemeFrame::LayoutStop() const
{
    const KVOstrandApp* app = KVOstrandApp::Get();
    return app && (app->GetDocumentFlags() & 1) != 0;
}

int KVAppThemeFrame::GetMode() const
{
    if (!m_document)
        return 0;
    const KVOPresentation* presentation = m_document->GetDocument().GetPresentation();
    return presentation ? presentation->GetWorkspaceMode() : 10;
}

void KVAppThemeFrame::UpdateWorkspaceLayout()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppMainFrame* main = app ? app->GetMainFrame() : nullptr;
    const int mode = GetMode();
    if (m_document && mode != 10)
        m_leftThemePage = true;
    if (const std::optional<uint32_t> target = LayoutForMode(mode, LayoutStop())) {
        const bool already = m_currentLayout == *target ||
                             (mode == 11 && (m_currentLayout == kLayoutPresentation ||
                                             m_currentLayout == kLayoutInteractive));
        if (!already) {
            SaveWorkspaceLayout(m_currentLayout);
            LoadWorkspaceLayout(*target);
            // A layout that cannot be read still belongs to the mode from now on.
            m_currentLayout = *target;
        }
    }
    if (main) {
        switch (mode) {
        case 11:
            main->SetRibbonMode(1);
            main->ShowSceneIndicators(true);
            break;
        case 12:
            main->SetRibbonMode(5);
            main->ShowSceneIndicators(false);
            break;
        case 10:
        case 14:
            main->SetRibbonMode(-1);
            main->ShowSceneIndicators(false);
            break;
        default: break;
        }
    }
    if (m_document)
        m_document->ShowModeView();
}

void KVAppThemeFrame::SwitchMode(int mode)
{
    if (GetMode() == mode)
        return;
    if (m_document)
        m_document->SetWorkspaceMode(mode);
    UpdateWorkspaceLayout();
}

void KVAppThemeFrame::OnMDIActivate(bool activate)
{
    if (!activate)
        SaveWorkspaceLayout(m_currentLayout);
}

void KVAppThemeFrame::OnUpdateFrameTitle()
{
    if (m_document)
        setWindowTitle(QString::fromStdString(m_document->GetTitle()));
}

void KVAppThemeFrame::TogglePane(Pane pane)
{
    QDockWidget* dock = GetPane(pane);
    if (!dock)
        return;
    const bool show = dock->isHidden();
    dock->setVisible(show);
    if (show)
        dock->raise();
}

void KVAppThemeFrame::showEvent(QShowEvent* event)
{
    kvp::FrameWindow::showEvent(event);
    FitSqueezedPanesLater();
}

void KVAppThemeFrame::FitSqueezedPanesLater()
{
    QTimer::singleShot(0, this, [this] { FitSqueezedPanes(); });
}

void KVAppThemeFrame::FitSqueezedPanes()
{
    if (!isVisible())
        return;
    // Below this a pane shows its title and tabs but none of its window.
    constexpr int kSqueezed = 100;
    const QSize client = size();
    QList<QDockWidget*> rows, columns;
    QList<int> heights, widths;
    for (int i = 0; i < kPaneCount; ++i) {
        QDockWidget* dock = m_panes[static_cast<size_t>(i)];
        if (dock->isHidden() || dock->isFloating())
            continue;
        const Qt::DockWidgetArea area = dockWidgetArea(dock);
        if ((area == Qt::BottomDockWidgetArea || area == Qt::TopDockWidgetArea) && dock->height() < kSqueezed) {
            rows << dock;
            heights << std::min(client.height() / 4, 300);
        } else if ((area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) && dock->width() < kSqueezed) {
            columns << dock;
            widths << std::min(client.width() / 3, kPanes[i].id == 33289 ? 250 : 410);
        } else if ((area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) && dock->widget() &&
                   dock->width() < std::min(client.width() / 3, dock->widget()->sizeHint().width())) {
            // The stage takes what it asks for; a pane narrower than its own wish gets it back.
            columns << dock;
            widths << std::min(client.width() / 3, dock->widget()->sizeHint().width());
        }
    }
    if (!rows.isEmpty())
        resizeDocks(rows, heights, Qt::Vertical);
    if (!columns.isEmpty())
        resizeDocks(columns, widths, Qt::Horizontal);
}

void KVAppThemeFrame::hideEvent(QHideEvent* event)
{
    OnMDIActivate(false);
    kvp::FrameWindow::hideEvent(event);
}

bool KVAppThemeFrame::IsShownWorkspace() const
{
    const KVOstrandApp* app = KVOstrandApp::Get();
    const KVAppMainFrame* main = app ? app->GetMainFrame() : nullptr;
    // A frame outside the main frame's workspaces is always the one shown.
    return !main || main->GetWorkspace() == static_cast<int>(KVAppIds::kWorkspaceAuthoring - KVAppIds::kWorkspaceFirst);
}

std::vector<kvp::CommandTarget*> KVAppThemeFrame::RouteTargets()
{
    return {GetActiveView(), m_document};
}

void KVAppThemeFrame::RegisterCommands()
{
    struct ModeCommand {
        uint32_t id;
        int mode;
    };
    constexpr ModeCommand kModes[] = {{kModeAssets, 0},      {kModeSample, 1},       {kModePresentation, 11},
                                      {kModePublish, 12},    {kModeMediaAssets, 13}, {kModePropertyInfo, 14},
                                      {kModeSelectTheme, 10}};
    for (const ModeCommand& command : kModes) {
        const int mode = command.mode;
        OnCommand(command.id, [this, mode](uint32_t) {
            // Chosen on the caption strip over the start page or a web page, the tour comes up
            // on the page chosen.
            if (!IsShownWorkspace())
                if (KVAppMainFrame* main = KVOstrandApp::Get()->GetMainFrame())
                    main->RouteCommand(KVAppIds::kWorkspaceAuthoring);
            SwitchMode(mode);
        });
        OnUpdate(command.id, [this, mode](kvp::CommandUI& state) {
            const int current = GetMode();
            // Another workspace over the tour is the one marked.
            state.SetCheck(current == mode && IsShownWorkspace());
            // A tour with a theme may go back to the theme page (another theme is applied only
            // when the person agrees) and from there back to its pages; one without stays there.
            const bool bound = m_document && (current != 10 || m_leftThemePage);
            if (mode == 10)
                state.Enable(current == 10 || bound);
            else if (mode == 12)
                // Publishing waits until the stage is back from layout editing.
                state.Enable(bound && !(m_document->GetStageView() && !m_document->GetStageView()->IsPointEditing()));
            else if (mode == 11 || mode == 14)
                state.Enable(bound);
        });
    }
    for (int i = 0; i < kPaneCount; ++i) {
        const auto pane = static_cast<Pane>(i);
        OnCommand(PaneId(pane), [this, pane](uint32_t) { TogglePane(pane); });
        OnUpdate(PaneId(pane), [this, pane](kvp::CommandUI& state) { state.SetCheck(!GetPane(pane)->isHidden()); });
    }
    OnCommand(kCloseTour, [](uint32_t) {
        KVOstrandApp* app = KVOstrandApp::Get();
        if (KVAppMainFrame* main = app ? app->GetMainFrame() : nullptr)
            QMetaObject::invokeMethod(main, [main] { main->RouteCommand(KVAppIds::kCloseFile); }, Qt::QueuedConnection);
    });
    OnCommand(kSaveAndCloseTour, [](uint32_t) {
        KVOstrandApp* app = KVOstrandApp::Get();
        if (KVAppMainFrame* main = app ? app->GetMainFrame() : nullptr)
            main->RouteCommand(KVAppIds::kSaveAndCloseFile);
    });
}
