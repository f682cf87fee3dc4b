// The main frame's menus and commands: files, workspaces, help and web pages, application looks.
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <optional>

#include "app/CKVAppMenuBar.h"
#include "app/KVAppAccelerators.h"
#include "app/KVAppCommandIds.h"
#include "app/KVAppKeyboardDialog.h"
#include "app/KVAppLooks.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppPresentationSource.h"
#include "app/KVOstrandApp.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ShellOpen.h"

void KVAppMainFrame::ShowMenuKeys(QMenu& menu) const
{
    for (QAction* action : menu.actions()) {
        if (!action->data().isValid() || action->menu())
            continue;
        if (!action->property("kvLabel").isValid())
            action->setProperty("kvLabel", action->text());
        QString text = action->property("kvLabel").toString();
        if (m_accelerators) {
            const auto keys = m_accelerators->KeysOf(KVAppAccelerators::kMainTable, action->data().toUInt());
            if (!keys.empty())
                text += u'\t' + QKeySequence(QKeyCombination(keys.front().modifiers, static_cast<Qt::Key>(keys.front().key)))
                                     .toString(QKeySequence::NativeText);
        }
        action->setText(text);
    }
}

void KVAppMainFrame::RegisterFrameCommands()
{
    using namespace KVAppIds;
    OnCommandRange(kWorkspaceFirst, kWorkspaceLast, [this](uint32_t id) { OnSwitchWorkspace(id); });
    OnCommandRange(kLookFirst, kLookLast, [this](uint32_t id) { OnApplicationLook(id); });
    OnUpdateRange(kLookFirst, kLookLast,
                  [this](kvp::CommandUI& state) { state.SetRadio(state.id == m_app.GetApplicationLook()); });
    OnCommand(kHelp, [this](uint32_t) { OnHelp(); });
    OnCommand(kVideoTutorials, [this](uint32_t) {
        kvp::WaitCursor wait;
        kvp::OpenWebAddress(m_app.GetWebLinks().GetTutorialsUrl()) ||
            kvp::OpenLocalPage(m_app.GetWebLinks().GetTutorialsUrl());
    });
    OnCommand(kHomePage, [this](uint32_t) {
        kvp::WaitCursor wait;
        kvp::OpenWebAddress(m_app.GetWebLinks().GetHomePageUrl());
    });
    OnCommand(kAppExit, [this](uint32_t) { close(); });
    auto documentOpen = [this] { return m_app.GetDocumentFrame() && m_openDocument; };
    OnCommand(kCloseFile, [this](uint32_t) { CloseOpenDocument(); });
    OnCommand(kSaveAndCloseFile, [this, documentOpen](uint32_t) {
        if (!documentOpen() || !m_app.GetDocTemplate())
            return;
        // A save that was cancelled or failed keeps the tour open: closing it would lose the work.
        if (m_openDocument->DoFileSave())
            m_app.GetDocTemplate()->CloseDocument(*m_openDocument);
    });
    OnCommand(kCustomizeKeyboard, [this](uint32_t) { OnCustomizeKeyboard(); });
    OnUpdate(kCloseFile, [documentOpen](kvp::CommandUI& state) { state.Enable(documentOpen()); });
    OnUpdate(kSaveAndCloseFile, [documentOpen](kvp::CommandUI& state) { state.Enable(documentOpen()); });
}

