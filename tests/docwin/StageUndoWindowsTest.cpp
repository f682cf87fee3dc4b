// The running program's stage edited as a person edits it: the title actor copied with Ctrl+C,
// pasted on another stop with Ctrl+V (both through the main frame's keys), dragged by its text with
// the pointer, deleted with Ctrl+Delete, stops added and deleted. Each edit is one undo step, and
// Ctrl+Z and Ctrl+Y walk the tour back and forward through every state it passed; a stop deleted
// from the stop strip comes back as the current stop.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <string>
#include <utility>
#include <vector>

#include "app/KVAppMainFrame.h"
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppActMap.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVAppTimelineToolbar.h"
#include "editor/KVStageCommandIds.h"
#include "panes/KVAppPresentationPointPreviewWindow.h"
#include "panes/KVAppPresentationPointWindow.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "tests/docwin/DocWindowsFixture.h"
#include "tests/editor/UndoWalk.h"

namespace kvtest {
namespace {

struct Sequence {
    const char* name;
    std::vector<std::string> edits;
    bool inAddedAct = false;  // the edits are made in an act added beside the first
};

// The running program with a tour of the sample theme on its stage.
class StageWindowsTest : public MainFrameTourTest {
protected:
    void SetUp() override
    {
        MainFrameTourTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(ApplySampleTheme());
        m_tour->GetFrame()->SwitchMode(KVOPresentation::kModePresentation);
        m_main->show();
        m_main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_main));
        Drain();
        m_stage = m_tour->GetStageView();
        ASSERT_NE(m_stage, nullptr);
    }

    KVOPresentation& Tour() { return *m_tour->GetDocument().GetPresentation(); }

    // As a person adds an act: the act map, Insert New Act right of the first act, a click on the
    // new act to make it current, and back to the stage.
    void EnterAddedAct()
    {
        ASSERT_TRUE(m_stage->RouteCommand(KVAppThemeSampleView::kLayoutEditModeCommand));
        Drain();
        KVAppActMap* map = m_stage->GetActMap();
        ASSERT_NE(map, nullptr);
        KVPresentationLayout* root = Tour().GetPresentationLayout();
        const KVRect first = map->ActRect(root);
        map->HitTestActMap(QPoint(first.right + (first.bottom - first.top) / 4, (first.top + first.bottom) / 2));
        ASSERT_TRUE(map->RunCommand(KVAppActMap::kInsertNewAct));
        Drain();
        KVPresentationLayout* act = root->GetCascadeLayout();
        ASSERT_NE(act, nullptr);
        const KVRect r = map->ActRect(act);
        const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(centre), QPointF(map->mapToGlobal(centre)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(map, &event);
        }
        Drain();
        ASSERT_TRUE(m_stage->RouteCommand(KVAppThemeSampleView::kPointEditModeCommand));
        Drain();
        ASSERT_EQ(Tour().GetCurrentLayout(), act) << "the new act is current";
    }
    static void Drain()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    std::vector<std::string> UndoNames()
    {
        std::vector<std::string> names;
        KVPOSITION pos = nullptr;
        while (const KVString* name = m_tour->GetDocument().GetUndoStack().FindNextGroup(pos))
            names.push_back(name->ToUtf8());
        return names;
    }

    // The middle of the title text of the (only or topmost) title on the current stop, where a
    // person takes hold of the banner.
    QPoint TitleText()
    {
        KVPresentationRenderer* renderer = m_tour->GetDocument().GetRenderer();
        KVPresentationPointActionList* actions = Tour().GetCurrentPoint()->GetActionList();
        KVRenderActionDisplayObject* text = nullptr;
        // The stage's frames bring a new actor's clip.
        (void)QTest::qWaitFor([&] {
            for (KVPOSITION pos = actions->GetHeadPosition(); pos;) {
                const int32_t id = actions->GetNextAction(pos)->GetActorInstanceID();
                if (KVRenderActionMovieClip* actor = renderer->FindClipByInstanceID(id))
                    if (KVRenderActionDisplayObject* found = actor->FindChildByName(KVString(u"mTitle")))
                        text = found;
            }
            return text != nullptr;
        });
        EXPECT_NE(text, nullptr) << "a title on the stop";
        if (!text)
            return {};
        const KVRect window = renderer->StageRectToWindow(text->GetWorldBounds());
        const KVPoint origin = m_stage->GetStageOrigin();
        return QPoint((window.left + window.right) / 2 + origin.x, (window.top + window.bottom) / 2 + origin.y);
    }
    QPoint EmptyStage()
    {
        const KVRect r = m_stage->GetStageRect();
        return QPoint(r.left + 8, r.bottom - 8);
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(m_stage->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(m_stage, &event);
    }
    void Click(QPoint at)
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        Drain();
    }
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 8; ++step)
            Mouse(QEvent::MouseMove, from + (to - from) * step / 8, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        Drain();
    }
    // A key typed with the stage focused, as the main frame's keys see it first.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        m_stage->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), m_stage);
        QTest::keyClick(m_stage, key, modifiers);
        Drain();
    }

    void Perform(const std::string& edit)
    {
        if (edit == "paste") {
            Click(EmptyStage());
            Key(Qt::Key_V, Qt::ControlModifier);
        } else if (edit == "drag") {
            const QPoint at = TitleText();
            Drag(at, at + QPoint(30, 18));
        } else if (edit == "delete") {
            Click(TitleText());
            Key(Qt::Key_Delete, Qt::ControlModifier);
        } else if (edit == "add stop") {
            ASSERT_TRUE(m_stage->RouteCommand(kvstage::kAddPoint));
        } else if (edit == "delete stop") {
            m_stage->OnDeleteScene(Tour().GetCurrentPoint());
        } else {
            FAIL() << "no edit " << edit;
        }
        Drain();
    }

    KVAppThemeSampleView* m_stage = nullptr;
};

