// The framework document of a tour and the windows' side of its presentation document.
#include "document/ui/KVAppThemeDoc.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTabWidget>
#include <QString>
#include <QStringList>

#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppDialogAddFont.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/fonts/KVFontFamilyList.h"
#include "document/publish/KVPublishCommands.h"
#include "document/publish/ui/KVAppPublishHost.h"
#include "document/ui/KVAppStagePrintSource.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeView.h"
#include "document/ui/KVAppVelquistWindow.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PrivateMessage.h"
#include "platform/ui/ShellOpen.h"
#include "panes/KVAppDocumentPanes.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

// Caption of the optional messages ("Warning") and their one-button template.
constexpr uint32_t kWarningCaption = 22003;

uint32_t IconWord(KVDocumentHost::Icon icon)
{
    switch (icon) {
    case KVDocumentHost::Icon::Information: return KVAppMessageBox::kIconAsterisk;
    case KVDocumentHost::Icon::Warning: return KVAppMessageBox::kIconExclamation;
    case KVDocumentHost::Icon::Exclamation: return KVAppMessageBox::kIconExclamation;
    case KVDocumentHost::Icon::Stop: return KVAppMessageBox::kIconHand;
    }
    return KVAppMessageBox::kIconNone;
}

QString ToQString(const KVString& text)
{
    return QString::fromUtf8(text.ToUtf8().c_str());
}

// Where the user's tours go: the files folder of the settings, else the user's documents.
QString ToursFolder()
{
    if (KVOstrandApp* app = KVOstrandApp::Get(); app && !app->GetFolders().filesFolder.empty())
        return QString::fromStdString(app->GetFolders().filesFolder.string());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() || !QDir(documents).exists() ? QDir::homePath() : documents;
}

} // namespace

KVAppThemeDoc::KVAppThemeDoc() : m_document(this)
{
    InstallPublishDictionaryBuilder(m_document);
    if (KVAppMainFrame* frame = MainFrame())
        frame->SetOpenDocument(this);
    RegisterCommands();
}

KVAppThemeDoc::~KVAppThemeDoc()
{
    if (KVAppMainFrame* frame = MainFrame(); frame && frame->GetActiveDocument() == this)
        frame->SetOpenDocument(nullptr);
    m_document.SetHost(nullptr);
}

std::unique_ptr<kvp::DocTemplate> KVAppThemeDoc::MakeDocTemplate()
{
    return MakeDocTemplate({});
}

std::unique_ptr<kvp::DocTemplate> KVAppThemeDoc::MakeDocTemplate(std::array<TabViewFactory, 5> tabViews)
{
    return std::make_unique<kvp::DocTemplate>(
        [] { return std::make_unique<KVAppThemeDoc>(); },
        [tabViews](kvp::Document& document) -> kvp::View* {
            auto* tour = dynamic_cast<KVAppThemeDoc*>(&document);
            return tour ? CreateFrame(*tour, tabViews) : nullptr;
        },
        [](const std::string& path) -> std::optional<std::string> {
            if (const std::optional<KVString> problem = KVPresentationDocument::CheckTourFile(KVString::FromUtf8(path)))
                return problem->ToUtf8();
            return std::nullopt;
        });
}

KVAppMainFrame* KVAppThemeDoc::MainFrame() const
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

void KVAppThemeDoc::RegisterCommands()
{
    OnCommand(kFileSave, [this](uint32_t) { DoFileSave(); });
    OnCommand(kFileSaveAs, [this](uint32_t) { DoSaveAs(true); });
    auto fileCommand = [this](kvp::CommandUI& state) { state.Enable(m_document.IsFileCommandEnabled()); };
    OnUpdate(kFileSave, fileCommand);
    OnUpdate(kFileSaveAs, fileCommand);
    OnUpdate(kFileClose, fileCommand);
    OnCommand(kEditUndo, [this](uint32_t) { m_document.OnEditUndo(); });
    OnCommand(kEditRedo, [this](uint32_t) { m_document.OnEditRedo(); });
    OnUpdate(kEditUndo, [this](kvp::CommandUI& state) { state.Enable(m_document.CanUndo()); });
    OnUpdate(kEditRedo, [this](kvp::CommandUI& state) { state.Enable(m_document.CanRedo()); });
    OnCommand(kImportThemeAsset, [this](uint32_t) { m_document.ImportAssets(0, false); });
    OnCommand(kImportMediaAsset, [this](uint32_t) { m_document.ImportAssets(1, false); });
    OnCommand(kAddThemeFont, [this](uint32_t) { OnAddThemeFont(); });
    OnCommand(33715, [this](uint32_t) { OnAutoSaveInterval(); });
    RegisterEditingCommands();
    RegisterAspectCommands();
    RegisterPrintCommands();
    RegisterVelquistCommands();
    RegisterExportCommands();
    RegisterUploadCommands();
    KVAppStagePrintSource::RegisterCommands(*this);
    for (uint32_t command : {kPublishViewer, kPublishProjector, kPublishFlash, kPublishVelquist})
        OnCommand(command, [this](uint32_t id) { OnPublish(id); });
}

