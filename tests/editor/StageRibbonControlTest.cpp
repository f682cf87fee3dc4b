// The ribbon's sliders, edits and menu commands reaching the stage view through its frame: a slider
// drag is one undo step, an edit shows what was read, and the actor menu's custom actions work.
#include <gtest/gtest.h>

#include <QMenu>

#include "assets/product/KVOPresentation.h"
#include "editor/KVStageCommandIds.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

constexpr uint32_t kDuration = 25000;
constexpr uint32_t kOpacity = 25001;
constexpr uint32_t kRotation = 25003;

class StageRibbonControlTest : public StageTest {
protected:
    void SelectTitle()
    {
        Click(TitleOnlyPoint());
        ASSERT_EQ(SelectedActorId(), m_title);
    }
    // One slider notification as the ribbon sends it.
    void Slide(uint32_t id, int32_t value, bool held)
    {
        m_ribbon.sliders[id] = {value, held};
        ASSERT_TRUE(View().RouteCommand(id));
    }
    KVPresentationPointAction* AddingOfTitle()
    {
        return Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVAddActor"));
    }
};

TEST_F(StageRibbonControlTest, ASliderDragIsOneUndoStepEndedByTheReleasedThumb)
{
    SelectTitle();
    KVPresentationPointAction* adding = AddingOfTitle();
    ASSERT_NE(adding, nullptr);
    const int32_t alpha = adding->GetAlpha();
    Slide(kOpacity, 80, true);
    Slide(kOpacity, 50, true);
    EXPECT_EQ(adding->GetAlpha(), alpha) << "the placement is stored when the thumb is let go";
    Slide(kOpacity, 50, false);
    EXPECT_NE(adding->GetAlpha(), alpha);
    ASSERT_EQ(UndoNames(), std::vector<std::string>{"Change Transform Opacity"});
    // A click on the slider's track (no held thumb) is a gesture of its own.
    Slide(kOpacity, 30, false);
    EXPECT_EQ(UndoNames().size(), 2u);
    m_document->OnEditUndo();
    m_document->OnEditUndo();
    EXPECT_EQ(adding->GetAlpha(), alpha);

    // A slider the ribbon does not have changes nothing.
    m_ribbon.sliders.erase(kRotation);
    EXPECT_TRUE(View().RouteCommand(kRotation));
    EXPECT_EQ(UndoNames().size(), 0u);
}

TEST_F(StageRibbonControlTest, TheDurationEditShowsTheValueReadBack)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    SelectTitle();
    View().OnAddTransformAction();
    KVActionTransformData* data = View().GetEditedTransformData();
    ASSERT_NE(data, nullptr);
    struct Case {
        const char16_t* typed;
        int32_t stored;  // the duration afterwards
        const char* shown;
        int beeps;  // beeps so far
    };
    const Case cases[] = {
        {u"2.01", 2009, "2.01", 0},
        {u"1,234.5", 1234500, "1234.50", 0},
        {u"1234.5", 1234500, "1234.50", 1},  // unchanged
        {u"0", 1234500, "0.00", 2},
        {u"-3", 1234500, "-3.00", 3},
    };
    for (const Case& c : cases) {
        m_ribbon.texts[kDuration] = KVString(c.typed);
        ASSERT_TRUE(View().RouteCommand(kDuration));
        EXPECT_EQ(data->GetDuration(), c.stored) << KVString(c.typed).ToUtf8();
        EXPECT_EQ(m_ribbon.texts[kDuration].ToUtf8(), c.shown) << KVString(c.typed).ToUtf8();
        EXPECT_EQ(m_frame.beeps, c.beeps) << KVString(c.typed).ToUtf8();
    }
}

TEST_F(StageRibbonControlTest, TheActorMenusCustomActionsAddTheirActions)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    uint32_t menuId = 0;
    std::unique_ptr<QMenu> menu(View().PrepareContextMenu(
        KVPoint(TitleOnlyPoint().x(), TitleOnlyPoint().y()), menuId));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuId, kvstage::kActorMenu);
    QAction* highlight = nullptr;
    for (QAction* item : menu->actions())
        if (item->data().toUInt() >= KVAppThemeSampleView::kFirstCustomAction &&
            item->data().toUInt() <= KVAppThemeSampleView::kLastCustomAction)
            highlight = item;
    ASSERT_NE(highlight, nullptr) << "the design's own action is offered";
    // The menu's command id names no ribbon element: the design's own order gives the action.
    highlight->trigger();
    KVPresentationPointAction* custom =
        Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVHighlight"));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(View().GetSelectedAction(), custom);
    EXPECT_EQ(UndoNames().front(), "Create: \"Highlight\" Action");

    // An id past the design's actions adds nothing.
    const size_t steps = UndoNames().size();
    View().OnCustomActionMenuCommand(KVAppThemeSampleView::kLastCustomAction);
    EXPECT_EQ(UndoNames().size(), steps);
}

} // namespace
} // namespace kvtest
