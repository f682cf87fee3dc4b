// The main frame of the window layer: tabbed views in the middle, docking panes around them
// whose layout is kept per mode in the profile, commands routed frame -> active view ->
// document, window timers by id, private messages and files dropped from the desktop.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CommandActions.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/PrivateMessage.h"
#include "platform/ui/WindowTimers.h"

class QDockWidget;
class QStyle;
class QTabWidget;

namespace kvp {

class Profile;
class View;
class VisualManagerHolder;

class FrameWindow : public QMainWindow, public CommandTarget, public MessageReceiver {
public:
    explicit FrameWindow(QWidget* parent = nullptr);
    ~FrameWindow() override;

    CommandActions& GetCommands() { return *m_commands; }

    // ---- views ----
    void AddView(View* view, const std::string& title);
    void RemoveView(View* view);
    View* GetActiveView() const;
    void SetActiveView(View* view);
    QTabWidget& GetTabs() { return *m_tabs; }

    // ---- docking panes ----
    // The pane's object name identifies it in saved layouts; it must be set and unique.
    void AddPane(QDockWidget* pane, Qt::DockWidgetArea area);
    // The dividers between the panes, the panes' captions and the tabs of the pages and of panes
    // grouped under tabs, and the views' own tab rows, are drawn by the looks from now on; they
    // must outlive the frame.
    void UseFrameLooks(const VisualManagerHolder& looks);
    // The layout of the panes under an entry of a profile section; false when nothing was saved
    // or the saved layout does not fit.
    bool SaveLayout(Profile& profile, const std::string& section) const;
    bool LoadLayout(const Profile& profile, const std::string& section);

    // ---- timers ----
    void SetTimer(uint32_t id, uint32_t periodMs) { m_timers.SetTimer(id, periodMs); }
    bool KillTimer(uint32_t id) { return m_timers.KillTimer(id); }
    bool IsTimerRunning(uint32_t id) const { return m_timers.IsRunning(id); }

    std::vector<CommandTarget*> RouteTargets() override;
    int64_t OnPrivateMessage(const PrivateMessage& message) override { return 0; }

protected:
    virtual void OnTimer(uint32_t id) {}
    // Files dropped from the desktop, local paths in order.
    virtual void OnDropFiles(const std::vector<std::string>& paths) {}
    // The close button or a close command: true lets the window close.
    virtual bool OnClose() { return true; }

    void closeEvent(QCloseEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class IdleWatcher;
    class TabRowWatcher;

    QTabWidget* m_tabs;
    QStyle* m_lookStyle = nullptr;
    std::unique_ptr<CommandActions> m_commands;
    WindowTimers m_timers;
    std::unique_ptr<IdleWatcher> m_idle;
    std::unique_ptr<TabRowWatcher> m_tabRows;
};

} // namespace kvp
