// The tour document's upload to the web sharing service: the commands, the movie, preview and
// print PDF it sends, and the windows the upload reports through.
#include <QCoreApplication>
#include <QEventLoop>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCaption.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/export/KVPdfExport.h"
#include "document/export/KVQRCodeAsset.h"
#include "document/export/KVSharingSnapshot.h"
#include "document/publish/KVDocumentPublishing.h"
#include "document/publish/KVPublishCommands.h"
#include "document/publish/ui/KVAppPublishHost.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeDocSharing.h"
#include "document/upload/KVSharingUpload.h"
#include "document/upload/KVUploadHost.h"
#include "platform/profile/Profile.h"
#include "platform/ui/CommandUI.h"
#include "platform/ui/Cursors.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

constexpr uint32_t kUploadOstrand = 33726;
constexpr uint32_t kUploadTour = 33766;
constexpr uint32_t kWarningCaption = 22003;
constexpr uint32_t kErrorCaption = 20009;
constexpr uint32_t kTermsOfUseText = 22100;
constexpr uint32_t kOverwriteText = 22101;
constexpr uint32_t kEmbeddedMoviesText = 20052;
constexpr uint32_t kCannotPrepareMessage = 23803;
// The presentation's state bit of a publish for the upload.
constexpr uint32_t kUploadStateFlag = 0x4000;
// The shared movie's photos are compressed again to this quality: a smaller download.
constexpr int kUploadJPEGQuality = 80;
// The print PDF is made of the first variation, the one laid out for print.
constexpr int kPrintVariation = 1;

KVAppMainFrame* Main()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

// The overwrite question names the file the user would save under a new name.
KVString OverwriteText(const KVPresentationDocument& document)
{
    const KVString& path = document.GetPathName();
    KVString text;
    text.Format(KVString::FromTable(kOverwriteText), (path.IsEmpty() ? document.GetTitle() : path).GetString());
    return text;
}

bool AnsweredNo(int answer)
{
    return answer == KVDocumentHost::kIdNo;
}

// The upload's side of the tour's windows: status bar, ribbon, messages, the QR code in the theme
// and the print PDF.
class UploadWindows : public KVUploadHost {
public:
    explicit UploadWindows(KVAppThemeDoc& document) : m_document(document) {}

    KVString GetAccountText(int kind) override { return m_document.GetSharing().GetAccountText(kind); }

    void ImportTourQRCode(const KVString& tourAddress) override
    {
        KVOAssetTheme* theme = m_document.GetDocument().GetTheme();
        if (!theme)
            return;
        bool made = false;
        {
            KVUndoGroup group(u"Generate QR Code");
            made = ImportTourQRCodeAsset(*theme, tourAddress) != nullptr;
        }
        if (made)
            m_document.GetDocument().RefreshGallery(false);
    }

    std::vector<uint8_t> BuildPrintPdf() override
    {
        KVOPresentation* presentation = m_document.GetDocument().GetPresentation();
        KVPresentationRenderer* player = m_document.GetDocument().GetRenderer();
        if (!presentation || !player || !presentation->GetLayoutList() ||
            presentation->GetLayoutList()->GetCount() <= kPrintVariation)
            return {};
        const int current = m_document.GetPresentationLayoutIndex();
        m_document.SetCurrentVariation(kPrintVariation);
        KVPdfExport pdf(*presentation, *player, m_document.GetSharing());
        pdf.SetTitle(MakePublishFileName(m_document.GetDocument().GetTitle(), KVString()));
        std::vector<uint8_t> bytes = pdf.BuildPdfBytes(KVPdfExport::kPrintQuality);
        m_document.SetCurrentVariation(current);
        if (presentation->PlaybackShowsLayoutPoint())
            m_document.StopPlayback();
        return bytes;
    }

    void ShowUploadMessage(uint32_t, const KVString& text) override
    {
        KVAppMessageBox box(KVAppMessageBox::kOk, Main(), text.ToUtf8(), KVString::FromTable(kErrorCaption).ToUtf8(),
                            KVAppMessageBox::kIconHand, false);
        box.DoModal();
    }

    void SetProgressPercent(int percent) override
    {
        if (KVAppMainFrame* frame = Main())
            frame->SetProgress(percent, nullptr);
    }

    void SetProgressText(const KVString& text) override
    {
        if (KVAppMainFrame* frame = Main())
            frame->SetProgress(frame->GetProgressValue(), text.GetString());
    }

    void EnableRibbon(bool enable) override
    {
        KVAppMainFrame* frame = Main();
        if (!frame)
            return;
        if (KVAppRibbonCaption* caption = frame->GetRibbonCaption()) {
            if (enable)
                caption->EnableCategoryButtons();
            else
                caption->DisableCategoryButtons();
        }
        if (KVAppRibbonBar* ribbon = frame->GetRibbonBar()) {
            ribbon->setEnabled(enable);
            if (enable)
                ribbon->repaint();
        }
    }

    void PumpMessages() override
    {
        // Bounded like the 50 messages of one pump: the Cancel button is pressed here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    void ShowSharingPage(const KVString& requestText) override
    {
        KVSharingWorkspace& workspace = m_document.GetSharing().Workspace();
        workspace.SetRequestText(requestText);
        workspace.ShowPage(kSharingPageTours);
    }

private:
    KVAppThemeDoc& m_document;
};

// Shows the progress bar with its Cancel button and marks the upload running, for its lifetime.
class UploadRunning {
public:
    explicit UploadRunning(KVPresentationDocument& document) : m_document(document)
    {
        m_document.SetUploadRunning(true);
        if (KVAppMainFrame* frame = Main()) {
            frame->ShowProgress(true, false);
            frame->ShowCancelButton(true);
        }
    }
    ~UploadRunning()
    {
        if (KVAppMainFrame* frame = Main()) {
            frame->ShowProgress(false, false);
            frame->ShowCancelButton(false);
        }
        m_document.SetUploadRunning(false);
    }
    UploadRunning(const UploadRunning&) = delete;
    UploadRunning& operator=(const UploadRunning&) = delete;

private:
    KVPresentationDocument& m_document;
};

} // namespace

