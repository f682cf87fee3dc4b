// The running program's stage edited as a person edits it: the title actor copied with Ctrl+C,
// pasted on another stop with Ctrl+V (both through the main frame's keys), dragged by its text with
// the pointer, deleted with Ctrl+Delete, stops added and deleted. Each edit is one undo step, and
// Ctrl+Z and Ctrl+Y walk the tour back and forward through every state it passed.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <string>
#include <vector>

#include "app/KVAppMainFrame.h"
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppActMap.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCommandIds.h"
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

class StageUndoWindowsTest : public MainFrameTourTest, public ::testing::WithParamInterface<Sequence> {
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

} // namespace
} // namespace kvtest
