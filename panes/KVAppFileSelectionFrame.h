// The frame of the "Presentations" workspace: the start page. It holds one view of the recent
// tours, opens the file the user picks there (closing every open tour first), creates new tours,
// keeps its own docking layout in the profile and brings the "Presentations" workspace up
// whenever it becomes active.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/FrameWindow.h"

class KVAppRecentFileList;
class KVAppStartPageView;

class KVAppFileSelectionFrame : public kvp::FrameWindow {
public:
    // Private messages: open a file (the path in the second parameter), a tour has closed.
    static constexpr uint32_t kMsgOpenFile = 0x613;
    static constexpr uint32_t kMsgDocumentClosed = 0x614;
    static constexpr uint32_t kResourceId = 134;
    static constexpr uint32_t kLayoutSectionString = 235;

    using ViewFactory = std::function<KVAppStartPageView*(QWidget* parent)>;

    // Creates the frame and its view (made by the factory; a plain start-page view without one)
    // and loads the frame's docking layout.
    explicit KVAppFileSelectionFrame(KVAppRecentFileList* recentFiles, const ViewFactory& makeView = {},
                                     QWidget* parent = nullptr);
    // Saves the docking layout.
    ~KVAppFileSelectionFrame() override;

    // Lays the view's file buttons out again.
    void UpdateRecentFiles();
    // The frame became (or stopped being) the active one.
    void OnMDIActivate(bool activated);
    // Opens the path as the message 0x613 does: 1, or 0 for an empty path or a cancelled save prompt.
    int64_t OpenPickedFile(const std::string& path);
    // "New Tour".
    void OnFileNew();

    KVAppStartPageView* GetView() const { return m_view; }
    const std::string& GetPendingPath() const { return m_pendingPath; }
    // The profile section of the docking layout.
    static std::string LayoutSection();
    void SaveWorkspaceLayout();
    void LoadWorkspaceLayout();

    int64_t OnPrivateMessage(const kvp::PrivateMessage& message) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RegisterCommands();
    void StopPreviews();
    void SwitchWorkspace(uint32_t command);

    KVAppRecentFileList* m_recentFiles;
    KVAppStartPageView* m_view = nullptr;
    std::string m_pendingPath;
};
