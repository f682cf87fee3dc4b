// The stop strip on a sample tour: its panes follow the layout's stops, the current stop, undo,
// and the scene commands and pause time of a pane.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "assets/product/KVOPresentation.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppPresentationPointPreviewWindow.h"
#include "panes/KVAppIntegratedToolBar.h"
#include "panes/KVAppPresentationPointWindow.h"
#include "platform/ui/PrivateMessage.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

using Pane = KVAppPresentationPointWindow;

class StageReceiver : public QWidget, public kvp::MessageReceiver {
public:
    using QWidget::QWidget;
    int64_t OnPrivateMessage(const kvp::PrivateMessage& message) override
    {
        messages.push_back(message.message);
        points.push_back(std::any_cast<KVPresentationPoint*>(message.lParam));
        return 1;
    }
    std::vector<uint32_t> messages;
    std::vector<KVPresentationPoint*> points;
};

class StopStripTest : public kvtest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_document = NewTour();
        m_frame = std::make_unique<QWidget>();
        m_stage = new StageReceiver(m_frame.get());
        m_strip = new KVAppPresentationPointPreviewWindow(m_frame.get());
        m_strip->resize(200, 600);
        m_frame->show();
        {
            KVUndoGroup group(u"Add Points");
            Tour()->AddPoint();
            Tour()->AddPoint();
        }
        m_strip->SetPresentation(Tour(), nullptr);
    }
    void TearDown() override
    {
        m_frame.reset();
        m_document.reset();
        DocumentTest::TearDown();
    }
    KVOPresentation* Tour() { return m_document->GetPresentation(); }
    KVPresentationLayout* Layout() { return Tour()->GetCurrentLayout(); }
    // The first pane that shows a stop other than stop 0.
    Pane* PaneOfPoint(int point)
    {
        return m_strip->GetPane(point + 1);
    }

    std::unique_ptr<KVPresentationDocument> m_document;
    std::unique_ptr<QWidget> m_frame;
    StageReceiver* m_stage = nullptr;
    KVAppPresentationPointPreviewWindow* m_strip = nullptr;
};

TEST_F(StopStripTest, PanesFollowTheLayoutsStops)
{
    const bool zeroHidden = !Layout()->GetParentLayout() && !Layout()->ShowsLayoutPoint();
    EXPECT_EQ(m_strip->GetShownStopCount(), Layout()->GetChildCount() - (zeroHidden ? 1 : 0));
    EXPECT_EQ(m_strip->GetPane(0)->isVisibleTo(m_strip), !zeroHidden);
    const Pane* first = m_strip->GetPane(zeroHidden ? 1 : 0);
    EXPECT_EQ(first->pos(), QPoint(6, 8));
    EXPECT_EQ(PaneOfPoint(1)->GetPoint(), Layout()->GetChildAt(2));
    EXPECT_TRUE(m_strip->IsVertical());
    EXPECT_EQ(m_strip->GetThumbnailSize().width(),
              200 - m_strip->findChild<QScrollBar*>()->sizeHint().width() - 12 - 1);

    // A square strip is still a column; a wide one is a row.
    m_strip->resize(300, 300);
    EXPECT_TRUE(m_strip->IsVertical());
    m_strip->resize(600, 150);
    EXPECT_FALSE(m_strip->IsVertical());
    EXPECT_GT(PaneOfPoint(1)->x(), PaneOfPoint(0)->x());
}

TEST_F(StopStripTest, AStripWithoutRoomKeepsItsThumbnailsSmall)
{
    // A row with no height (a pane not laid out yet) or a column with no width.
    for (const QSize size : {QSize(600, 0), QSize(0, 600), QSize(600, 10)}) {
        m_strip->resize(size);
        const QSize thumbnail = m_strip->GetThumbnailSize();
        EXPECT_LE(thumbnail.width(), std::max(size.width(), 1)) << size.width() << "x" << size.height();
        EXPECT_LE(thumbnail.height(), std::max(size.height(), 1)) << size.width() << "x" << size.height();
    }
}

// Docked at the bottom of a small (or scaled) window, the pane is squeezed no further than a row
// of thumbnails that still show their stops.
TEST_F(StopStripTest, ADockedStripKeepsARowOfThumbnails)
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    auto* dock = new QDockWidget(QStringLiteral("Current Page"), &window);
    dock->setObjectName(dock->windowTitle());
    m_strip->setParent(nullptr);
    dock->setWidget(m_strip);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    window.resize(800, 300);
    window.show();
    window.resizeDocks({dock}, {20}, Qt::Vertical);
    QApplication::processEvents();
    EXPECT_FALSE(m_strip->IsVertical());
    EXPECT_GE(m_strip->GetThumbnailSize().height(), KVAppPresentationPointPreviewWindow::kMinimumThumbnail);
    EXPECT_GE(PaneOfPoint(0)->height(), KVAppPresentationPointPreviewWindow::kMinimumThumbnail);
    dock->setWidget(nullptr);
    m_strip->setParent(m_frame.get());
}

