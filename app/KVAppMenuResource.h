// A menu of the program's resources: titled popups of items, each a command id with its label
// and shortcut text, or a separator. Menus are stored as text (type "MENU"): "POPUP" and the
// title, then one item a line, an id followed by the quoted label and shortcut, or "SEPARATOR",
// up to the next "POPUP"; lines starting with "#" are comments.
#pragma once

#include <QMenu>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvp {
class CommandActions;
class CommandTarget;
}

class KVAppMenuResource {
public:
    struct Item {
        uint32_t id = 0;  // 0: a separator
        std::string label;
        std::string shortcut;
    };

    // Null for a malformed text: a line that is neither an item nor a separator, or no popup.
    static std::optional<KVAppMenuResource> Parse(std::string_view text);
    // The menu resource of the id; null when the program has none (or it is malformed).
    static std::optional<KVAppMenuResource> Load(uint16_t id);

    struct Popup {
        std::string title;
        std::vector<Item> items;
    };
    const std::vector<Popup>& GetPopups() const { return m_popups; }

    // A popup as a menu whose items send their commands through the frame's command routing and
    // take their states from its update handlers when the menu opens; null for a popup it lacks.
    std::unique_ptr<QMenu> Build(kvp::CommandActions& commands, size_t popup = 0, QWidget* parent = nullptr) const;
    // A popup as a context menu of one window: its items send their commands to `target` and take
    // their states from the target's update handlers when the menu opens.
    std::unique_ptr<QMenu> BuildFor(kvp::CommandTarget& target, size_t popup = 0, QWidget* parent = nullptr) const;

private:
    // The popup's items added to a new menu, each handed to `connect`; null for a popup it lacks.
    std::unique_ptr<QMenu> MakeMenu(size_t popup, QWidget* parent,
                                    const std::function<void(QMenu&, QAction&, uint32_t)>& connect) const;

    std::vector<Popup> m_popups;
};