void KVAppThemeDoc::RegisterUploadCommands()
{
    for (uint32_t command : {kUploadOstrand, kUploadTour}) {
        OnCommand(command, [this](uint32_t) { OnUploadForSharing(); });
        OnUpdate(command, [this](kvp::CommandUI& state) {
            const KVOPresentation* presentation = m_document.GetPresentation();
            KVAppThemeDocSharing& sharing = GetSharing();
            state.Enable(sharing.HasSharingView() && sharing.Workspace().GetPage() == kSharingPageTours &&
                         !m_document.IsUploadRunning() && presentation && presentation->PlaybackShowsLayoutPoint());
        });
    }
    OnCommand(KVAppIds::kCancelOperation, [this](uint32_t) { OnCancelOperation(); });
    OnUpdate(KVAppIds::kCancelOperation, [this](kvp::CommandUI& state) { state.Enable(m_upload != nullptr); });
}

void KVAppThemeDoc::OnCancelOperation()
{
    if (m_upload)
        m_upload->OnCancelOperation();
}

void KVAppThemeDoc::OnUploadForSharing()
{
    KVOPresentation* presentation = m_document.GetPresentation();
    KVPresentationRenderer* player = m_document.GetRenderer();
    KVOstrandApp* app = KVOstrandApp::Get();
    if (!presentation || !player || m_document.IsUploadRunning())
        return;
    uint32_t* warnings = app ? app->GetWarningFlags() : nullptr;
    if (warnings) {
        if (AnsweredNo(ShowWarningMessageById(kTermsOfUseText, warnings, KVWarningFlags::kTermsOfUse, kWarningCaption,
                                              KVAppMessageBox::kYesNo, KVAppMessageBox::kIconExclamation)))
            return;
        if (GetSharing().sharingState == u"active" &&
            AnsweredNo(ShowWarningMessage(KVWarningFlags::kOverwriteSocialShare, warnings,
                                          OverwriteText(m_document).ToUtf8(), kWarningCaption,
                                          KVAppMessageBox::kYesNo, KVAppMessageBox::kIconExclamation)))
            return;
    }

    KVAppPublishHost publishHost(m_document, MainFrame());
    KVPublisher publisher(MakePublishSource(m_document), publishHost);
    KVRef<KVRenderDictionary> dictionary;
    {
        kvp::WaitCursor wait;
        // The actions performed while the snapshots are taken know they are drawn for an upload.
        const bool flagged = presentation->GetStateFlags() & kUploadStateFlag;
        presentation->ModifyStateFlags(0, kUploadStateFlag);
        dictionary = publisher.BuildPublishDictionary(true, false);
        if (dictionary)
            dictionary->ReencodeBitmaps(kUploadJPEGQuality);
        if (!flagged)
            presentation->ModifyStateFlags(kUploadStateFlag, 0);
    }
    if (!dictionary) {
        publishHost.ShowPublishError(publisher.GetLastError());
        return;
    }
    if (dictionary->HasEmbeddedSWF()) {
        // A question, not an error: the user may go on without the embedded movies.
        KVAppMessageBox box(KVAppMessageBox::kYesNo, MainFrame(), KVString::FromTable(kEmbeddedMoviesText).ToUtf8(),
                            KVString::FromTable(kWarningCaption).ToUtf8(), KVAppMessageBox::kIconExclamation, false);
        if (AnsweredNo(box.DoModal()))
            return;
    }

    KVUploadContent content;
    KVString pointTexts;
    {
        kvp::WaitCursor wait;
        presentation->FormatUploadPointTexts(&pointTexts);
        presentation->UpdateListingTexts();
    }
    content.pointTexts = pointTexts;
    content.listingTitle = presentation->GetSharingTitle();
    content.listingDescription = presentation->GetSharingDescription();
    const KVPoint stage = publisher.GetStageSize();
    content.stageWidthTwips = stage.x;
    content.stageHeightTwips = stage.y;
    content.backgroundColour = publisher.GetStageBackground();

    UploadRunning running(m_document);
    UploadWindows windows(*this);
    windows.EnableRibbon(false);

    std::vector<uint8_t> swf;
    std::vector<uint8_t> png;
    const bool built = publisher.BuildFlashBytes(*dictionary, swf);
    dictionary.reset();
    if (built)
        png = KVSharingSnapshot::BuildUploadPreview(*presentation, *player);
    RefreshStage();
    if (!built) {
        windows.EnableRibbon(true);
        publishHost.ShowPublishError(KVString::FromTable(kCannotPrepareMessage));
        return;
    }
    content.swf = swf;
    content.png = png;

    const kvp::Profile* profile = app && app->GetData().GetSettings() ? &app->GetData().GetSettings()->GetProfile()
                                                                       : nullptr;
    KVSharingUpload upload(windows, profile ? KVUploadSettings::FromProfile(*profile) : KVUploadSettings());
    upload.SetSharingId(GetSharing().Workspace().GetSharingId());
    m_upload = &upload;
    upload.UploadForSharing(content);
    m_upload = nullptr;
    // The tour is now on the service: the next upload of it replaces that one and asks first.
    if (upload.IsCompleted())
        GetSharing().sharingState = u"active";
    GetSharing().Workspace().SetRequestText(upload.GetRequestText());
}
