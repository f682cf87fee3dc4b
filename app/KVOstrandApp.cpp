// The application object: construction, settings, warning flags, documents and commands.
#include "app/KVOstrandApp.h"

#include <QFileDialog>

#include "app/KVAboutDlg.h"
#include "app/KVAppCommandIds.h"
#include "app/KVAppLoadFontThread.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppPresentationSource.h"
#include "core/fonts/KVFontFamilyList.h"
#include "document/model/KVPresentationDocument.h"
#include "document/settings/KVDocumentThemeFlags.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/settings/KVSettingNames.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"

namespace {

std::string MessageCaption()
{
    KVString caption;
    caption.LoadString(128);
    return caption.ToUtf8();
}

// The framework's application pointer: the object that runs the program.
KVOstrandApp* g_application = nullptr;
} // namespace

KVOstrandApp::KVOstrandApp()
    : m_look(KVAppIds::kLookDefault),
      m_previous(g_application)
{
    g_application = this;
    RegisterCommands();
}

KVOstrandApp::~KVOstrandApp()
{
    m_fontThread.reset();
    m_mainFrame.reset();
    m_docTemplate.reset();
    g_application = m_previous;
}

KVOstrandApp* KVOstrandApp::Get()
{
    return g_application;
}

KVOstrandApp::CommandLine KVOstrandApp::CommandLine::Parse(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument == "--no-splash")
            line.showSplash = false;
        else if (argument == "--register")
            line.registerOnly = true;
        else if (!argument.empty() && argument[0] != '-' && line.fileToOpen.empty())
            line.fileToOpen = argument;
    }
    if (line.registerOnly)
        line.showSplash = false;
    return line;
}

