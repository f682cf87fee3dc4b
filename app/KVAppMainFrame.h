// The main window: menu bar, the caption strip with the workspace-title movie, the tabbed views
// and docking panes, and the status bar; switches the five workspaces and the ribbon's category
// sets, reports progress, answers the help, web and look commands and takes dropped files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "app/KVAppInterfaceFonts.h"
#include "core/string/KVString.h"
#include "editor/KVStageFrame.h"
#include "platform/ui/FrameWindow.h"

class CKVAppMenuBar;
class KVAppAccelerators;
class KVAppMovieWindow;
class KVAppRibbonBar;
class KVAppRibbonBuilder;
class KVAppRibbonCaption;
class KVAppContextCategories;
class KVAppStatusBar;
class KVOAsset;
class KVOstrandApp;
class KVRenderer;
class QColor;
class QString;
class QMenu;
namespace kvp {
class Document;
}

class KVAppMainFrame : public kvp::FrameWindow, public KVStageFrame {
public:
    static constexpr int kCategoryCount = 9;
    static constexpr uint16_t kClassicMenu = 134;

    explicit KVAppMainFrame(KVOstrandApp& app);
    ~KVAppMainFrame() override;

    // Creation: look, fonts, menus, caption strip and title movie, status bar; false on failure.
    bool Create();
    // Takes the size, or less where the screen the frame opens on has less room.
    void FitToScreen(QSize size);
    // The program's own title; the open tour's name follows it.
    void SetTitle(const std::string& title);

    // ---- workspaces and ribbon category sets ----
    void OnSwitchWorkspace(uint32_t command);
    int GetWorkspace() const { return m_workspace; }
    void SetRibbonMode(int mode);
    int GetRibbonMode() const { return m_ribbonMode; }
    void ShowAuthoringCategories();
    // Hides main categories while a publishing step's own category stands in for them.
    void HideCategories(std::initializer_list<int> indices);
    bool IsCategoryShown(int index) const { return m_categoryShown[static_cast<size_t>(index)]; }
    int GetActiveCategory() const { return m_activeCategory; }
    void SetWorkspaceTitle(uint32_t stringId);
    bool IsActiveDocument(const std::string& path) const;
    kvp::Document* GetActiveDocument() const { return m_openDocument; }
    // Without a document the Undo and Redo lists are emptied and the titles name none.
    void SetOpenDocument(kvp::Document* document);
    // The window title, the tour's tab and the ribbon caption name the open tour ("Untitled"
    // before it is saved) with a mark while it has unsaved changes; run at every idle update.
    void UpdateDocumentTitles();
    static QString DocumentTitle(const kvp::Document& document);

    // ---- the Undo and Redo buttons ----
    // The step names of the open tour's undo and redo stacks, the next step first.
    void SetUndoLists(const std::vector<KVString>& undoNames, const std::vector<KVString>& redoNames);
    // The number of steps picked in the list of the button that sends its command now; negative
    // when the button itself was pressed.
    int GetPickedUndoCount(bool redo) const;
    // The modified tour is offered for saving first; false (nothing closed) when the user cancels.
    bool CloseOpenDocument();

    // ---- status bar ----
    void ShowProgress(bool show, bool marquee);
    void SetProgress(int percent, const char16_t* text);
    void ShowCancelButton(bool show);
    void ShowSceneIndicators(bool show);
    void SetSceneIndicator(uint32_t scene, const char16_t* text);
    void SetActIndicator(const char16_t* text, const KVString& actName);
    // Empties the act and scene panes: no tour is shown.
    void ClearSceneIndicators();
    int GetProgressValue() const { return m_progressValue; }
    KVAppStatusBar& GetStatusBar() { return *m_statusBar; }
    // The font list is being built at start-up: a marquee in the status bar until it is ready.
    void ShowFontProgress(bool show);
    // Safe from any thread: tells the frame that the font list was built.
    static void PostFontListBuilt(QWidget* frame);

    // ---- keyboard ----
    // The keyboard customisation dialog; the user's keys are kept in the profile.
    void OnCustomizeKeyboard();
    static constexpr const char* kKeyboardSection = "Keyboard";
    static constexpr const char* kKeyboardEntry = "Keys";

    // ---- help, web pages and looks ----
    void OnHelp();
    void OnApplicationLook(uint32_t lookId);
    // The address of the help page for a presentation mode (-1: no document or presentation).
    static std::string HelpAddress(const std::string& helpFolder, int presentationMode);

    // ---- dropped files ----
    static bool IsThemeFilePath(const std::string& path);
    void DropFiles(const std::vector<std::string>& paths);
    // The panes' import requests, handed to the open tour.
    void ImportThemeAssets(bool asBlob);
    void ImportDroppedFiles(const std::vector<std::string>& paths, bool asBlob);

