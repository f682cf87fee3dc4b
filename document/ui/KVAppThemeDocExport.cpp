// The tour document's exports and sharing workspace: the PDF and its quality, the sharing
// snapshot, QR codes, the sharing and print-service pages and the sharing texts.
#include <QString>

#include <filesystem>

#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/export/KVPdfExport.h"
#include "document/export/KVQRCodeAsset.h"
#include "document/export/KVSharingSnapshot.h"
#include "document/settings/KVAppSettings.h"
#include "document/publish/KVPublishCommands.h"
#include "document/publish/ui/KVAppPublishHost.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeDocSharing.h"
#include "platform/ui/CommandUI.h"
#include "platform/ui/Cursors.h"

namespace {

constexpr uint32_t kPublishPDF = 33773;
constexpr uint32_t kPDFQuality = 33775;
constexpr uint32_t kPrintService = 33774;
constexpr uint32_t kExportSharingSnapshot = 33734;
constexpr uint32_t kPublishForSharing = 33721;
constexpr uint32_t kManageOnlineTours = 33769;
constexpr uint32_t kManageOstrands = 33728;
constexpr uint32_t kManageTours = 33736;
constexpr uint32_t kSocialNetworkApp = 33727;
constexpr uint32_t kShareOnSocialNetwork = 33735;
constexpr uint32_t kPageTabApp = 33733;
constexpr uint32_t kSharingDone = 33725;
constexpr uint32_t kSharingTitle = 33722;
constexpr uint32_t kSharingDescription = 33723;
constexpr uint32_t kQRCodeTitle = 25030;
constexpr uint32_t kQRCodeText = 25031;
constexpr uint32_t kGenerateQRCode = 25032;

constexpr uint32_t kPdfDocumentType = 139;
constexpr uint32_t kSnapshotDocumentType = 140;
constexpr uint32_t kPdfSuffix = 508;
constexpr uint32_t kPngSuffix = 503;

KVAppMainFrame* Main()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

template <typename T>
T* RibbonElement(uint32_t command, KVAppRibbonElement::Kind kind)
{
    KVAppMainFrame* frame = Main();
    KVAppRibbonBar* ribbon = frame ? frame->GetRibbonBar() : nullptr;
    return ribbon ? ribbon->FindElement<T>(command, kind) : nullptr;
}

KVString EditText(uint32_t command)
{
    auto* edit = RibbonElement<KVAppRibbonEdit>(command, KVAppRibbonElement::Kind::Edit);
    return edit ? KVString::FromUtf8(edit->GetEditText().toStdString()) : KVString();
}

} // namespace

void KVAppThemeDoc::SharingDelete::operator()(KVAppThemeDocSharing* sharing) const
{
    delete sharing;
}

KVAppThemeDocSharing& KVAppThemeDoc::GetSharing()
{
    if (!m_sharing)
        m_sharing.reset(new KVAppThemeDocSharing(*this));
    return *m_sharing;
}

// ---- commands ----

