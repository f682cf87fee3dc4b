// The frame of an open tour: the tab view in the middle, the five docking panes around it, and the
// tour's authoring sub-modes, each with its own pane layout kept in the profile.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/FrameWindow.h"

class KVAppThemeDoc;
class KVAppThemeView;
class QDockWidget;

class KVAppThemeFrame : public kvp::FrameWindow {
public:
    // The panes in creation order.
    enum Pane { kSequencer, kTourMedia, kCurrentPage, kGallery, kPresentationActs, kPaneCount };
    // Layout keys (string ids formatted with the profile path).
    static constexpr uint32_t kLayoutTheme = 230;
    static constexpr uint32_t kLayoutPresentation = 231;
    static constexpr uint32_t kLayoutInteractive = 232;
    static constexpr uint32_t kLayoutPublish = 233;

    // Mode commands and what they switch to.
    static constexpr uint32_t kModeAssets = 33420;
    static constexpr uint32_t kModeSample = 33421;
    static constexpr uint32_t kModeSelectTheme = 33430;
    static constexpr uint32_t kModePresentation = 33431;
    static constexpr uint32_t kModePublish = 33432;
    static constexpr uint32_t kModeMediaAssets = 33433;
    static constexpr uint32_t kModePropertyInfo = 33435;
    static constexpr uint32_t kCloseTour = 57602;
    static constexpr uint32_t kSaveAndCloseTour = 33346;

    // Creates the panes, lays them out for the document's mode and takes the tab view as its
    // central widget (the view belongs to the frame from then on).
    KVAppThemeFrame(KVAppThemeDoc* document, KVAppThemeView* view, QWidget* parent = nullptr);
    ~KVAppThemeFrame() override;

    KVAppThemeView* GetTabView() const { return m_view; }
    // The tour has closed; the frame is about to go.
    void ForgetDocument() { m_document = nullptr; }
    QDockWidget* GetPane(Pane pane) const { return m_panes[static_cast<size_t>(pane)]; }
    // The window a pane shows; the pane owns it from then on.
    void SetPaneContent(Pane pane, QWidget* content);
    static uint32_t PaneId(Pane pane);

    uint32_t GetCurrentLayout() const { return m_currentLayout; }
    // The layout a mode uses; nothing for modes that keep the current one.
    static std::optional<uint32_t> LayoutForMode(int mode, bool layoutStop);
    // The profile section a layout is saved under.
    static std::string LayoutKey(uint32_t layoutId);

    bool CreatePanes();
    void InitDockingLayouts();
    bool LoadWorkspaceLayout(uint32_t layoutId);
    void SaveWorkspaceLayout(uint32_t layoutId);
    // Brings panes, ribbon and status bar in line with the document's mode.
    void UpdateWorkspaceLayout();
    void SwitchMode(int mode);
    // The document's mode: 10 without a presentation, 0 without a document.
    int GetMode() const;
    // The frame is being activated or left: leaving saves the current layout.
    void OnMDIActivate(bool activate);
    void OnUpdateFrameTitle();
    void TogglePane(Pane pane);
    // Whether the main frame shows the tour (its Authoring workspace) rather than another page.
    bool IsShownWorkspace() const;

    std::vector<kvp::CommandTarget*> RouteTargets() override;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RegisterCommands();
    bool LayoutStop() const;
    void ShowDefaultPanes(uint32_t layoutId);
    // Panes squeezed to their title (a layout saved before the frame had its size) get their
    // initial sizes once the frame is shown at its own size.
    void FitSqueezedPanes();
    void FitSqueezedPanesLater();

    KVAppThemeDoc* m_document;
    KVAppThemeView* m_view;
    std::array<QDockWidget*, kPaneCount> m_panes{};
    uint32_t m_currentLayout = 0;
    // Set once the tour has been on a page past the theme page: it has a theme and may go back.
    bool m_leftThemePage = false;
};
