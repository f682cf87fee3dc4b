// A pane's context menu built from a menu resource: each entry enabled by the pane's own rule and
// carried out by the pane, under the wait cursor.
#pragma once

#include <QMenu>

#include <cstdint>
#include <functional>

// Null when the program has no such menu.
QMenu* BuildPaneMenu(uint16_t resourceId, QWidget* parent, const std::function<bool(uint32_t id)>& enabled,
                     std::function<void(uint32_t id)> run);