void KVAppThemeDoc::RegisterExportCommands()
{
    OnCommand(kPublishPDF, [this](uint32_t) { OnPublishPDF(); });
    OnCommand(kPDFQuality, [this](uint32_t) { OnPDFQuality(); });
    OnCommand(kPrintService, [this](uint32_t) { OnPrintService(); });
    OnCommand(kExportSharingSnapshot, [this](uint32_t) { OnExportSharingSnapshot(); });
    OnCommand(kGenerateQRCode, [this](uint32_t) { OnGenerateQRCode(); });
    OnCommand(kPublishForSharing, [this](uint32_t) { OnPublishForSharing(); });
    OnCommand(kManageOnlineTours, [this](uint32_t) { OnPublishForSharing(); });
    OnCommand(kSharingDone, [this](uint32_t) { OnSharingDone(); });
    OnCommand(kSharingTitle, [this](uint32_t) { OnSharingText(true); });
    OnCommand(kSharingDescription, [this](uint32_t) { OnSharingText(false); });

    const struct {
        uint32_t command;
        int page;
    } pages[] = {{kManageOstrands, kSharingPageTours},
                 {kManageTours, kSharingPageTours},
                 {kSocialNetworkApp, kSharingPageSocialNetworkApp},
                 {kShareOnSocialNetwork, kSharingPageSocialNetworkApp},
                 {kPageTabApp, kSharingPageTabApp}};
    for (const auto& entry : pages) {
        const int page = entry.page;
        OnCommand(entry.command, [this, page](uint32_t) { GetSharing().Workspace().ShowPage(page); });
        OnUpdate(entry.command, [this, page](kvp::CommandUI& state) {
            KVSharingWorkspace& workspace = GetSharing().Workspace();
            if (GetSharing().HasSharingView())
                state.SetCheck(workspace.IsPageChecked(page));
            state.Enable(workspace.IsSharingCommandEnabled());
        });
    }
    auto sharingCommand = [this](kvp::CommandUI& state) {
        state.Enable(GetSharing().Workspace().IsSharingCommandEnabled());
    };
    OnUpdate(kExportSharingSnapshot, sharingCommand);
    OnUpdate(kSharingDone, sharingCommand);
    OnUpdate(kManageOnlineTours, [this](kvp::CommandUI& state) {
        const KVOPresentation* presentation = m_document.GetPresentation();
        state.Enable(presentation && KVSharingWorkspace::CanManageOnlineTours(*presentation));
    });
    OnUpdate(kPrintService, [](kvp::CommandUI& state) { state.Enable(true); });
    for (uint32_t edit : {kQRCodeTitle, kQRCodeText})
        OnUpdate(edit, [](kvp::CommandUI& state) { state.Enable(true); });
    OnUpdate(kGenerateQRCode, [](kvp::CommandUI& state) {
        state.Enable(KVSharingWorkspace::CanGenerateQRCode(EditText(kQRCodeTitle), EditText(kQRCodeText)));
    });
}

bool KVAppThemeDoc::PromptExportPath(uint32_t documentType, const KVString& suffix, KVString& path)
{
    KVAppPublishHost prompt(m_document, MainFrame());
    kvp::WaitCursor wait;
    return prompt.PromptForPublishPath(documentType, MakePublishFileName(GetPromptTitle(), suffix), path);
}

void KVAppThemeDoc::OnPublishPDF()
{
    KVString path;
    if (!PromptExportPath(kPdfDocumentType, KVString::FromTable(kPdfSuffix), path))
        return;
    bool written = false;
    {
        kvp::WaitCursor wait;
        written = WritePDF(path);
    }
    // A failure has said why already; a success says where the file went.
    if (!written)
        return;
    KVString text;
    text.Format(u"The PDF file \"%s\" was written.", path.GetString());
    KVAppPublishHost(m_document, MainFrame()).ShowPublishDone(text);
}

bool KVAppThemeDoc::WritePDF(const KVString& path)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    KVPresentationRenderer* player = m_document.GetRenderer();
    if (!presentation || !player)
        return false;
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppSettings* settings = app ? app->GetData().GetSettings() : nullptr;
    const uint32_t quality = settings ? KVPdfExport::ReadQuality(*settings) : 100;
    KVPdfExport pdf(*presentation, *player, GetSharing());
    // The tour's name, as the default file name has it; an untitled tour's file is named by the user.
    KVString title = MakePublishFileName(m_document.GetTitle(), KVString());
    if (title.IsEmpty())
        title = KVString::FromUtf8(std::filesystem::path(path.ToUtf8()).stem().string());
    pdf.SetTitle(title);
    const bool written = pdf.WritePdf(path, quality);
    // The pages were drawn on the stage's player: the stage shows its own stop again.
    RefreshStage();
    return written;
}

void KVAppThemeDoc::OnPDFQuality()
{
    auto* slider = RibbonElement<KVAppRibbonSlider>(kPDFQuality, KVAppRibbonElement::Kind::Slider);
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppSettings* settings = app ? app->GetData().GetSettings() : nullptr;
    if (slider && settings)
        KVPdfExport::WriteQuality(*settings, slider->GetPos());
}

