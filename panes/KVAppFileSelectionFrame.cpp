// The start-page frame.
#include "panes/KVAppFileSelectionFrame.h"

#include <QTabBar>
#include <QTabWidget>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "document/settings/KVAppData.h"
#include "panes/KVAppRecentFileList.h"
#include "panes/KVAppStartPageView.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Cursors.h"

namespace {

constexpr uint32_t kRecentThemes = 33400;
constexpr uint32_t kRecentPresentations = 33410;

} // namespace

KVAppFileSelectionFrame::KVAppFileSelectionFrame(KVAppRecentFileList* recentFiles, const ViewFactory& makeView,
                                                 QWidget* parent)
    : kvp::FrameWindow(parent), m_recentFiles(recentFiles)
{
    setObjectName(QStringLiteral("KVAppFileSelectionFrame"));
    setWindowFlags(windowFlags() & ~Qt::WindowTitleHint);
    setDockNestingEnabled(true);
    LoadWorkspaceLayout();

    // One view fills the frame: the tab strip of the frame's views stays hidden.
    GetTabs().tabBar()->hide();
    GetTabs().setDocumentMode(true);
    m_view = makeView ? makeView(this) : nullptr;
    if (!m_view)
        m_view = new KVAppStartPageView(this);
    AddView(m_view, std::string());
    SetActiveView(m_view);
    m_view->SetRecentFileList(m_recentFiles);
    m_view->OnInitialUpdate();
    RegisterCommands();
}

KVAppFileSelectionFrame::~KVAppFileSelectionFrame()
{
    SaveWorkspaceLayout();
}

std::string KVAppFileSelectionFrame::LayoutSection()
{
    KVString format;
    format.LoadString(kLayoutSectionString);
    const KVAppData* data = KVAppData::Get();
    std::string section = format.ToUtf8();
    if (const size_t at = section.find("%s"); at != std::string::npos)
        section.replace(at, 2, data ? data->GetFullProfilePath() : std::string());
    return section;
}

void KVAppFileSelectionFrame::SaveWorkspaceLayout()
{
    KVAppData* data = KVAppData::Get();
    if (data && data->GetSettings())
        SaveLayout(data->GetSettings()->GetProfile(), LayoutSection());
}

void KVAppFileSelectionFrame::LoadWorkspaceLayout()
{
    KVAppData* data = KVAppData::Get();
    if (data && data->GetSettings())
        LoadLayout(data->GetSettings()->GetProfile(), LayoutSection());
}

void KVAppFileSelectionFrame::RegisterCommands()
{
    OnCommand(KVAppIds::kFileNew, [this](uint32_t) { OnFileNew(); });
    OnCommand(KVAppIds::kFileOpen, [](uint32_t id) {
        if (KVOstrandApp* app = KVOstrandApp::Get())
            app->RouteCommand(id);
    });
    for (uint32_t id : {KVAppIds::kFileOpen, kRecentThemes, kRecentPresentations})
        OnUpdate(id, [](kvp::CommandUI& state) { state.Enable(true); });
    for (uint32_t id : {KVAppIds::kScenePane, KVAppIds::kActPane})
        OnUpdate(id, [](kvp::CommandUI& state) {
            state.SetText(std::string());
            state.Enable(true);
        });
}

void KVAppFileSelectionFrame::UpdateRecentFiles()
{
    if (m_view)
        m_view->LayoutButtons();
}

void KVAppFileSelectionFrame::StopPreviews()
{
    if (m_view)
        m_view->StopPreviews();
}

void KVAppFileSelectionFrame::SwitchWorkspace(uint32_t command)
{
    KVOstrandApp* app = KVOstrandApp::Get();
    if (app && app->GetMainFrame())
        app->GetMainFrame()->OnSwitchWorkspace(command);
}

void KVAppFileSelectionFrame::OnMDIActivate(bool activated)
{
    if (activated) {
        if (m_view)
            m_view->show();
        SwitchWorkspace(KVAppIds::kWorkspacePresentations);
    } else if (m_view) {
        m_view->StopPreviews();
        m_view->hide();
    }
}

void KVAppFileSelectionFrame::showEvent(QShowEvent* event)
{
    kvp::FrameWindow::showEvent(event);
    OnMDIActivate(true);
}

void KVAppFileSelectionFrame::hideEvent(QHideEvent* event)
{
    OnMDIActivate(false);
    kvp::FrameWindow::hideEvent(event);
}

void KVAppFileSelectionFrame::resizeEvent(QResizeEvent* event)
{
    kvp::FrameWindow::resizeEvent(event);
}

int64_t KVAppFileSelectionFrame::OpenPickedFile(const std::string& path)
{
    m_pendingPath = path;
    if (m_pendingPath.empty())
        return 0;
    StopPreviews();
    KVOstrandApp* app = KVOstrandApp::Get();
    if (!app) {
        m_pendingPath.clear();
        return 1;
    }
    if (app->FindOpenDocument(m_pendingPath)) {
        app->OpenDocumentFile(m_pendingPath);  // brings its frame up; nothing is closed
        m_pendingPath.clear();
        return 1;
    }
    kvp::Document* opened = nullptr;
    {
        // The program edits one tour at a time: the new one takes the open one's place once it
        // stands.
        bool cancelled = false;
        kvp::WaitCursor wait;
        opened = app->ReplaceDocumentsWith(m_pendingPath, &cancelled);
        if (cancelled) {
            m_pendingPath.clear();
            return 0;
        }
    }
    if (!opened && m_recentFiles) {
        const int index = m_recentFiles->Find(m_pendingPath);
        if (index >= 0) {
            m_recentFiles->Remove(static_cast<size_t>(index));
            UpdateRecentFiles();
        }
    }
    m_pendingPath.clear();
    return 1;
}

void KVAppFileSelectionFrame::OnFileNew()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    if (!app)
        return;
    kvp::WaitCursor wait;
    StopPreviews();
    m_pendingPath.clear();
    if (!app->ReplaceDocumentsWith(std::string()))
        return;
    if (app->GetDocumentFrame())
        SwitchWorkspace(KVAppIds::kWorkspaceAuthoring);
}

int64_t KVAppFileSelectionFrame::OnPrivateMessage(const kvp::PrivateMessage& message)
{
    switch (message.message) {
    case kMsgOpenFile:
        if (const auto* path = std::any_cast<std::string>(&message.lParam))
            return OpenPickedFile(*path);
        if (const auto* text = std::any_cast<KVString>(&message.lParam))
            return OpenPickedFile(text->ToUtf8());
        return 1;  // no path
    case kMsgDocumentClosed:
        UpdateRecentFiles();
        return 1;
    default:
        return kvp::FrameWindow::OnPrivateMessage(message);
    }
}