void KVAppMainFrame::BuildMenus()
{
    using namespace KVAppIds;
    m_menuBar = new CKVAppMenuBar(this, &m_app.GetLooks());
    setMenuBar(m_menuBar);
    kvp::CommandActions& commands = GetCommands();

    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    commands.AddToMenu(*file, kFileNew, "&New Tour", "Create a new Ostrand Tour.\nNew Tour");
    commands.AddToMenu(*file, kFileOpen, "&Open Tour...", "Open the selected Ostrand Tour.\nOpen Tour");
    commands.AddToMenu(*file, kCloseFile, "&Close File", "Close the current file\nClose File");
    commands.AddToMenu(*file, kSaveAndCloseFile, "Save &And Close File",
                       "Save and close the current file\nSave And Close File");
    file->addSeparator();
    commands.AddToMenu(*file, kAppExit, "E&xit", "Quit the application\nExit");
    // Its items show the keys that run them, the user's own keys included.
    QObject::connect(file, &QMenu::aboutToShow, this, [this, file] { ShowMenuKeys(*file); });

    QMenu* view = m_menuBar->addMenu(QStringLiteral("&View"));
    const char* workspaces[] = {"&Presentations", "&Authoring", "P&ublish", "&Resources", "&Help"};
    for (uint32_t i = 0; i < 5; ++i)
        commands.AddToMenu(*view, kWorkspaceFirst + i, workspaces[i]);
    view->addSeparator();
    commands.AddToMenu(*view, kCustomizeKeyboard, "Customize &Keyboard...",
                       "Open the keyboard customization dialog to modify keyboard shortcuts\nCustomize Keyboard");
    QMenu* looks = view->addMenu(QStringLiteral("Application &Look"));
    const std::pair<uint32_t, const char*> lookItems[] = {
        {9109, "Blue"}, {9110, "Blue with Picture"}, {9111, "Black"}, {9112, "Black with Picture"},
        {9113, "Aqua"}, {9114, "Silver"}, {9100, "Standard"}};
    for (const auto& [id, label] : lookItems)
        commands.AddToMenu(*looks, id, label);

    QMenu* help = m_menuBar->addMenu(QStringLiteral("&Help"));
    commands.AddToMenu(*help, kHelp, "&Help", "Display help for current task or command\nHelp");
    commands.AddToMenu(*help, kVideoTutorials, "&Video Tutorials",
                       "Launch the Ostrand tutorial video web site.\nVideo Tutorials");
    commands.AddToMenu(*help, kHomePage, "Korvent &Home Page", "Go to the Korvent web site home page.\nKorvent Home Page");
    help->addSeparator();
    commands.AddToMenu(*help, kAppAbout, "&About Ostrand Walk",
                       "Display program information, version number and copyright\nAbout");
}

uint32_t KVAppMainFrame::GetAcceleratorTable() const
{
    // The start page and the web pages are frames of their own, with the main table.
    const bool tourWorkspace = m_workspace == 1 || m_workspace == 2;
    if (tourWorkspace && m_app.GetDocumentFrame() && m_openDocument)
        if (const auto* source = dynamic_cast<const KVAppPresentationSource*>(m_openDocument))
            return source->GetDefaultAcceleratorId();
    return KVAppAccelerators::kMainTable;
}

std::string KVAppMainFrame::HelpAddress(const std::string& helpFolder, int presentationMode)
{
    std::string topic = "default.htm";
    if (presentationMode == 10 || presentationMode == -2)
        topic = "default.htm?starting_a_new_presentation.htm";
    else if (presentationMode == 11)
        topic = "default.htm?Basic_Functions.htm";
    else if (presentationMode == 12)
        topic = "default.htm?publishing.htm";
    std::string address = "file:///" + helpFolder + "/" + topic;
    std::string result;
    for (char c : address) {
        if (c == '\\')
            result += '/';
        else if (c == ' ')
            result += "%20";
        else
            result += c;
    }
    // The folder's own leading slash joins the scheme's.
    const std::string doubled = "file:////";
    if (result.rfind(doubled, 0) == 0)
        result.erase(7, 1);
    return result;
}

void KVAppMainFrame::OnHelp()
{
    kvp::WaitCursor wait;
    // -1: no document frame or no document; -2: a document without presentation.
    int mode = -1;
    if (m_app.GetDocumentFrame() && m_openDocument) {
        auto* source = dynamic_cast<KVAppPresentationSource*>(m_openDocument);
        const std::optional<int> presentationMode = source ? source->GetPresentationMode() : std::nullopt;
        mode = presentationMode ? *presentationMode : -2;
    }
    kvp::OpenLocalPage(HelpAddress(m_app.GetFolders().help.string(), mode));
}

void KVAppMainFrame::OnApplicationLook(uint32_t lookId)
{
    kvp::WaitCursor wait;
    m_app.SetApplicationLook(lookId);
    m_app.GetLooks().Install(CreateLookManager(lookId, m_app.GetBackgroundPictureSwitch()));
    ApplyFaceColor();
    repaint();
    m_app.WriteSettingsInt("ApplicationLook", lookId);
}

void KVAppMainFrame::OnCustomizeKeyboard()
{
    if (!m_ribbon || !m_accelerators)
        return;
    KVAppKeyboardDialog dialog(*m_ribbon, *m_accelerators, GetAcceleratorTable(), this);
    kvp::RunModal(dialog);
    m_app.WriteSectionString(kKeyboardSection, kKeyboardEntry,
                             KVString::FromUtf8(KVAppAccelerators::FormatUserKeys(m_accelerators->GetUserKeys())));
}