void KVAppThemeDoc::OnExportSharingSnapshot()
{
    KVOPresentation* presentation = m_document.GetPresentation();
    KVPresentationRenderer* player = m_document.GetRenderer();
    if (!presentation || !player)
        return;
    KVString path;
    if (!PromptExportPath(kSnapshotDocumentType, u"." + KVString::FromTable(kPngSuffix), path))
        return;
    kvp::WaitCursor wait;
    KVSharingSnapshot::Export(*presentation, *player, GetSharing(), path);
    RefreshStage();
}

void KVAppThemeDoc::OnGenerateQRCode()
{
    auto* titleEdit = RibbonElement<KVAppRibbonEdit>(kQRCodeTitle, KVAppRibbonElement::Kind::Edit);
    auto* textEdit = RibbonElement<KVAppRibbonEdit>(kQRCodeText, KVAppRibbonElement::Kind::Edit);
    if (!titleEdit || !textEdit)
        return;
    const KVString title = KVString::FromUtf8(titleEdit->GetEditText().toStdString());
    const KVString text = KVString::FromUtf8(textEdit->GetEditText().toStdString());
    if (GenerateQRCode(title, text)) {
        titleEdit->SetEditText(QString());
        textEdit->SetEditText(QString());
    }
}

bool KVAppThemeDoc::GenerateQRCode(const KVString& title, const KVString& text)
{
    KVOAssetTheme* theme = m_document.GetTheme();
    if (!theme || !KVSharingWorkspace::CanGenerateQRCode(title, text))
        return false;
    bool made = false;
    {
        KVUndoGroup group(u"Generate QR Code");
        made = GenerateQRCodeAsset(*theme, title, text, GetSharing()) != nullptr;
    }
    // The new picture shows in the gallery's Tour Media at once.
    if (made)
        m_document.RefreshGallery(false);
    return made;
}

void KVAppThemeDoc::OnPublishForSharing()
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation || !m_tabView)
        return;
    kvp::WaitCursor wait;
    KVUniqueID themeId;
    if (const KVOAssetTheme* theme = m_document.GetTheme())
        themeId = theme->GetThemeID();
    GetSharing().Workspace().Enter(*presentation, themeId);
    GetSharing().sharingState.Empty();
}

void KVAppThemeDoc::OnSharingDone()
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation || !m_tabView)
        return;
    GetSharing().Workspace().Done(*presentation);
}

void KVAppThemeDoc::OnPrintService()
{
    if (!m_tabView)
        return;
    kvp::WaitCursor wait;
    GetSharing().Workspace().EnterPrintService();
}

void KVAppThemeDoc::OnSharingText(bool title)
{
    auto* edit = RibbonElement<KVAppRibbonEdit>(title ? kSharingTitle : kSharingDescription,
                                                KVAppRibbonElement::Kind::Edit);
    if (!edit)
        return;
    const KVString text = KVString::FromUtf8(edit->GetEditText().toStdString());
    KVOPresentation* presentation = m_document.GetPresentation();
    const bool set = title ? KVSharingWorkspace::SetSharingTitle(presentation, text)
                           : KVSharingWorkspace::SetSharingDescription(presentation, text);
    if (set)
        m_document.SetModifiedFlag(true);
}

void KVAppThemeDoc::ShowSharingTexts()
{
    const KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation)
        return;
    if (auto* edit = RibbonElement<KVAppRibbonEdit>(kSharingTitle, KVAppRibbonElement::Kind::Edit))
        edit->SetEditText(QString::fromUtf8(presentation->GetSharingTitle().ToUtf8().c_str()));
    if (auto* edit = RibbonElement<KVAppRibbonEdit>(kSharingDescription, KVAppRibbonElement::Kind::Edit))
        edit->SetEditText(QString::fromUtf8(presentation->GetSharingDescription().ToUtf8().c_str()));
}

void KVAppThemeDoc::RefreshRibbonControls()
{
    // Every control that shows the tour follows the tour that became active.
    FillVariationList();
    FillAspectLists();
    UpdateCanvasColorButton();
    UpdateActIndicator();
    FillDisplayAspectList();
    UpdateBackgroundColorButton();
    UpdatePrintLayoutGallery();
    SyncVelquistGallery();
    ShowAutoSaveInterval();
    ShowSharingTexts();
}