void KVAppThemeDoc::OnAddThemeFont()
{
    KVOAssetTheme* theme = m_document.GetTheme();
    if (!theme)
        return;
    KVAppDialogAddFont dialog(GetFontFamilyRegistry(), &theme->GetFontFamilies(), MainFrame());
    if (kvp::RunModal(dialog) != QDialog::Accepted)
        return;
    const KVFont* face = dialog.GetChosenFace();
    const KVRef<KVRenderFontDef> font(dialog.GetChosenFont());
    if (!face || !font)
        return;
    // The theme builds its own definition of the face, under the name the sample's font has.
    m_document.AddThemeFont(font->GetFontName(), *face);
}

namespace {

// The self-running program carries what the preview window shows, when it shows something.
class TourPublishHost : public KVAppPublishHost {
public:
    TourPublishHost(KVPresentationDocument& document, QWidget* parent, KVAppVelquistWindow* window)
        : KVAppPublishHost(document, parent), m_window(window)
    {
    }
    bool WriteVelquistWindowPayload(KVArchive& ar) override { return m_window && m_window->WritePayload(ar); }

private:
    KVAppVelquistWindow* m_window;
};

} // namespace

void KVAppThemeDoc::OnPublish(uint32_t command)
{
    TourPublishHost host(m_document, MainFrame(), m_velquistWindow.data());
    KVPublisher publisher(MakePublishSource(m_document), host);
    KVPublishCommands commands(publisher, host, GetPromptTitle());
    switch (command) {
    case kPublishViewer: commands.OnPublishViewer(); break;
    case kPublishProjector: commands.OnPublishProjector(); break;
    case kPublishFlash: commands.OnPublishFlash(); break;
    case kPublishVelquist: commands.OnPublishVelquist(); break;
    default: break;
    }
}

KVString KVAppThemeDoc::GetPromptTitle() const
{
    // A tour never saved is called what its tab calls it.
    const KVString& title = m_document.GetTitle();
    return title.IsEmpty() ? KVString(u"Untitled") : title;
}

// ---- framework document ----

bool KVAppThemeDoc::OnNewDocument()
{
    if (!kvp::Document::OnNewDocument())
        return false;
    m_document.SetTitle(KVString::FromUtf8(GetTitle()));
    return m_document.NewDocument();
}

bool KVAppThemeDoc::OnOpenDocument(const std::string& path)
{
    if (!m_document.OpenDocument(KVString::FromUtf8(path)))
        return false;
    SetPathName(path);
    // A tour restored from its auto-saved copy is changed until it is saved.
    const bool restored = (m_document.GetStateFlags() & KVPresentationDocument::kRestoredAwaitsSave) != 0;
    m_document.SetModifiedFlag(restored);
    kvp::Document::SetModifiedFlag(restored);
    return true;
}

bool KVAppThemeDoc::OnSaveDocument(const std::string& path)
{
    return m_document.SaveDocument(KVString::FromUtf8(path));
}

void KVAppThemeDoc::OnCloseDocument()
{
    if (KVAppMainFrame* frame = MainFrame(); frame && frame->GetActiveDocument() == this)
        frame->SetOpenDocument(nullptr);
    m_document.CloseDocument();
    m_document.PreClose();
    DestroyFrame();
    // The start page shows the tour closed.
    if (KVOstrandApp* app = KVOstrandApp::Get(); app && app->GetFileSelectionFrame())
        kvp::PostPrivateMessage(app->GetFileSelectionFrame(), {0x614, 0, {}});
    kvp::Document::OnCloseDocument();
}

bool KVAppThemeDoc::CanCloseFrame()
{
    switch (m_document.CanClose()) {
    case KVPresentationDocument::CloseDecision::CloseWithoutSaving: return true;
    case KVPresentationDocument::CloseDecision::KeepOpen: return false;
    case KVPresentationDocument::CloseDecision::AskToSave: break;
    }
    return kvp::Document::CanCloseFrame();
}

bool KVAppThemeDoc::DoFileSave()
{
    if (GetPathName().empty())
        return DoSaveAs(true);
    const KVString path = KVString::FromUtf8(GetPathName());
    return m_document.DoSave(&path, true);
}

bool KVAppThemeDoc::DoSaveAs(bool replace)
{
    return m_document.DoSave(nullptr, replace);
}

// ---- windows' side ----

int KVAppThemeDoc::ShowMessage(const KVString& text, Buttons buttons, Icon icon)
{
    // Loading in place of the open tour: the message waits until that tour shows again.
    if (buttons == Buttons::Ok)
        if (KVOstrandApp* app = KVOstrandApp::Get(); app && app->DeferOpenMessage(text.ToUtf8(), IconWord(icon)))
            return kIdOk;
    KVString caption;
    caption.LoadString(128);
    KVAppMessageBox box(buttons == Buttons::YesNo ? KVAppMessageBox::kYesNo : KVAppMessageBox::kOk, MainFrame(),
                        text.ToUtf8(), caption.ToUtf8(), IconWord(icon), false);
    return box.DoModal();
}