void KVOstrandApp::RegisterCommands()
{
    OnCommand(KVAppIds::kAppAbout, [this](uint32_t) { OnAppAbout(); });
    // A new or opened tour replaces the open one, which is offered for saving first.
    OnCommand(KVAppIds::kFileNew, [this](uint32_t) { ReplaceDocumentsWith(std::string()); });
    OnCommand(KVAppIds::kFileOpen, [this](uint32_t) {
        // The toolkit's own dialog, run like every modal window of the program.
        QFileDialog dialog(m_mainWindow, QStringLiteral("Open"), QString::fromStdString(GetFolders().filesFolder.string()),
                           QStringLiteral("Ostrand Walk Tours (*.kvos)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (kvp::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        if (const QString path = dialog.selectedFiles().front(); !path.isEmpty())
            ReplaceDocumentsWith(path.toStdString());
    });
    OnUpdateRange(KVAppIds::kWorkspaceFirst, KVAppIds::kWorkspaceLast,
                  [this](kvp::CommandUI& state) { OnUpdateSwitchWorkspace(state); });
}

void KVOstrandApp::SaveWarningFlags()
{
    WriteSettingsInt(KVSettingNames::kWarningFlags, m_warningFlags);
    WriteSettingsInt(KVSettingNames::kWarningAnswerFlags, m_warningAnswerFlags);
}

void KVOstrandApp::StartFontListThread()
{
    if (m_fontThread) {
        m_fontThread->PostBuild();
        return;
    }
    QWidget* frame = m_mainFrame.get();
    m_fontThread = std::make_unique<KVAppLoadFontThread>(GetFontFamilyRegistry(), [frame] {
        // Runs on the worker: the frame hears of it through its queue.
        if (frame)
            KVAppMainFrame::PostFontListBuilt(frame);
    });
}

void KVOstrandApp::SetDocTemplate(std::unique_ptr<kvp::DocTemplate> docTemplate)
{
    m_docTemplate = std::move(docTemplate);
}

kvp::Document* KVOstrandApp::FindOpenDocument(const std::string& path) const
{
    return m_docTemplate ? m_docTemplate->MatchDocument(path) : nullptr;
}

kvp::Document* KVOstrandApp::OpenThemeFile(const std::string& path)
{
    uint32_t version = 0;
    std::string reason;
    const std::optional<KVThemeInfoRecord> record = KVThemeCatalog::ReadThemeFile(path, version, reason);
    if (!record) {
        kvp::ShowMessageBox(m_mainWindow,
                            "The theme file \"" + path + "\" cannot be read" + (reason.empty() ? "" : ": " + reason) + ".",
                            "Ostrand Walk", kvp::MessageButtons::Ok, kvp::MessageIcon::Warning);
        return nullptr;
    }
    if (!CloseAllDocuments())
        return nullptr;
    kvp::Document* document = OpenDocumentFile(std::string());
    if (auto* tour = dynamic_cast<KVAppThemeDoc*>(document))
        tour->ApplyTheme(KVString::FromUtf8(path), record->themeId);
    return document;
}

kvp::Document* KVOstrandApp::OpenDocumentFile(const std::string& path)
{
    if (KVAppMainFrame::IsThemeFilePath(path))
        return OpenThemeFile(path);
    if (FindOpenDocument(path) && m_documentFrame) {
        if (m_mainFrame)
            m_mainFrame->OnSwitchWorkspace(KVAppIds::kWorkspaceAuthoring);
        return nullptr;
    }
    ReadDocumentThemeFlags(path, m_documentFlags);
    kvp::Document* document = m_docTemplate ? m_docTemplate->OpenDocumentFile(path) : nullptr;
    if (document)
        AddToRecentFileList(path);
    if (m_documentFrame && m_mainFrame)
        m_mainFrame->OnSwitchWorkspace(KVAppIds::kWorkspaceAuthoring);
    MakeSavedVariationCurrent(document);
    return document;
}

void KVOstrandApp::MakeSavedVariationCurrent(kvp::Document* document)
{
    if (auto* tour = dynamic_cast<KVAppThemeDoc*>(document))
        if (const int index = tour->GetPresentationLayoutIndex(); index >= 0)
            tour->SetCurrentVariation(index);
}

bool KVOstrandApp::CloseAllDocuments()
{
    if (!m_docTemplate)
        return true;
    if (!m_docTemplate->SaveAllModified())
        return false;
    m_docTemplate->CloseAllDocuments();
    return true;
}

void KVOstrandApp::PreLoadState()
{
    KVString name;
    if (!name.LoadString(306) || name.IsEmpty())
        name = u"Edit";
    m_contextMenus[name.ToUtf8()] = kEditContextMenu;
}

uint16_t KVOstrandApp::GetContextMenu(const std::string& name) const
{
    const auto found = m_contextMenus.find(name);
    return found == m_contextMenus.end() ? 0 : found->second;
}

kvp::Document* KVOstrandApp::ReplaceDocumentsWith(const std::string& path, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!m_docTemplate)
        return nullptr;
    if (!path.empty() && FindOpenDocument(path))
        return OpenDocumentFile(path);
    // A file that cannot be a tour is told at once: nothing is asked or closed for it.
    if (!path.empty())
        if (const std::optional<std::string> problem = m_docTemplate->CheckFile(path)) {
            KVAppMessageBox box(KVAppMessageBox::kOk, m_mainWindow, *problem, MessageCaption(),
                                KVAppMessageBox::kIconExclamation, false);
            box.DoModal();
            return nullptr;
        }
    if (!m_docTemplate->SaveAllModified()) {
        if (cancelled)
            *cancelled = true;
        return nullptr;
    }
    std::vector<kvp::Document*> previous;
    for (const auto& document : m_docTemplate->GetDocuments())
        previous.push_back(document.get());
    kvp::Document* active = m_mainFrame ? m_mainFrame->GetActiveDocument() : nullptr;
    // The open tour lets go of the undo manager, the listeners and the panes while the new one
    // loads, so that the loading reaches none of its windows.
    auto* source = dynamic_cast<KVAppPresentationSource*>(active);
    if (source)
        source->OnDocumentDeactivated();
    const uint32_t flags = m_documentFlags;
    ReadDocumentThemeFlags(path, m_documentFlags);
    m_deferredOpenMessages.emplace();
    kvp::Document* document = m_docTemplate->OpenDocumentFile(path);
    std::vector<DeferredMessage> messages = std::move(*m_deferredOpenMessages);
    m_deferredOpenMessages.reset();
    // The messages come once the frame shows the tour it now holds.
    auto showMessages = [&] {
        for (const DeferredMessage& message : messages) {
            KVAppMessageBox box(KVAppMessageBox::kOk, m_mainWindow, message.text, MessageCaption(), message.iconWord,
                                false);
            box.DoModal();
        }
    };
    if (!document) {
        m_documentFlags = flags;
        if (m_mainFrame)
            m_mainFrame->SetOpenDocument(active);
        if (source)
            source->OnDocumentActivated();
        showMessages();
        return nullptr;
    }
    for (kvp::Document* old : previous)
        m_docTemplate->CloseDocument(*old);
    if (!path.empty())
        AddToRecentFileList(path);
    // Closing the old tour let go of the undo manager and the panes: the new one binds them now.
    if (m_mainFrame && m_mainFrame->GetActiveDocument() != document)
        m_mainFrame->SetOpenDocument(document);
    if (m_documentFrame && m_mainFrame)
        m_mainFrame->OnSwitchWorkspace(KVAppIds::kWorkspaceAuthoring);
    MakeSavedVariationCurrent(document);
    showMessages();
    return document;
}

bool KVOstrandApp::DeferOpenMessage(const std::string& text, uint32_t iconWord)
{
    if (!m_deferredOpenMessages)
        return false;
    m_deferredOpenMessages->push_back({text, iconWord});
    return true;
}

void KVOstrandApp::OnUpdateSwitchWorkspace(kvp::CommandUI& state)
{
    const int workspace = m_mainFrame ? m_mainFrame->GetWorkspace() : -1;
    state.SetRadio(static_cast<int64_t>(state.id) == KVAppIds::kWorkspaceFirst + static_cast<int64_t>(workspace));
    if (state.id == KVAppIds::kWorkspacePresentations)
        state.Enable(true);
    else if (state.id == KVAppIds::kWorkspaceAuthoring)
        state.Enable(m_documentFrame != nullptr);
}

void KVOstrandApp::OnAppAbout()
{
    KVAboutDlg about(m_mainWindow, GetVersion());
    about.DoModal();
}