class StageUndoWindowsTest : public StageWindowsTest, public ::testing::WithParamInterface<Sequence> {
protected:
    void SetUp() override
    {
        StageWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Two stops of their own; the title goes on the second, and the person goes back to the
        // first to paste it there.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(m_stage->RouteCommand(kvstage::kAddPoint));
        Drain();
        KVOAsset* title = GalleryTitleActor(*m_tour);
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(DropOnStageCentre(*m_stage, *title));
        QGuiApplication::clipboard()->clear();
        Click(TitleText());
        Key(Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(m_stage->RouteCommand(kvstage::kGoToPreviousScene));
        Drain();
        ASSERT_TRUE(m_stage->CanPaste()) << "Ctrl+C copied the title";
        ASSERT_EQ(GetUndoManager().groupDepth, 0u);
    }
};

TEST_P(StageUndoWindowsTest, EveryEditIsOneStepAndTheKeysWalkThroughEveryState)
{
    if (GetParam().inAddedAct) {
        ASSERT_NO_FATAL_FAILURE(EnterAddedAct());
    }
    KVPresentationLayout* act = Tour().GetCurrentLayout();
    WalkEditsAndBack(Tour(),
                     {[this](const std::string& edit) { Perform(edit); }, [this] { return UndoNames(); },
                      [this] { Key(Qt::Key_Z, Qt::ControlModifier); }, [this] { Key(Qt::Key_Y, Qt::ControlModifier); }},
                     GetParam().edits);
    for (const std::string& name : UndoNames())
        EXPECT_FALSE(name.ends_with(": ")) << "a step names what it changed: " << name;
    // Undoing the last edit once more leaves a stop of the act the edits were made in current.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Tour().GetCurrentLayout(), act);
    EXPECT_NE(Tour().GetCurrentPoint(), nullptr);
}

const Sequence kSequences[] = {
    {"PasteDrag", {"paste", "drag"}},
    {"PasteDragDelete", {"paste", "drag", "delete"}},
    {"PasteDragAddStopDeleteStop", {"paste", "drag", "add stop", "delete stop"}},
    {"AddStopDeleteStopInAnAddedAct", {"add stop", "delete stop"}, true},
};

INSTANTIATE_TEST_SUITE_P(Sequences, StageUndoWindowsTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// Delete Scene from the stop strip on one of three stops added to an added act, then the keys'
// undo, redo and undo again: each time the stop the step comes back to is current in the tour, lit
// in the stop strip, named in the sequencer's title and drawn on the stage.
struct StopDeletion {
    const char* name;
    int deleted;  // which of the three stops
};

class StopDeletionWindowsTest : public StageWindowsTest, public ::testing::WithParamInterface<StopDeletion> {
protected:
    KVAppPresentationPointPreviewWindow* Strip()
    {
        auto* frame = dynamic_cast<KVAppThemeFrame*>(m_app.GetDocumentFrame());
        return frame ? dynamic_cast<KVAppPresentationPointPreviewWindow*>(
                           frame->GetPane(KVAppThemeFrame::kCurrentPage)->widget())
                     : nullptr;
    }
    KVAppPresentationPointWindow* PaneOf(KVPresentationPoint* point)
    {
        KVAppPresentationPointPreviewWindow* strip = Strip();
        for (int i = 0; strip && i < strip->GetPaneCount(); ++i)
            if (strip->GetPane(i)->GetPoint() == point)
                return strip->GetPane(i);
        return nullptr;
    }
    QString SequencerTitle()
    {
        auto* frame = dynamic_cast<KVAppThemeFrame*>(m_app.GetDocumentFrame());
        auto* sequencer = frame ? dynamic_cast<KVAppTimelineToolbar*>(frame->GetPane(KVAppThemeFrame::kSequencer)->widget())
                                : nullptr;
        return sequencer ? sequencer->GetTimeline().GetTitle() : QString();
    }
    bool StageShowsActor(int32_t actor)
    {
        return m_tour->GetDocument().GetRenderer()->FindClipByInstanceID(actor) != nullptr;
    }

    // The stop current everywhere a person sees it; `titled` when it is the stop the title
    // actor enters on.
    void ExpectShown(KVPresentationLayout* act, KVPresentationPoint* stop, int stopCount, bool titled)
    {
        EXPECT_EQ(Tour().GetCurrentLayout(), act);
        EXPECT_EQ(Tour().GetCurrentPoint(), stop) << "current is stop " << act->GetChildIndex(Tour().GetCurrentPoint());
        EXPECT_EQ(act->GetChildCount(), stopCount);
        EXPECT_EQ(SequencerTitle(), QStringLiteral("Scene: %1").arg(act->GetChildIndex(stop) + 1));
        KVAppPresentationPointPreviewWindow* strip = Strip();
        ASSERT_NE(strip, nullptr);
        KVAppPresentationPointWindow* lit = nullptr;
        for (int i = 0; i < strip->GetPaneCount(); ++i)
            if (strip->GetPane(i)->isVisibleTo(strip) && strip->GetPane(i)->IsSelected()) {
                EXPECT_EQ(lit, nullptr) << "one pane lit";
                lit = strip->GetPane(i);
            }
        ASSERT_NE(lit, nullptr) << "the strip lights the current stop";
        EXPECT_EQ(lit->GetPoint(), stop) << "the strip lights stop " << act->GetChildIndex(lit->GetPoint());
        EXPECT_EQ(lit->GetLayout(), act);
        // The stage's frames bring or take the actor's clip.
        EXPECT_TRUE(QTest::qWaitFor([&] { return StageShowsActor(m_title) == titled; }, 3000))
            << (titled ? "the stage does not show the stop's title" : "the stage shows a title the stop does not have");
    }

    int32_t m_title = 0;
};

TEST_P(StopDeletionWindowsTest, TheStopUndoBringsBackIsCurrentEverywhere)
{
    ASSERT_NO_FATAL_FAILURE(EnterAddedAct());
    KVPresentationLayout* act = Tour().GetCurrentLayout();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_stage->RouteCommand(kvstage::kAddPoint));
    Drain();
    ASSERT_EQ(act->GetChildCount(), 4);
    std::vector<KVRef<KVPresentationPoint>> stops;
    for (int i = 1; i <= 3; ++i)
        stops.emplace_back(act->GetChildAt(i));
    // The title enters on the third stop only: the stage tells that stop from the others.
    KVOAsset* title = GalleryTitleActor(*m_tour);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(DropOnStageCentre(*m_stage, *title));
    Drain();
    KVPresentationPointActionList* actions = stops[2]->GetActionList();
    ASSERT_FALSE(actions->IsEmpty());
    KVPOSITION first = actions->GetHeadPosition();
    m_title = actions->GetNextAction(first)->GetActorInstanceID();
    for (int i = 3; i > GetParam().deleted; --i)
        ASSERT_TRUE(m_stage->RouteCommand(kvstage::kGoToPreviousScene));
    Drain();
    KVPresentationPoint* deleted = stops[static_cast<size_t>(GetParam().deleted - 1)].get();
    // The stop after the one deleted takes its place, or the one before when it was the last.
    KVPresentationPoint* after = GetParam().deleted == 3 ? stops[1].get() : stops[2].get();
    {
        SCOPED_TRACE("before");
        ExpectShown(act, deleted, 4, deleted == stops[2].get());
    }
    KVAppPresentationPointWindow* pane = PaneOf(deleted);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->RunCommand(KVAppPresentationPointWindow::kCmdDeleteScene));
    Drain();
    {
        SCOPED_TRACE("deleted");
        ExpectShown(act, after, 3, after == stops[2].get());
    }
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Z, "undone"}, {Qt::Key_Y, "redone"}, {Qt::Key_Z, "undone again"}};
    for (const auto& [key, what] : steps) {
        SCOPED_TRACE(what);
        Key(key, Qt::ControlModifier);
        if (key == Qt::Key_Z)
            ExpectShown(act, deleted, 4, deleted == stops[2].get());
        else
            ExpectShown(act, after, 3, after == stops[2].get());
    }
}

const StopDeletion kDeletions[] = {{"TheLastOfThree", 3}, {"TheSecondOfThree", 2}};

INSTANTIATE_TEST_SUITE_P(Stops, StopDeletionWindowsTest, ::testing::ValuesIn(kDeletions),
                         [](const ::testing::TestParamInfo<StopDeletion>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvtest
