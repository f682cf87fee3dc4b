// The framework document of one open tour: the document template's document, answering the
// file commands and undo and redo, and the windows' side of the presentation document it holds
// (messages, progress, dialogs, the browser). Everything the tour is lives in the
// KVPresentationDocument it owns.
#pragma once

#include <memory>
#include <string>

#include "document/model/KVDocumentHost.h"
#include "document/model/KVPresentationDocument.h"
#include "platform/ui/Document.h"

class KVAppMainFrame;
namespace kvp {
class DocTemplate;
} // namespace kvp

class KVAppThemeDoc : public kvp::Document, public KVDocumentHost {
public:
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
    static constexpr uint32_t kPublishViewer = 33332;
    static constexpr uint32_t kPublishProjector = 33334;
    static constexpr uint32_t kPublishFlash = 33341;
    static constexpr uint32_t kPublishVelquist = 33661;

    KVAppThemeDoc();
    ~KVAppThemeDoc() override;

    // The one document template of the program: documents of this class, their views made by
    // the windows that show them.
    static std::unique_ptr<kvp::DocTemplate> MakeDocTemplate();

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
    std::optional<KVString> PromptSavePath(const KVString& suggestedPath, bool replace) override;
    std::vector<KVString> PromptImportFiles() override;
    void OpenWebAddress(const KVString& url) override;
    void OnModifiedChanged(bool modified) override;
    void OnPathChanged(const KVString& path) override;
    void ShowProgress(bool show, bool marquee) override;
    void SetProgress(int percent, const KVString& text) override;
    void StepProgress(int otherwise) override;

private:
    void RegisterCommands();
    // The publish commands: prompt, write, report a failure.
    void OnPublish(uint32_t command);
    KVAppMainFrame* MainFrame() const;

    KVPresentationDocument m_document;
};
