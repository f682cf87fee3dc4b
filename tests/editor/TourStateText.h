// A tour's stops and their actions as text, each action as it stores itself: what a person's edits
// change, for tests that walk undo and redo through every state. (Counters that number new stops
// and actors move on and are left out.)
#pragma once

#include <string>

class KVPresentation;

namespace kvtest {

std::string TourStateText(KVPresentation& tour);

} // namespace kvtest
