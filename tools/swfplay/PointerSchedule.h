// Pointer actions a run does between frames, so that a movie's pointer handlers can be driven
// from the command line the same way on every run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kvtools {

struct PointerAction {
    long frame = 0;  // done just before this frame (from 1) is played
    int kind = 3;    // 3 move, 4 press, 5 release, as the player takes them
    int x = 0;       // stage pixels; a press or release happens where the last move left the pointer
    int y = 0;
};

// Reads "F:move:X:Y;F:down;F:up" (actions in the order given); nullopt when the text is malformed.
std::optional<std::vector<PointerAction>> ParsePointerSchedule(const std::string& text);

} // namespace kvtools
