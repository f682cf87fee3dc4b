// The actions of one frame, one per command id: triggering one routes its command, and their
// enable, check, radio and text states come from the update handlers, run when the application
// is idle and before a menu opens.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QAction;
class QMenu;
class QObject;
class QTimer;

namespace kvp {

class CommandTarget;

class CommandActions {
public:
    // `root` is where commands start (the frame); `owner` parents the actions.
    CommandActions(CommandTarget& root, QObject* owner);
    CommandActions(const CommandActions&) = delete;
    CommandActions& operator=(const CommandActions&) = delete;
    ~CommandActions();

    // The action of the id, made on first use. `prompt` is "status text\ntooltip", as command
    // prompts are written; the part after the line break becomes the tooltip.
    QAction* Action(uint32_t id, const std::string& label = {}, const std::string& prompt = {});
    QAction* Find(uint32_t id) const;

    // Adds the action to the menu and updates the menu's actions each time it is about to open.
    QAction* AddToMenu(QMenu& menu, uint32_t id, const std::string& label, const std::string& prompt = {});
    void WatchMenu(QMenu& menu);

    // Runs every update handler now.
    void UpdateAll();
    // Asks for UpdateAll at the next idle moment (after the pending events).
    void UpdateAtIdle();
    // Runs after every UpdateAll: what the frame refreshes at idle besides command states.
    void SetIdleHook(std::function<void()> hook) { m_idleHook = std::move(hook); }

private:
    void Apply(QAction& action, uint32_t id);

    CommandTarget& m_root;
    QObject* m_owner;
    std::map<uint32_t, QAction*> m_actions;  // owned by m_owner
    QTimer* m_idle;                           // owned by m_owner
    std::function<void()> m_idleHook;
};

} // namespace kvp