    KVAppMovieWindow* GetTitleMovie() const { return m_titleMovie; }
    KVAppMovieWindow* GetCaptionMovie() const { return m_captionMovie; }
    const KVAppInterfaceFonts& GetInterfaceFonts() const { return m_fonts; }
    CKVAppMenuBar* GetMenuBar() const { return m_menuBar; }
    // The accelerator table in use: the open tour's in its workspaces, else the main table.
    uint32_t GetAcceleratorTable() const;
    KVAppAccelerators* GetAccelerators() const { return m_accelerators; }

    // ---- ribbon ----
    KVAppRibbonBar* GetRibbonBar() const { return m_ribbon; }
    const KVAppRibbonBuilder* GetRibbonContent() const { return m_ribbonContent.get(); }
    KVAppRibbonCaption* GetRibbonCaption() const { return m_ribbonCaption.get(); }
    // The Edit panel after the document flags changed.
    void RebuildEditPanel();
    KVAppContextCategories* GetContextCategories() const { return m_contexts.get(); }
    // Id 0 hides every contextual category and shows the current main set again.
    void ShowContextCategory(uint32_t contextId, bool activate) override;
    void HideContextCategory(uint32_t contextId) override;
    // A theme asset's category built again from its design values; the asset keeps it as its
    // design marker and its context id as its design value.
    void BuildContextCategory(KVOAsset* asset);
    // Removes a design element's own category and makes sure the element has a context id;
    // nothing for another asset.
    void ResetContextCategory(KVOAsset* element);

    // ---- what the stage view asks of the frame (KVAppMainFrameStage.cpp) ----
    void Beep() override;
    void ShowWarning(uint32_t textId, uint32_t warningBit) override;
    void RunIdleUpdate() override;
    void ResetStageZoom() override;
    // The stage toolbar's colour in the current looks.
    QColor GetStageColor() const;
    // The open tour's stage takes the colours of the look in use.
    void FollowStageLook();

    int64_t OnPrivateMessage(const kvp::PrivateMessage& message) override;
    std::vector<kvp::CommandTarget*> RouteTargets() override;

    static constexpr uint32_t kMsgFontListBuilt = 0x7F01;
    static constexpr uint32_t kMsgActivateApp = 0x001C;

protected:
    void OnTimer(uint32_t id) override;
    void OnDropFiles(const std::vector<std::string>& paths) override;
    bool OnClose() override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    // Each command item of the menu shows the first key that runs it in the main table.
    void ShowMenuKeys(class QMenu& menu) const;
    void BuildCaptionStrip();
    bool CreateRibbon();
    // Shows the ribbon categories of the current set and the active one.
    void SyncRibbon();
    // After contextual categories went: the categories of the ribbon mode, or the authoring set.
    void RestoreMainCategories();
    void RegisterFrameCommands();
    void ApplyFaceColor();
    void HideAllCategories();
    void ShowCategory(int index, bool show);
    void ActivateCategory(int index);
    void RedrawStatusBar();
    // Shows the web frame (null: none) and lets the other web frame go.
    void ActivateWebFrame(QWidget* frame);
    // A page chosen by its tab: the workspace it belongs to.
    void OnTabChosen(int index);

    KVOstrandApp& m_app;
    CKVAppMenuBar* m_menuBar = nullptr;
    KVAppAccelerators* m_accelerators = nullptr;  // owned by the frame as its child
    KVAppStatusBar* m_statusBar = nullptr;
    KVAppMovieWindow* m_captionMovie = nullptr;
    KVAppMovieWindow* m_titleMovie = nullptr;
    QString m_baseTitle;
    QString m_captionTitle;
    KVAppRibbonBar* m_ribbon = nullptr;
    std::unique_ptr<KVAppRibbonBuilder> m_ribbonContent;
    std::unique_ptr<KVAppRibbonCaption> m_ribbonCaption;
    std::unique_ptr<KVAppContextCategories> m_contexts;
    kvp::Document* m_openDocument = nullptr;
    std::array<bool, kCategoryCount> m_categoryShown{};
    int m_activeCategory = -1;
    int m_ribbonMode = -1;
    int m_workspace = -1;
    // The tour frame the "Authoring" workspace last showed: a tour that replaced it is shown anew.
    QPointer<QWidget> m_authoringFrame;
    int m_progressValue = -1;
    bool m_progressMarquee = true;
    bool m_fontProgress = false;
    KVAppInterfaceFonts m_fonts;
    kvp::CommandTarget* AttachStageText();  // the shown tour stage, reading the ribbon (KVAppMainFrameText.cpp)
    std::shared_ptr<class KVAppStageRibbon> m_stageText;
};
