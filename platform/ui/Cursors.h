// Cursors by resource id, and the wait cursor for the length of a scope.
#pragma once

#include <cstdint>

class QCursor;

namespace kvp {

// 324 pointing hand, 326 closed hand, 339 I-beam, the stage handles' 329-332, 336 and 387; any
// other id the arrow.
QCursor CursorById(uint32_t id);
// The cursor of a player's pointer answer: kind 1 cursor 324, 2 cursor 326, 3 cursor 339, else the arrow.
QCursor CursorForPointerKind(int kind);

class WaitCursor {
public:
    WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor();
};

} // namespace kvp
