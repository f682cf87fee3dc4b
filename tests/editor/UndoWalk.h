// Walking a tour through a sequence of edits and back: the tour's stops and actions as text, and a
// check that each edit is one undo step of its own and that undoing them all and redoing them all
// passes through every state the tour had.
#pragma once

#include <functional>
#include <string>
#include <vector>

class KVPresentation;

namespace kvtest {

// The tour's stops and their actions, each action as it stores itself: what a person's edits
// change. (Counters that number new stops and actors move on and are left out.)
std::string TourStateText(KVPresentation& tour);

struct UndoWalk {
    std::function<void(const std::string&)> perform;  // one edit, by its name
    std::function<std::vector<std::string>()> undoNames;  // the undo steps, newest first
    std::function<void()> undo;
    std::function<void()> redo;
};

// Performs the edits, expecting each to leave no group open and to be one step that changes the
// tour; then undoes all and redoes all, expecting the tour in each state again and the steps back
// under their names.
void WalkEditsAndBack(KVPresentation& tour, const UndoWalk& walk, const std::vector<std::string>& edits);

} // namespace kvtest