TEST_F(StopStripTest, UndoRebuildsOnceAfterTheUndoHasRun)
{
    const int stops = m_strip->GetShownStopCount();
    const int rebuilds = m_strip->GetRebuildCount();
    m_document->OnEditUndo();
    EXPECT_EQ(m_strip->GetShownStopCount(), stops - 2);
    EXPECT_GE(m_strip->GetRebuildCount(), rebuilds + 1);
    for (int i = 0; i < m_strip->GetPaneCount(); ++i) {
        if (m_strip->GetPane(i)->GetPoint()) {
            EXPECT_LT(i, Layout()->GetChildCount()) << "no pane keeps a removed stop";
        }
    }
}

TEST_F(StopStripTest, AClickSendsTheStageToTheStop)
{
    QTest::mouseClick(PaneOfPoint(1), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(m_stage->messages, std::vector<uint32_t>{Pane::kGoToStop});
    EXPECT_EQ(m_stage->points[0], Layout()->GetChildAt(2));

    PaneOfPoint(1)->RunCommand(Pane::kCmdAddScene);
    PaneOfPoint(1)->RunCommand(Pane::kCmdDeleteScene);
    EXPECT_EQ(m_stage->messages, (std::vector<uint32_t>{Pane::kGoToStop, Pane::kAddScene, Pane::kDeleteScene}));
}

TEST_F(StopStripTest, SceneCommandStatesOnStopZeroAndOthers)
{
    Pane zero(nullptr, Tour(), true);
    zero.SetPoint(Layout(), Layout());
    Pane* other = PaneOfPoint(0);
    struct Case {
        uint32_t id;
        bool onZero;
        bool onOther;
    };
    const Case cases[] = {
        {Pane::kCmdAddScene, true, true},  {Pane::kCmdDeleteScene, false, true}, {Pane::kCmdPrintScene, true, true},
        {Pane::kCmdAutoPlay, true, true}, {Pane::kCmdStop, false, true},        {Pane::kCmdPause, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zero.IsCommandEnabled(c.id), c.onZero) << c.id;
        EXPECT_EQ(other->IsCommandEnabled(c.id), c.onOther) << c.id;
    }
    Pane empty(nullptr, Tour());
    EXPECT_FALSE(empty.IsCommandEnabled(Pane::kCmdAddScene));
    // The layout's own stop has a toolbar of its own: add and print only. Every button shows
    // its picture.
    for (uint32_t id : {Pane::kCmdDeleteScene, Pane::kCmdAutoPlay, Pane::kCmdStop, Pane::kCmdPause})
        EXPECT_EQ(zero.GetToolBar()->FindCommand(id), nullptr) << id;
    for (const Case& c : cases) {
        for (Pane* pane : {&zero, other}) {
            QAction* button = pane->GetToolBar()->FindCommand(c.id);
            if (button)
                EXPECT_FALSE(button->icon().isNull()) << c.id;
            else
                EXPECT_EQ(pane, &zero) << c.id;
        }
    }
    other->GetToolBar()->UpdateCommandUI(true);
    EXPECT_TRUE(other->GetToolBar()->FindCommand(Pane::kCmdStop)->isEnabled());
}

TEST_F(StopStripTest, PauseTimeEntryIsOneUndoableChange)
{
    Pane* pane = PaneOfPoint(0);
    KVPresentationPoint* point = pane->GetPoint();
    ASSERT_TRUE(pane->RunCommand(Pane::kCmdPause));
    EXPECT_EQ(point->GetAutoPlay(), 1000);
    EXPECT_TRUE(pane->IsCommandChecked(Pane::kCmdPause));
    ASSERT_FALSE(pane->GetPauseEdit()->isHidden());

    const size_t groups = m_host.undoNames.size();
    pane->GetPauseEdit()->setText(QStringLiteral("2.5"));
    pane->CommitPauseTime();
    EXPECT_EQ(point->GetAutoPlay(), 2500);
    EXPECT_EQ(m_host.undoNames.size(), groups + 1);
    EXPECT_EQ(m_host.undoNames.front(), "Change Presentation Point Auto Play Pause Time");
    pane->CommitPauseTime();
    EXPECT_EQ(m_host.undoNames.size(), groups + 1) << "an unchanged value records nothing";
    // A value that is not a pause (zero, negative, text) is refused and the edit shows the old one.
    for (const char* text : {"0", "-1", "soon"}) {
        pane->GetPauseEdit()->setText(QString::fromLatin1(text));
        pane->CommitPauseTime();
        EXPECT_EQ(point->GetAutoPlay(), 2500) << text;
        EXPECT_EQ(pane->GetPauseEdit()->text(), QStringLiteral("2.5"));
    }
    ASSERT_TRUE(pane->RunCommand(Pane::kCmdStop));
    EXPECT_TRUE(pane->GetPauseEdit()->isHidden());
}

} // namespace

