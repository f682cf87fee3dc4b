// Command ids and their update state: what a menu item or button shows for one command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kvp {

// The state an update handler fills in. Fields left unset keep what the element shows.
struct CommandUI {
    uint32_t id = 0;
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<bool> radio;  // a radio mark, shown in place of a check mark
    std::optional<std::string> text;
    bool handled = false;  // some target answered the update

    void Enable(bool on = true) { enabled = on; handled = true; }
    void SetCheck(bool on = true) { checked = on; handled = true; }
    void SetRadio(bool on = true) { radio = on; handled = true; }
    void SetText(std::string value) { text = std::move(value); handled = true; }
};

} // namespace kvp
