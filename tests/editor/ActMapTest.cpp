// The act map on a tour of the sample theme, offscreen: the mode switch, hovering the zones,
// inserting and removing acts, panning, the drops and an act dragged out, and its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstring>

#include "assets/product/KVOPresentation.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppActMap.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/editor/StageTestSupport.h"
#include "tests/support/GoldenImage.h"

namespace kvtest {
namespace {

QPoint Centre(const KVRect& r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class ActMapTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        m_map = std::make_unique<KVAppActMap>(m_document.get());
        m_map->resize(900, 600);
        m_map->show();
        m_map->EnterLayoutEditMode();
        ASSERT_NE(Root(), nullptr);
        ASSERT_GE(Root()->GetChildCount(), 2) << "the act's own stop and its points";
        const KVRect r = m_map->ActRect(Root());
        ASSERT_GT(r.right - r.left, 0) << "the act has a thumbnail";
    }
    void TearDown() override
    {
        m_map.reset();
        StageTest::TearDown();
    }
    KVPresentationLayout* Root() { return Tour().GetPresentationLayout(); }
    KVPresentationLayout* BranchAt(KVPresentationLayout* act, int stop)
    {
        KVPresentationLayoutList* list = act->GetNestedLayouts(act->GetChildAt(stop));
        return list && list->GetHeadPosition() ? static_cast<KVPresentationLayout*>(list->GetHead()) : nullptr;
    }
    // Adds a branch at stop 1 of the root through the command.
    KVPresentationLayout* InsertBranch()
    {
        m_map->HitTestActMap(Centre(m_map->StopRect(Root(), 1)));
        EXPECT_TRUE(m_map->RunCommand(KVAppActMap::kInsertNewAct));
        return BranchAt(Root(), 1);
    }
    QPoint NextZone(KVPresentationLayout* act)
    {
        const KVRect r = m_map->ActRect(act);
        return QPoint(r.right + (r.bottom - r.top) / 4, (r.top + r.bottom) / 2);
    }
    QPoint BeforeZone(KVPresentationLayout* act)
    {
        const KVRect r = m_map->ActRect(act);
        return QPoint(r.left - (r.bottom - r.top) / 4, (r.top + r.bottom) / 2);
    }

    std::unique_ptr<KVAppActMap> m_map;
};

TEST_F(ActMapTest, ModeSwitchDrawsTenFramesInAndNineOut)
{
    EXPECT_TRUE(m_map->IsLayoutEditing());
    EXPECT_EQ(m_map->GetZoomFramesDrawn(), 10);
    m_map->EnterPointEditMode();
    EXPECT_FALSE(m_map->IsLayoutEditing());
    EXPECT_EQ(m_map->GetZoomFramesDrawn(), 9);
}

TEST_F(ActMapTest, HoverZonesAndCommandStates)
{
    struct Case {
        const char* where;
        QPoint at;
        uint32_t flags;
        bool insert;
        bool remove;
    };
    const Case cases[] = {
        {"root's own stop", Centre(m_map->StopRect(Root(), 0)), 0, false, false},
        {"a stop of the root", Centre(m_map->StopRect(Root(), 1)), 0, true, false},
        {"next-act zone", NextZone(Root()), KVAppActMap::kNextActZone, true, false},
        {"left of the root: no insert-before zone", BeforeZone(Root()), 0, false, false},
        {"empty space", QPoint(2, 590), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        m_map->HitTestActMap(c.at);
        EXPECT_EQ(m_map->GetFlags() & (KVAppActMap::kNextActZone | KVAppActMap::kInsertBeforeZone), c.flags);
        EXPECT_EQ(m_map->IsCommandEnabled(KVAppActMap::kInsertNewAct), c.insert);
        EXPECT_EQ(m_map->IsCommandEnabled(KVAppActMap::kRemoveSelectedAct), c.remove) << "the root is never removed";
    }
}

TEST_F(ActMapTest, EveryHoverChangeRepaintsAtOnce)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    ASSERT_GE(Root()->GetChildCount(), 3);
    m_map->HitTestActMap(Centre(m_map->StopRect(Root(), 1)));
    QApplication::processEvents();
    m_map->installEventFilter(&counter);
    struct Case {
        const char* where;
        QPoint at;
        bool repaint;
    };
    const Case cases[] = {
        {"the same stop again", Centre(m_map->StopRect(Root(), 1)), false},
        {"the next stop of the same act", Centre(m_map->StopRect(Root(), 2)), true},
        {"the next-act zone", NextZone(Root()), true},
        {"empty space", QPoint(2, 590), true},
        {"empty space again", QPoint(3, 590), false},
    };
    for (const Case& c : cases) {
        const int before = counter.paints;
        m_map->HitTestActMap(c.at);
        QApplication::processEvents();
        EXPECT_EQ(counter.paints > before, c.repaint) << c.where;
    }
    m_map->removeEventFilter(&counter);
}

TEST_F(ActMapTest, InsertingAndRemovingActsAreOneUndoStepEach)
{
    m_map->HitTestActMap(NextZone(Root()));
    ASSERT_TRUE(m_map->RunCommand(KVAppActMap::kInsertNewAct));
    ASSERT_NE(Root()->GetCascadeLayout(), nullptr);
    ASSERT_EQ(UndoNames().size(), 1u);
    EXPECT_EQ(UndoNames().front().rfind("Add Next Act \"New Act\" to Act \"", 0), 0u) << UndoNames().front();
    m_document->OnEditUndo();
    EXPECT_EQ(Root()->GetCascadeLayout(), nullptr);
    m_document->OnEditRedo();
    EXPECT_NE(Root()->GetCascadeLayout(), nullptr);
    m_map->LayoutActMap(false, true);

    KVPresentationLayout* branch = InsertBranch();
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(UndoNames().front(), "Add Act: \"New Section\"");

    // Insert-before over a branch: the new act goes into the parent's row, right behind it.
    KVPresentationLayout* oldNext = Root()->GetCascadeLayout();
    m_map->HitTestActMap(BeforeZone(branch));
    ASSERT_TRUE(m_map->GetFlags() & KVAppActMap::kInsertBeforeZone);
    ASSERT_TRUE(m_map->RunCommand(KVAppActMap::kInsertNewAct));
    KVPresentationLayout* inserted = Root()->GetCascadeLayout();
    ASSERT_NE(inserted, oldNext);
    EXPECT_EQ(inserted->GetCascadeLayout(), oldNext) << "the old chain follows the new act";
    EXPECT_EQ(BranchAt(Root(), 1), branch) << "the branch stays where it was";

    // Remove works on the act under the pointer, whatever is selected.
    m_map->SetSelectedAct(Root());
    m_map->HitTestActMap(Centre(m_map->ActRect(branch)));
    ASSERT_TRUE(m_map->RunCommand(KVAppActMap::kRemoveSelectedAct));
    EXPECT_EQ(BranchAt(Root(), 1), nullptr);
    EXPECT_EQ(UndoNames().front().rfind("Delete Act: \"", 0), 0u);
    m_document->OnEditUndo();
    EXPECT_EQ(BranchAt(Root(), 1), branch);
}

TEST_F(ActMapTest, PanningStopsAtTheLimits)
{
    const QPoint empty(3, 595);
    m_map->HitTestActMap(empty);
    ASSERT_EQ(m_map->GetHoveredAct(), nullptr);
    auto drag = [this](QPoint from, QPoint to) {
        auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), QPointF(m_map->mapToGlobal(at)), button, held, Qt::NoModifier);
            QApplication::sendEvent(m_map.get(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };
    drag(empty, empty + QPoint(5000, 5000));
    EXPECT_EQ(m_map->GetOrigin().x, m_map->GetPanLimits().maxX);
    EXPECT_EQ(m_map->GetOrigin().y, m_map->GetPanLimits().maxY);
    m_map->HitTestActMap(QPoint(2, 2));
    drag(QPoint(2, 2), QPoint(-5000, -5000));
    EXPECT_EQ(m_map->GetOrigin().x, m_map->GetPanLimits().minX);
    EXPECT_EQ(m_map->GetOrigin().y, 0) << "not above the top of the view";
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(ActMapTest, OwnActDropsMoveCopyAndCloneAndSkipTheDraggedSubtree)
{
    KVPresentationLayout* branch = InsertBranch();
    ASSERT_NE(branch, nullptr);
    m_map->LayoutActMap(false, true);
    m_map->SetSelectedAct(branch);
    m_map->SetDraggedAct(branch);
    // The dragged act itself is no drop target.
    EXPECT_EQ(m_map->OnActMapDragOver(nullptr, true, 0, Centre(m_map->StopRect(branch, 0))), KVAppActMap::kEffectNone);
    EXPECT_NE(m_map->GetDropTargetAct(), branch);

    struct Case {
        uint32_t keys;
        uint32_t effect;
    };
    const Case cases[] = {{0, KVAppActMap::kEffectMove},
                          {KVAppActMap::kKeyShift, KVAppActMap::kEffectLink},
                          {KVAppActMap::kKeyControl, KVAppActMap::kEffectCopy},
                          {KVAppActMap::kKeyControl | KVAppActMap::kKeyShift, KVAppActMap::kEffectCopy}};
    for (const Case& c : cases)
        EXPECT_EQ(m_map->OnActMapDragOver(nullptr, true, c.keys, NextZone(Root())), c.effect);

    // Copy to the next-act zone: a copy joins the row; the branch stays.
    ASSERT_TRUE(m_map->OnActMapDrop(nullptr, true, KVAppActMap::kEffectCopy, NextZone(Root())));
    EXPECT_NE(Root()->GetCascadeLayout(), nullptr);
    EXPECT_EQ(BranchAt(Root(), 1), branch);
    EXPECT_EQ(UndoNames().front().rfind("Copy Act: \"", 0), 0u);
    m_document->OnEditUndo();
    EXPECT_EQ(Root()->GetCascadeLayout(), nullptr);
    m_map->LayoutActMap(false, false);

    // Move to the next-act zone: the branch becomes the root's next act.
    m_map->SetDraggedAct(branch);
    ASSERT_TRUE(m_map->OnActMapDrop(nullptr, true, KVAppActMap::kEffectMove, NextZone(Root())));
    EXPECT_EQ(Root()->GetCascadeLayout(), branch);
    EXPECT_EQ(BranchAt(Root(), 1), nullptr);
    EXPECT_EQ(UndoNames().front().rfind("Move Act \"", 0), 0u);
    m_document->OnEditUndo();
    EXPECT_EQ(BranchAt(Root(), 1), branch);
    EXPECT_EQ(Root()->GetCascadeLayout(), nullptr);
}

TEST_F(ActMapTest, SectionsFromTheActStripCloneOrCopy)
{
    KVPresentationSection* section = nullptr;
    {
        KVUndoSuppressor quiet;
        section = Tour().CreateSection();
    }
    ASSERT_NE(section, nullptr);
    const QPoint stop1 = Centre(m_map->StopRect(Root(), 1));
    struct Case {
        const char* where;
        KVPresentationSection* dragged;
        QPoint at;
        uint32_t keys;
        uint32_t effect;
    };
    const Case cases[] = {
        {"own stop of the act", section, Centre(m_map->StopRect(Root(), 0)), 0, KVAppActMap::kEffectNone},
        {"a stop of an act of the same section", Root()->GetSection(), stop1, 0, KVAppActMap::kEffectNone},
        {"a stop", section, stop1, 0, KVAppActMap::kEffectLink},
        {"a stop, Ctrl", section, stop1, KVAppActMap::kKeyControl, KVAppActMap::kEffectCopy},
        {"next-act zone", section, NextZone(Root()), 0, KVAppActMap::kEffectLink},
        {"empty space", section, QPoint(2, 595), 0, KVAppActMap::kEffectNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_map->OnActMapDragOver(c.dragged, false, c.keys, c.at), c.effect) << c.where;

    ASSERT_TRUE(m_map->OnActMapDrop(section, false, KVAppActMap::kEffectLink, stop1));
    KVPresentationLayout* branch = BranchAt(Root(), 1);
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->GetSection(), section) << "a clone shares the section";
    ASSERT_EQ(UndoNames().size(), 1u);
    EXPECT_EQ(UndoNames().front().rfind("Clone Act: \"", 0), 0u);
    m_document->OnEditUndo();
    EXPECT_EQ(BranchAt(Root(), 1), nullptr);
}

TEST_F(ActMapTest, BranchRuleRefusesAStopThatPlaysOn)
{
    KVPresentationLayout* branch = InsertBranch();
    ASSERT_NE(branch, nullptr);
    m_map->LayoutActMap(false, true);
    KVPresentationPoint* stop = Root()->GetChildAt(Root()->GetChildCount() - 1);
    {
        KVUndoSuppressor quiet;
        stop->SetAutoPlay(0);
    }
    const size_t undo = UndoNames().size();
    m_map->SetDraggedAct(branch);
    const QPoint at = Centre(m_map->StopRect(Root(), Root()->GetChildCount() - 1));
    ASSERT_EQ(m_map->OnActMapDragOver(nullptr, true, 0, at), KVAppActMap::kEffectMove);
    EXPECT_FALSE(m_map->OnActMapDrop(nullptr, true, KVAppActMap::kEffectMove, at));
    EXPECT_EQ(UndoNames().size(), undo) << "nothing dropped";
    ASSERT_FALSE(m_stageHost.optionalMessages.empty());
    EXPECT_EQ(m_stageHost.optionalMessages.back(), 20040u);
}

TEST_F(ActMapTest, AnActDraggedOutIsDeletedButACancelChangesNothing)
{
    KVPresentationLayout* branch = InsertBranch();
    ASSERT_NE(branch, nullptr);
    const size_t undo = UndoNames().size();
    m_map->SetSelectedAct(branch);

    // Escape outside the view: nothing changes.
    m_map->SetDraggedAct(branch);
    m_map->OnActMapDragLeave();
    ASSERT_TRUE(m_map->GetFlags() & KVAppActMap::kDraggedOut);
    m_map->FinishActDrag(KVAppActMap::kEffectNone, true);
    EXPECT_EQ(BranchAt(Root(), 1), branch);
    EXPECT_EQ(UndoNames().size(), undo);

    // Released inside the view without a target: kept.
    m_map->SetDraggedAct(branch);
    m_map->FinishActDrag(KVAppActMap::kEffectNone, false);
    EXPECT_EQ(BranchAt(Root(), 1), branch);

    // Released outside where nothing takes it: deleted, one undo step.
    m_map->SetSelectedAct(branch);
    m_map->SetDraggedAct(branch);
    m_map->OnActMapDragLeave();
    m_map->FinishActDrag(KVAppActMap::kEffectNone, false);
    EXPECT_EQ(BranchAt(Root(), 1), nullptr);
    ASSERT_EQ(UndoNames().size(), undo + 1);
    m_document->OnEditUndo();
    EXPECT_EQ(BranchAt(Root(), 1), branch);
}

TEST_F(ActMapTest, TheDragPictureOfAnActPressedInItsZoneShowsItsSubtreeFading)
{
    KVPresentationLayout* branch = InsertBranch();
    ASSERT_NE(branch, nullptr);
    m_map->LayoutActMap(false, true);
    m_map->HitTestActMap(BeforeZone(branch));
    ASSERT_TRUE(m_map->GetFlags() & KVAppActMap::kInsertBeforeZone);
    const KVRect subtree = branch->GetUnionRect();
    const QImage faded = m_map->MakeDragPicture(BeforeZone(branch)).picture.toImage();
    ASSERT_EQ(faded.size(), QSize(subtree.right - subtree.left, subtree.bottom - subtree.top));
    const int y = faded.height() / 2;
    EXPECT_EQ(qAlpha(faded.pixel(0, y)), 255);
    EXPECT_LT(qAlpha(faded.pixel(faded.width() / 2, y)), 255);
    EXPECT_EQ(qAlpha(faded.pixel(faded.width() - 1, y)), 0);

    m_map->HitTestActMap(Centre(m_map->ActRect(branch)));
    m_map->SetSelectedAct(branch);
    const KVRect act = m_map->ActRect(branch);
    const KVAppActMap::DragPicture own = m_map->MakeDragPicture(Centre(act));
    EXPECT_EQ(own.hotSpot, Centre(act) - QPoint(act.left, act.top)) << "the act's own picture under the pointer";
}

TEST_F(ActMapTest, PictureOfASampleTour)
{
    InsertBranch();
    m_map->HitTestActMap(NextZone(Root()));
    m_map->RunCommand(KVAppActMap::kInsertNewAct);
    m_map->HitTestActMap(QPoint(2, 595));
    const QImage picture = m_map->RenderPicture().convertToFormat(QImage::Format_RGB32);
    KVMemoryDIB dib;
    ASSERT_TRUE(dib.Create(picture.width(), picture.height(), 32));
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(dib.GetBits() + static_cast<size_t>(picture.height() - 1 - y) * dib.GetStride(),
                    picture.constScanLine(y), static_cast<size_t>(picture.width()) * 4);
    }
    ExpectMatchesGolden(dib, OW_EDITOR_GOLDEN_DIR, "actmap.png");
}

} // namespace
} // namespace kvtest
