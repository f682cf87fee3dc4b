// Windows virtual-key codes of the toolkit's keys, in one table, for the players and editors
// that expect them.
#pragma once

#include <cstdint>

namespace kvp {

// The virtual-key code of a Qt::Key; 0 for keys without one.
uint16_t VirtualKeyFromQtKey(int qtKey);

} // namespace kvp
