// Sequences of stage edits driven through the view: every edit becomes one undo step of its own,
// undoing them all walks the tour back through each earlier state, and redoing walks it forward.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <string>
#include <vector>

#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVStageCommandIds.h"
#include "tests/editor/StageTestSupport.h"
#include "tests/editor/TourStateText.h"

namespace kvtest {
namespace {

struct Sequence {
    const char* name;
    // Set-up edits that record nothing, then the edits that each make one step.
    std::vector<std::string> setUp;
    std::vector<std::string> edits;
};

class StageUndoSequenceTest : public StageTest, public ::testing::WithParamInterface<Sequence> {
protected:
    std::string TourState() { return TourStateText(Tour()); }

    // The edits the sequences are made of, each as a person does it on the stage.
    void Perform(const std::string& edit)
    {
        if (edit == "copy title") {
            // Copying changes nothing: it is the setting-up of a paste, not an edit.
            View().SelectActorByInstanceID(m_title, false, true);
            View().OnCopy();
        } else if (edit == "next stop") {
            View().RouteCommand(kvstage::kGoToNextScene);
        } else if (edit == "paste") {
            View().OnPaste();
        } else if (edit == "drag") {
            const QPoint at = TitleOnlyPoint();
            Drag(at, at + QPoint(30, 18));
        } else if (edit == "add stop while pressed") {
            // A command that comes while the pointer still holds an actor (a key, a timer) ends
            // the gesture the press began.
            const QPoint at = TitleOnlyPoint();
            Press(at);
            View().OnAddPoint();
            Release(at);
        } else if (edit == "nudge") {
            Click(TitleOnlyPoint());
            Key(Qt::Key_Right);
        } else if (edit == "delete actor") {
            Click(TitleOnlyPoint());
            Key(Qt::Key_Delete, Qt::ControlModifier);
        } else if (edit == "add stop") {
            View().OnAddPoint();
        } else if (edit == "delete stop") {
            View().OnDeleteScene(Tour().GetCurrentPoint());
        } else {
            FAIL() << "no edit " << edit;
        }
    }
};

TEST_P(StageUndoSequenceTest, EveryEditIsOneStepAndUndoRedoWalkThroughEveryState)
{
    const Sequence& sequence = GetParam();
    {
        QGuiApplication::clipboard()->clear();
        for (const std::string& edit : sequence.setUp)
            Perform(edit);
        ASSERT_EQ(GetUndoManager().groupDepth, 0u);
        std::vector<std::string> states{TourState()};
        const size_t stepsBefore = UndoNames().size();
        for (const std::string& edit : sequence.edits) {
            SCOPED_TRACE(edit);
            Perform(edit);
            EXPECT_EQ(GetUndoManager().groupDepth, 0u) << "the edit leaves no group open";
            EXPECT_EQ(UndoNames().size(), stepsBefore + states.size()) << "one step per edit";
            states.push_back(TourState());
            EXPECT_NE(states.back(), states[states.size() - 2]) << "the edit changed the tour";
        }
        const std::vector<std::string> names = UndoNames();
        for (size_t undone = 1; undone < states.size(); ++undone) {
            SCOPED_TRACE("undo " + std::to_string(undone) + ": " + names[undone - 1]);
            m_document->OnEditUndo();
            EXPECT_EQ(TourState(), states[states.size() - 1 - undone]);
        }
        for (size_t redone = 1; redone < states.size(); ++redone) {
            SCOPED_TRACE("redo " + std::to_string(redone));
            m_document->OnEditRedo();
            EXPECT_EQ(TourState(), states[redone]);
        }
        EXPECT_EQ(UndoNames(), names) << "redo gives back every step under its name";
    }
}

const Sequence kSequences[] = {
    {"DragThenStopEdits", {}, {"drag", "add stop", "delete stop", "add stop"}},
    {"PasteOnAnotherStopDragDeleteStops", {"copy title", "next stop"},
     {"paste", "drag", "delete actor", "add stop", "delete stop"}},
    {"NudgeDragDelete", {}, {"nudge", "drag", "delete actor"}},
    {"TwoDrags", {}, {"drag", "drag"}},
    {"AddStopWhilePressedThenMore", {}, {"add stop while pressed", "add stop", "delete stop", "drag"}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, StageUndoSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvtest
