// The framework document of one open tour: the document template's document, answering the
// file commands and undo and redo, and the windows' side of the presentation document it holds
// (messages, progress, dialogs, the browser). Everything the tour is lives in the
// KVPresentationDocument it owns.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>

#include "app/KVAppAssetImportTarget.h"
#include "app/KVAppPresentationSource.h"
#include "core/undo/KVRef.h"
#include "document/model/KVDocumentHost.h"
#include "document/model/KVPresentationDocument.h"
#include "platform/ui/Document.h"
#include "platform/ui/PrivateMessage.h"

class KVAppMainFrame;
class KVUniqueID;
class KVPresentationAspect;
class KVOPresentation;
class KVPresentationLayout;
class QString;
class KVAppThemeFrame;
class KVAppThemeView;
class KVAppDocumentPanes;
class KVAppVelquistWindow;
class KVRenderDictionary;
namespace kvp {
class DocTemplate;
} // namespace kvp

class KVAppThemeSampleView;
class KVAppThemeDocSharing;
class KVSharingUpload;

class KVAppThemeDoc : public kvp::Document,
                      public KVDocumentHost,
                      public KVAppPresentationSource,
                      public KVAppAssetImportTarget,
                      public kvp::MessageReceiver {
public:
    // ---- what the main frame and the model hand on to the panes (KVAppThemeDocPaneRequests.cpp) ----
    void RefreshAssetPanes(bool stopPlayback) override;
    void RefreshGallery(bool rebuild) override;
    void ImportAssetFile(const std::string& path, int idRange, bool asBlob) override;
    void ActivateFrame() override;
    void ImportAssets(int idRange, bool asBlob) override;
    void ImportDroppedFiles(const std::vector<std::string>& paths, bool asBlob) override;
    // 0x662 update an asset from its source, 0x66C remove one source, 0x66D remove several.
    int64_t OnPrivateMessage(const kvp::PrivateMessage& message) override;
    // The model changed under the act map and the timeline.
    void LayoutActMap() override;
    void RebuildTimeline() override;

    // Resource id of the document type.
    static constexpr uint32_t kDocumentTypeId = 134;
    // Commands of the document.
    static constexpr uint32_t kFileClose = 57602;
    static constexpr uint32_t kFileSave = 57603;
    static constexpr uint32_t kFileSaveAs = 57604;
    static constexpr uint32_t kEditUndo = 57643;
    static constexpr uint32_t kEditRedo = 57644;
    static constexpr uint32_t kImportThemeAsset = 33244;
    static constexpr uint32_t kImportMediaAsset = 33665;
    static constexpr uint32_t kAddThemeFont = 33245;
    static constexpr uint32_t kPublishViewer = 33332;
    static constexpr uint32_t kPublishProjector = 33334;
    static constexpr uint32_t kPublishFlash = 33341;
    static constexpr uint32_t kPublishVelquist = 33661;

    KVAppThemeDoc();
    ~KVAppThemeDoc() override;

    // The one document template of the program: documents of this class, their views made by
    // the windows that show them.
    static std::unique_ptr<kvp::DocTemplate> MakeDocTemplate();
    // Makes the views of the tab view's five tabs (stage, theme selection, publish, sharing,
    // listing); a missing one leaves its tab empty. The theme selection view is built in.
    using TabViewFactory = std::function<QWidget*(KVAppThemeDoc& document, QWidget* parent)>;
    static std::unique_ptr<kvp::DocTemplate> MakeDocTemplate(std::array<TabViewFactory, 5> tabViews);
    // The frame and tab view of a document, placed in the main frame's central area when there is one.
    static KVAppThemeView* CreateFrame(KVAppThemeDoc& document, const std::array<TabViewFactory, 5>& tabViews);

    KVPresentationDocument& GetDocument() { return m_document; }
    const KVPresentationDocument& GetDocument() const { return m_document; }

    // ---- framework document ----
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    void OnCloseDocument() override;
    bool CanCloseFrame() override;
    bool DoFileSave() override;
    // Save As (replace) or Save a Copy through the save dialog.
    bool DoSaveAs(bool replace);

    // ---- windows' side of the document ----
    int ShowMessage(const KVString& text, Buttons buttons, Icon icon) override;
    void ShowOptionalMessage(uint32_t textId, uint32_t warningBit) override;
    int AskOptionalQuestion(uint32_t warningBit, const KVString& text) override;
    std::optional<KVString> PromptSavePath(const KVString& suggestedPath, bool replace) override;
    std::vector<KVString> PromptImportFiles() override;
    void OpenWebAddress(const KVString& url) override;
    void OnModifiedChanged(bool modified) override;
    void OnPathChanged(const KVString& path) override;
    void ShowProgress(bool show, bool marquee) override;
    // The main frame's Undo and Redo lists show this tour's steps while it is the open one.
    void SetUndoLists(const std::vector<KVString>& undoNames, const std::vector<KVString>& redoNames) override;
    int GetPickedUndoCount(bool redo) const override;
    void SetProgress(int percent, const KVString& text) override;
    void StepProgress(int otherwise) override;

    // ---- frame, tab view and workspace modes ----
    KVAppThemeFrame* GetFrame() const { return m_frame; }
    void SetFrame(KVAppThemeFrame* frame) { m_frame = frame; }
    KVAppThemeView* GetTabView() const { return m_tabView; }
    void SetTabView(KVAppThemeView* view) { m_tabView = view; }
    std::optional<int> GetPresentationMode() const override;
    void OnDocumentActivated() override;
    void OnDocumentDeactivated() override;
    void UpdateWorkspaceLayout() override;
    uint32_t GetDefaultAcceleratorId() const override { return m_document.GetDefaultAcceleratorId(); }
    void SetWorkspaceMode(int mode);
    void ShowModeView();
    void UpdateFrameWorkspace() override;
    void RelayoutTabView() override;
    void ArmAutoSaveTimer() override;
    void KillAutoSaveTimer() override;
    // The ribbon's "Auto Save Interval" edit: its text stored as the setting (whole minutes, 1 to
    // 10), and the setting shown in it.
    void OnAutoSaveInterval();
    // The add-font dialog over the installed families; the face chosen joins the theme's fonts.
    void OnAddThemeFont();
    void ShowAutoSaveInterval();
    void SetSceneIndicator(uint32_t index, const KVString& text) override;
    void MarkThemeCard() override;
    // Binds the theme file to the tour, its sample filling the tour; the tour keeps what it had
    // when the theme cannot be read.
    bool ApplyTheme(const KVString& path, const KVUniqueID& themeId);
    // Asks before a tour with work in it is replaced by a theme's sample; true when it may be.
    bool ConfirmReplacingTour(const KVString& themeName);
    // The document's state flag while it opens or binds a theme.
    static constexpr uint32_t kStateOpening = 0x8;

    // ---- editing commands ----
    // The stage's two edit modes: point editing (one stop) and layout editing (the act map).
    void RefreshPointEditMode();
    void EnterLayoutEditMode();
    void ToggleEditMode();
    // Runs a command of the stage view; false without one.
    bool RunStageCommand(uint32_t id);
    void ResetStageZoom() override;
    void OnSceneName();
    void UpdateSceneNameEdit() override;
    void UpdateActIndicator() override;
    bool IsThemeDefaultPresentation() const;
    void OnThemeDefaultPresentation();
    void TogglePresentationOption(uint32_t bit);
    void OnPresentationBackgroundColor();
    void OnThemeCanvasColor();
    void UpdateBackgroundColorButton() override;
    void UpdateCanvasColorButton() override;
    // Colours of the ribbon buttons (0x00BBGGRR) and of the model (0xRRGGBBAA, stored opaque).
    static uint32_t ModelColorFromButton(uint32_t colorRef);
    static uint32_t ButtonColorFromModel(uint32_t word);

    // ---- aspects and variations ----
    // The offset that keeps the content centred when the stage changes size (pixels).
    static KVPoint CentringOffset(const KVPoint& oldSize, const KVPoint& newSize);
    bool OnDisplayAspectRatio(int index);
    void OnCustomizeAspectRatio();
    // The current aspect becomes a custom one of that name and size in pixels.
    bool CustomizeAspect(const QString& name, int width, int height);
    bool OnDefaultAspectRatio(int index);
    void OnAddAspectRatio();
    KVPresentationAspect* AddAspect(const QString& name, int width, int height);
    void OnEditAspectRatio();
    void OnDeleteAspectRatio();
    bool OnVariationAspect(int index);
    KVPresentationLayout* AddVariation(const KVString& name);
    void DeleteVariation();
    int GetPresentationLayoutIndex() const;
    void SetCurrentVariation(int index) override;
    void UpdateLayoutPointPanes();
    void FillDisplayAspectList() override;
    void FillAspectLists() override;
    void FillVariationList() override;

    // ---- print options ----
    static constexpr uint32_t kPrintLabels = 0x1000;
    static constexpr uint32_t kPrintTitle = 0x4000;
    static constexpr uint32_t kPrintPageNumbers = 0x8000;
    static constexpr uint32_t kTitleBold = 0x10000;
    static constexpr uint32_t kTitleItalic = 0x20000;
    static constexpr uint32_t kTitleUnderline = 0x40000;
    static constexpr uint32_t kTitleHasBold = 0x80000;
    static constexpr uint32_t kTitleHasItalic = 0x100000;
    static constexpr uint32_t kBodyBold = 0x1000000;
    static constexpr uint32_t kBodyItalic = 0x2000000;
    static constexpr uint32_t kBodyUnderline = 0x4000000;
    static constexpr uint32_t kBodyHasBold = 0x8000000;
    static constexpr uint32_t kBodyHasItalic = 0x10000000;
    void OnPrintOptions();
    void OnPrintOptionsDone();
    void FillPrintControls();
    void UpdatePrintLayoutGallery() override;
    // The authoring panes of the frame follow the active document.
    void ConnectPanes() override;
    void DisconnectPanes() override;
    // A print field changes; the tour is then modified.
    void ChangePrintField(const std::function<void(KVOPresentation&)>& change);
    // Toggles a print option bit, only while the availability bit (when given) is set.
    void TogglePrintOption(uint32_t bit, uint32_t needs);
    // The title's or body's face, with the availability of its bold and italic styles.
    void SetPrintFace(const KVString& face, bool title);
    static uint32_t FaceAvailability(const KVString& face, bool title);

    // ---- listing forms (the information view's) ----
    void LoadListingFields() override;
    bool ApplyListingForms();

    // ---- self-running layout ----
    // The preview window of the publish view; the view registers it (null when it goes).
    void SetVelquistWindow(KVAppVelquistWindow* window);
    KVAppVelquistWindow* GetVelquistWindow() const;
    // The chosen layout movie with the printable stops, shown in the preview window.
    bool UpdateVelquistPreview();
    KVRef<KVRenderDictionary> BuildVelquistMovie(uint32_t* frameRate, uint32_t* backgroundColor, KVRect* frameRect);
    void OnPreviewVelquist();
    void OnVelquistDone();
    // The layout of the self-running output, as one undo group.
    bool SetVelquistLayout(int index);
    void SyncVelquistGallery() override;

    // ---- the theme's own ribbon categories, built by the main frame ----
    void BuildContextCategory(KVOAsset* asset) override;
    void ResetContextCategory(KVOAsset* asset) override;

    // ---- the stage view (the stage tab's view, when it exists) ----
    void SetStageView(KVAppThemeSampleView* view);
    KVAppThemeSampleView* GetStageView() const;
    bool HasStageView() const override;
    void EndStageEditing(bool resetRibbon, bool deselect) override;
    bool FinishPendingEdit() override;
    void StagePresentationChanged() override;
    void RestartStageFrameTimer() override;
    void RefreshStage() override;
    void InvalidateStage() override;
    void UpdateActorSnapshots(int32_t actorId) override;
    void UpdateCustomPropertyControls(const KVString& variable) override;
    void SelectAction(KVPresentationPointAction* action) override;
    void SelectActorByInstanceID(int32_t actorId) override;
    void ClearActorSelection() override;
    void DeleteSelectedActor() override;
    void DeselectIfActor(int32_t actorId) override;
    void UpdateHandlePositions() override;
    bool IsStagePointEditing() const override;
    bool IsStageSelectedAction(const KVPresentationPointAction* action) const override;
    bool IsStagePlaying() const override;
    bool IsDragOverStage() const override;
    void StopPlayback() override;
    void PlayFromBeginning() override;

    // ---- exports, the sharing workspace and the upload ----
    void OnPublishPDF();
    // Writes the PDF at the "PDF Quality" setting; a failure is shown to the user.
    bool WritePDF(const KVString& path);
    void OnPDFQuality();
    void OnExportSharingSnapshot();
    void OnGenerateQRCode();
    // The QR code of the text imported under the title, as one undo group; false when none was made.
    bool GenerateQRCode(const KVString& title, const KVString& text);
    void OnPublishForSharing();
    void OnSharingDone();
    void OnPrintService();
    void OnSharingText(bool title);
    // The ribbon's sharing title and description edits show the tour's texts.
    void ShowSharingTexts();
    void RefreshRibbonControls() override;
    void ResetRibbonControls() override;
    void OnUploadForSharing();
    void OnCancelOperation();
    // The windows the exports and the sharing workspace work through, with the workspace's state.
    KVAppThemeDocSharing& GetSharing();

private:
    void RegisterCommands();
    void RegisterExportCommands();
    void RegisterUploadCommands();
    bool PromptExportPath(uint32_t documentType, const KVString& suffix, KVString& path);
    // The publish commands: prompt, write, report a failure.
    void OnPublish(uint32_t command);
    // The title the publish prompts name their files after.
    KVString GetPromptTitle() const;
    void RegisterVelquistCommands();
    void RegisterPrintCommands();
    void RegisterAspectCommands();
    const KVPresentationAspect* CurrentAspect() const;
    void ReplaceAspect(const KVPresentationAspect& aspect, const KVPoint& oldSize);
    void RegisterEditingCommands();
    // The tour closes: its frame goes with it.
    void DestroyFrame();
    KVAppMainFrame* MainFrame() const;

    KVPresentationDocument m_document;
    KVAppThemeFrame* m_frame = nullptr;
    KVAppThemeView* m_tabView = nullptr;
    bool m_switchingVariation = false;
    bool m_routingToStage = false;
    // Qt deletes the view with its tab: the pointer clears itself.
    QPointer<KVAppThemeSampleView> m_stageView;
    QPointer<KVAppVelquistWindow> m_velquistWindow;
    std::unique_ptr<KVAppDocumentPanes> m_panes;
    struct SharingDelete {
        void operator()(KVAppThemeDocSharing* sharing) const;
    };
    std::unique_ptr<KVAppThemeDocSharing, SharingDelete> m_sharing;
    // The upload while one runs (the Cancel command reaches it).
    KVSharingUpload* m_upload = nullptr;
};