void KVAppThemeDoc::ShowOptionalMessage(uint32_t textId, uint32_t warningBit)
{
    if (KVOstrandApp* app = KVOstrandApp::Get())
        ShowWarningMessageById(textId, app->GetWarningFlags(), warningBit, kWarningCaption, KVAppMessageBox::kOk,
                               KVAppMessageBox::kIconAsterisk);
}

int KVAppThemeDoc::AskOptionalQuestion(uint32_t warningBit, const KVString& text)
{
    KVOstrandApp* app = KVOstrandApp::Get();
    const int answer = app ? ShowWarningMessage(warningBit, app->GetWarningFlags(), text.ToUtf8(), kWarningCaption,
                                                KVAppMessageBox::kYesNo, KVAppMessageBox::kIconExclamation)
                           : -1;
    if (answer >= 0)
        return answer;
    // Switched off: the question counts as answered Yes; the clash question still beeps.
    if (warningBit == KVWarningFlags::kDuplicateAssetNames)
        QApplication::beep();
    return kIdYes;
}

std::optional<KVString> KVAppThemeDoc::PromptSavePath(const KVString& suggestedPath, bool replace)
{
    // A name without a folder (a tour never saved) is proposed in the folder of the user's tours.
    QString suggested = ToQString(suggestedPath);
    if (QFileInfo(suggested).isRelative())
        suggested = QDir(ToursFolder()).filePath(suggested);
    // The toolkit's own dialog, run like every modal window of the program.
    QFileDialog dialog(MainFrame(), replace ? QStringLiteral("Save As") : QStringLiteral("Save a Copy"), suggested,
                       QStringLiteral("Ostrand Walk Tours (*.kvos)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("kvos"));
    if (kvp::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    if (chosen.isEmpty())
        return std::nullopt;
    return KVString::FromUtf8(chosen.toStdString());
}

std::vector<KVString> KVAppThemeDoc::PromptImportFiles()
{
    QString folder;
    if (KVOstrandApp* app = KVOstrandApp::Get())
        folder = QString::fromStdString(app->GetFolders().importFolder.string());
    // The kinds the importers take, each also on its own.
    const QString pictures = QStringLiteral("*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff");
    const QString videos = QStringLiteral("*.mp4 *.m4v *.mov *.qt *.avi *.wmv *.asf *.mpg *.mpeg *.mkv *.webm *.3gp");
    const QString sounds = QStringLiteral("*.wav *.mp3 *.aif *.aiff *.aifc *.au *.snd *.wma *.ogg *.m4a *.flac");
    const QString movies = QStringLiteral("*.swf");
    const QString filter = QStringLiteral("All Supported Formats (%1 %2 %3 %4);;Pictures (%1);;Videos (%2);;"
                                          "Sounds (%3);;Movies (%4);;All Files (*)")
                               .arg(pictures, videos, sounds, movies);
    const QStringList chosen = QFileDialog::getOpenFileNames(MainFrame(), QStringLiteral("Import"), folder, filter);
    std::vector<KVString> files;
    for (const QString& file : chosen)
        files.push_back(KVString::FromUtf8(file.toStdString()));
    return files;
}

void KVAppThemeDoc::OpenWebAddress(const KVString& url)
{
    kvp::OpenWebAddress(url.ToUtf8());
}

void KVAppThemeDoc::OnModifiedChanged(bool modified)
{
    kvp::Document::SetModifiedFlag(modified);
}

void KVAppThemeDoc::OnPathChanged(const KVString& path)
{
    if (!path.IsEmpty())
        SetPathName(path.ToUtf8());
    // The tour's page in the main frame is named after its file.
    if (KVAppMainFrame* main = MainFrame(); main && m_frame && !path.IsEmpty())
        if (const int page = main->GetTabs().indexOf(m_frame); page >= 0)
            main->GetTabs().setTabText(page, QString::fromStdString(GetTitle()));
    // A tour opened or saved under a new name goes first on the start page.
    if (KVOstrandApp* app = KVOstrandApp::Get(); app && !path.IsEmpty())
        app->AddToRecentFileList(path.ToUtf8());
}

void KVAppThemeDoc::SetUndoLists(const std::vector<KVString>& undoNames, const std::vector<KVString>& redoNames)
{
    if (KVAppMainFrame* frame = MainFrame(); frame && frame->GetActiveDocument() == this)
        frame->SetUndoLists(undoNames, redoNames);
}

int KVAppThemeDoc::GetPickedUndoCount(bool redo) const
{
    KVAppMainFrame* frame = MainFrame();
    return frame && frame->GetActiveDocument() == this ? frame->GetPickedUndoCount(redo) : -1;
}

void KVAppThemeDoc::ShowProgress(bool show, bool marquee)
{
    if (KVAppMainFrame* frame = MainFrame())
        frame->ShowProgress(show, marquee);
}

void KVAppThemeDoc::SetProgress(int percent, const KVString& text)
{
    if (KVAppMainFrame* frame = MainFrame())
        frame->SetProgress(percent, text.IsEmpty() ? nullptr : text.GetString());
}

void KVAppThemeDoc::StepProgress(int otherwise)
{
    if (KVAppMainFrame* frame = MainFrame())
        frame->SetProgress(otherwise, nullptr);
}
