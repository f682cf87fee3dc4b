// A tour walked through edits, undo and redo.
#include "tests/editor/UndoWalk.h"

#include <gtest/gtest.h>

#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {

std::string TourStateText(KVPresentation& tour)
{
    std::string state;
    KVPresentationLayout* layout = tour.GetCurrentLayout();
    if (!layout)
        return state;
    for (int i = 0; i < layout->GetChildCount(); ++i) {
        KVPresentationPoint* point = layout->GetChildAt(i);
        state += "stop " + std::to_string(i) + ":";
        KVPresentationPointActionList* actions = point ? point->GetActionList() : nullptr;
        for (KVPOSITION pos = actions ? actions->GetHeadPosition() : nullptr; pos;) {
            KVPresentationPointAction* action = actions->GetNextAction(pos);
            const Bytes stored = StoreBytes([&](KVArchive& ar) { action->Serialize(ar); });
            state += " " + std::to_string(action->GetActorInstanceID()) + "/" +
                     action->GetSequenceActionName().ToUtf8() + "/" + std::to_string(stored.size()) + "/" +
                     std::to_string(std::hash<std::string>()(std::string(stored.begin(), stored.end())));
        }
        state += "\n";
    }
    return state;
}

void WalkEditsAndBack(KVPresentation& tour, const UndoWalk& walk, const std::vector<std::string>& edits)
{
    std::vector<std::string> states{TourStateText(tour)};
    const size_t stepsBefore = walk.undoNames().size();
    for (const std::string& edit : edits) {
        SCOPED_TRACE(edit);
        walk.perform(edit);
        EXPECT_EQ(GetUndoManager().groupDepth, 0u) << "the edit leaves no group open";
        EXPECT_EQ(walk.undoNames().size(), stepsBefore + states.size()) << "one step per edit";
        states.push_back(TourStateText(tour));
        EXPECT_NE(states.back(), states[states.size() - 2]) << "the edit changed the tour";
    }
    const std::vector<std::string> names = walk.undoNames();
    for (size_t undone = 1; undone < states.size(); ++undone) {
        SCOPED_TRACE("undo " + std::to_string(undone) + ": " + names[undone - 1]);
        walk.undo();
        EXPECT_EQ(TourStateText(tour), states[states.size() - 1 - undone]);
    }
    for (size_t redone = 1; redone < states.size(); ++redone) {
        SCOPED_TRACE("redo " + std::to_string(redone));
        walk.redo();
        EXPECT_EQ(TourStateText(tour), states[redone]);
    }
    EXPECT_EQ(walk.undoNames(), names) << "redo gives back every step under its name";
}

} // namespace kvtest