TEST_F(StopStripTest, ScenesAddedAndDeletedOnTheStageShowAtOnce)
{
    // A row below the stage, as the tour's frame docks it.
    m_strip->resize(1000, 200);
    const int stops = m_strip->GetShownStopCount();
    KVPresentationPoint* added = nullptr;
    {
        KVUndoGroup group(u"Add Scene");
        added = Tour()->InsertPointAfter(Layout()->GetChildAt(1));
        Tour()->SetCurrentPoint(added);
    }
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(m_strip->GetShownStopCount(), stops + 1);
    EXPECT_EQ(PaneOfPoint(1)->GetPoint(), added);
    EXPECT_TRUE(PaneOfPoint(1)->IsSelected());
    EXPECT_FALSE(PaneOfPoint(0)->IsSelected());
    for (int point : {0, 1, 2}) {
        EXPECT_TRUE(PaneOfPoint(point)->isVisibleTo(m_strip)) << point;
        EXPECT_TRUE(m_strip->rect().contains(PaneOfPoint(point)->geometry())) << point;
    }
    {
        KVUndoGroup group(u"Delete Scene");
        Tour()->RemovePointFromCurrentLayout(added);
    }
    EXPECT_EQ(m_strip->GetShownStopCount(), stops);
}

TEST_F(StopStripTest, AStoredSnapshotShowsOnItsStopsPaneAtOnce)
{
    // The stage stores a stop's picture after every change of its actors.
    const KVPoint size = Tour()->GetThumbnailSize();
    const struct {
        int point;
        uint32_t color;  // 0xAARRGGBB
    } stores[] = {{0, 0xFFC0504D}, {1, 0xFF4F81BD}, {0, 0xFF9BBB59}};
    for (const auto& c : stores) {
        KVMemoryDIB frame;
        ASSERT_TRUE(frame.Create(size.x, size.y, 32));
        frame.Fill(c.color);
        KVPresentationPoint* stop = Layout()->GetChildAt(c.point + 1);
        ASSERT_TRUE(Layout()->StoreSnapshot(stop, frame));
        const QImage& thumbnail = PaneOfPoint(c.point)->GetThumbnail();
        ASSERT_FALSE(thumbnail.isNull()) << c.point;
        EXPECT_EQ(thumbnail.pixelColor(thumbnail.rect().center()).rgb() & 0xFFFFFF, c.color & 0xFFFFFF) << c.point;
    }
}

TEST_F(StopStripTest, APanesMenuCarriesItsSceneCommands)
{
    std::unique_ptr<QMenu> menu(PaneOfPoint(0)->PrepareContextMenu());
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    for (QAction* action : menu->actions())
        labels << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(labels, (QStringList{"Add Scene", "Delete Scene", "-", "Print Scene", "-", "Auto-Play Timing",
                                   "Stop Timing", "Pause Timing"}));
    menu->actions().front()->trigger();
    EXPECT_EQ(m_stage->messages, std::vector<uint32_t>{Pane::kAddScene});
    EXPECT_EQ(m_stage->points.back(), Layout()->GetChildAt(1));

    // The layout's own stop offers only what applies to it; a pane without a stop has no menu.
    Pane zero(nullptr, Tour(), true);
    zero.SetPoint(Layout(), Layout());
    menu.reset(zero.PrepareContextMenu());
    ASSERT_NE(menu, nullptr);
    labels.clear();
    for (QAction* action : menu->actions())
        labels << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(labels, (QStringList{"Add Scene", "-", "Print Scene", "-", "Auto-Play Timing"}));
    menu.reset();  // before its pane goes
    Pane empty(nullptr, Tour());
    EXPECT_EQ(empty.PrepareContextMenu(), nullptr);
}
