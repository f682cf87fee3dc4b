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
#include "tests/editor/UndoWalk.h"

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
    QGuiApplication::clipboard()->clear();
    for (const std::string& edit : sequence.setUp)
        Perform(edit);
    ASSERT_EQ(GetUndoManager().groupDepth, 0u);
    WalkEditsAndBack(Tour(), {[this](const std::string& edit) { Perform(edit); }, [this] { return UndoNames(); },
                              [this] { m_document->OnEditUndo(); }, [this] { m_document->OnEditRedo(); }},
                     sequence.edits);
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
