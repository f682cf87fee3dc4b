// Start-up and shut-down of the application object.
#include <QApplication>
#include <QTabBar>
#include <iostream>

#include "app/KVAppCommandIds.h"
#include "app/KVAppLoadFontThread.h"
#include "app/KVAppLooks.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppRecentFileView.h"
#include "app/KVAppRecentFileWindow.h"
#include "app/KVAppSplash.h"
#include "app/KVOstrandApp.h"
#include "app/KVAppWarnings.h"
#include "app/web/KVAppWebHelpFrame.h"
#include "app/web/KVAppWebResourcesFrame.h"
#include "core/object/KVUniqueID.h"
#include "core/util/KVModule.h"
#include "document/settings/KVSettingNames.h"
#include "document/ui/KVAppThemeDoc.h"
#include "media/import/KVMediaCodecs.h"
#include "panes/KVAppFileSelectionFrame.h"
#include "platform/machine/MachineId.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Cursors.h"
#include "player/core/KVRenderer.h"
#include "panes/KVAppPreviewRenderer.h"
#include "resources/OstrandWalkResources.h"
#include "script/date/KVRenderDateTime.h"
#include "script/textfield/KVRenderGlobalFonts.h"

namespace {
// The workspaces' own tabs come first, in this order, before any tour's.
enum WorkspaceTab { kResourcesTab, kHelpTab, kPresentationsTab };
} // namespace

bool KVOstrandApp::InitInstance(const std::vector<std::string>& arguments)
{
    kvp::WaitCursor wait;
    SetInstanceHandle(&OstrandWalkResources());
    m_formatIds = RegisterClipboardFormats(m_formats);

    m_data.OpenProfile();
    const std::string machine = kvp::GetHardwareProfileId(m_data.GetSettings()->GetProfile());
    KVUniqueID::InitializeNode(KVString::FromUtf8(machine).GetString());

    m_commandLine = CommandLine::Parse(arguments);
    m_data.ComputeFolders(ProgramFolder());
    ImportPasswordKey();
    InitializePlayerResources();

    KVAppSplash::SetShowSplash(m_commandLine.showSplash);
    if (!m_commandLine.registerOnly)
        KVAppSplash::ShowSplash(GetVersion());
    ScanThemeFolder(GetFolders().themes);
    if (const KVAppSettings* settings = m_data.GetSettings()) {
        m_recentFiles.ReadList(*settings);
        m_recentFilesRead = true;
    }

    m_warningFlags = GetSettingsInt(KVSettingNames::kWarningFlags, m_warningFlags);
    m_warningAnswerFlags = GetSettingsInt(KVSettingNames::kWarningAnswerFlags, m_warningAnswerFlags);
    m_warningFlagsRead = true;
    ProbeMediaCodecs(483, KVString(u"C"));
    m_look = GetSettingsInt(KVSettingNames::kApplicationLook, m_look);
    SetDocTemplate(KVAppThemeDoc::MakeDocTemplate());

    if (m_commandLine.registerOnly)
        return false;  // the desktop entry and the document type belong to the installation

    PreLoadState();
    m_mainFrame = std::make_unique<KVAppMainFrame>(*this);
    if (!m_mainFrame->Create()) {
        m_mainFrame.reset();
        return false;
    }
    m_mainWindow = m_mainFrame.get();

    if (!m_commandLine.fileToOpen.empty() && !OpenDocumentFile(m_commandLine.fileToOpen)) {
        std::cerr << "OstrandWalk: cannot open " << m_commandLine.fileToOpen << "\n";
        KVAppSplash::CloseSplash(nullptr);
        return false;
    }
    StartFontListThread();

    KVString title;
    title.LoadString(128);
    m_mainFrame->SetTitle(title.ToUtf8());
    // Before the frame shows, so that no web page is shown before its workspace is chosen.
    CreateWebFrames();
    m_mainFrame->show();
    KVAppPreviewRenderer::Shared().StartSupportMovie();
    // The window stays responsive while the fonts load; the status bar shows that they do.
    if (m_fontThread && m_fontThread->GetBuildCount() == 0)
        m_mainFrame->ShowFontProgress(true);
    CreateStartPage();

    m_startupComplete = true;
    if (!m_commandLine.fileToOpen.empty() && m_fileSelectionFrame)
        m_mainFrame->OnSwitchWorkspace(KVAppIds::kWorkspaceAuthoring);
    else
        m_mainFrame->OnSwitchWorkspace(KVAppIds::kWorkspacePresentations);
    KVAppSplash::CloseSplash(m_mainFrame.get());
    return true;
}

void KVOstrandApp::CreateWebFrames()
{
    // The Resources and Help workspaces' frames, tabs of the main frame.
    KVAppWebSettings web{GetWebLinks(), GetFolders().documents, GetFolders().help,
                         [this](uint32_t id) { m_mainFrame->OnSwitchWorkspace(id); },
                         [this] {
                             return ShowWarningMessage(KVWarningFlags::kTermsOfUse, GetWarningFlags(), {}, 0, 0, 0);
                         }};
    auto* resources = new KVAppWebResourcesFrame(web, m_mainFrame.get());
    resources->setWindowTitle(QStringLiteral("Resources"));
    m_mainFrame->AddView(resources, "Resources");
    m_webResourcesFrame = resources;
    auto* help = new KVAppWebHelpFrame(std::move(web), m_mainFrame.get());
    help->setWindowTitle(QStringLiteral("Help"));
    m_mainFrame->AddView(help, "Help");
    m_webHelpFrame = help;
    // A tour opened from the command line has its tab already.
    QTabBar& tabs = *m_mainFrame->GetTabs().tabBar();
    tabs.moveTab(m_mainFrame->GetTabs().indexOf(resources), kResourcesTab);
    tabs.moveTab(m_mainFrame->GetTabs().indexOf(help), kHelpTab);
    // Neither is active until its workspace is chosen; the resources frame stays blank until then.
    m_mainFrame->SetActiveView(resources);
}

void KVOstrandApp::CreateStartPage()
{
    // The "Presentations" workspace: a tab of the main frame showing the recent tours.
    auto* start = new KVAppFileSelectionFrame(
        &m_recentFiles, [](QWidget* parent) -> KVAppStartPageView* { return new KVAppRecentFileView(parent); },
        m_mainFrame.get());
    start->setWindowTitle(QStringLiteral("Presentations"));
    m_mainFrame->GetTabs().insertTab(kPresentationsTab, start, QStringLiteral("Presentations"));
    m_fileSelectionFrame = start;
}

void KVOstrandApp::AddToRecentFileList(const std::string& path)
{
    if (path.empty())
        return;
    m_recentFiles.Add(path);
    if (KVAppSettings* settings = m_data.GetSettings())
        m_recentFiles.WriteList(*settings);
    if (auto* start = dynamic_cast<KVAppFileSelectionFrame*>(m_fileSelectionFrame))
        start->UpdateRecentFiles();
}

void KVOstrandApp::InitializePlayerResources()
{
    KVRenderGlobalFonts::LoadBuiltIn();
    const uint16_t placeholders[] = {KVAppIds::kMoviePlaceholderContent, KVAppIds::kMoviePlaceholderSound};
    for (int which = 0; which < 2; ++which) {
        const auto bytes = LoadResourceData(GetInstanceHandle(), KVAppIds::kMovieType, placeholders[which]);
        if (!bytes.empty())
            KVRenderer::LoadPlaceholderShape(bytes.data(), bytes.size(), which);
    }
    // The toolkit reports no Insert toggle: every window starts in insert mode.
    m_insertKeyState = 0;
    InstallSystemTimeZoneRules();
}

int KVOstrandApp::ExitInstance()
{
    KVAppSplash::CloseSplash(nullptr);
    // The windows that host players go first, then the resources the players share.
    if (m_fontThread) {
        m_fontThread->Quit();
        m_fontThread.reset();
    }
    if (m_docTemplate)
        m_docTemplate->CloseAllDocuments();
    // The start page's preview player goes while the sound and fonts it uses are still there.
    KVAppRecentFileWindow::FreePreviewObjects();
    // The start page may have dropped files it could not read.
    if (KVAppSettings* settings = m_data.GetSettings(); settings && m_recentFilesRead)
        m_recentFiles.WriteList(*settings);
    if (m_mainFrame) {
        m_mainWindow = nullptr;
        m_mainFrame.reset();
    }
    KVRenderGlobalFonts::Release();
    KVRenderer::ReleasePlaceholderShapes();
    m_data.ReleasePasswordKey();
    if (m_warningFlagsRead)
        SaveWarningFlags();
    FreeCodecPresets();
    m_data.SaveFolders();
    return 0;
}

void KVOstrandApp::ImportPasswordKey()
{
    // Without a usable key the program runs on; storing a password then reports the reason.
    if (!m_data.ImportPasswordKey())
        std::cerr << "OstrandWalk: stored passwords are unavailable: " << m_data.GetPasswordKey().GetError() << "\n";
}

void KVOstrandApp::ScanThemeFolder(const std::filesystem::path& themesFolder)
{
    m_data.ScanThemeFolder(themesFolder);
    for (const KVThemeCatalog::Problem& problem : m_data.GetThemeCatalog().GetScanProblems())
        std::cerr << "OstrandWalk: theme file " << problem.file.string() << " skipped: " << problem.reason << "\n";
}
