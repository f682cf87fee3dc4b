// The tour's editing commands: option toggles mark the tour modified, adding an act is an
// undo group, and the theme's default presentation follows the tour's path.
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoStack.h"
#include "document/ui/KVAppThemeFrame.h"
#include "platform/ui/CommandUI.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

class EditingCommandsTest : public DocWindowsTest {
protected:
    kvp::CommandUI Update(KVAppThemeDoc& tour, uint32_t id)
    {
        kvp::CommandUI state;
        state.id = id;
        tour.RouteUpdate(state);
        return state;
    }
};

TEST_F(EditingCommandsTest, EveryOptionToggleMarksTheTourModified)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOPresentation& presentation = *tour->GetDocument().GetPresentation();
    const struct {
        uint32_t command;
        uint32_t bit;
    } options[] = {{33670, 0x80}, {33672, 0x100}, {33729, 0x200}, {33730, 0x400}};
    for (const auto& option : options) {
        SCOPED_TRACE(option.command);
        const bool before = (presentation.GetOptions() & option.bit) != 0;
        EXPECT_EQ(Update(*tour, option.command).checked.value_or(!before), before);
        tour->GetDocument().SetModifiedFlag(false);
        tour->TogglePresentationOption(option.bit);
        EXPECT_NE((presentation.GetOptions() & option.bit) != 0, before);
        EXPECT_TRUE(tour->GetDocument().IsModified());
        EXPECT_TRUE(tour->IsModified());
    }
}

TEST_F(EditingCommandsTest, AddingAnActIsOneUndoGroup)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVUndoStack& undo = tour->GetDocument().GetUndoStack();
    const int before = undo.GetGroupCount();
    ASSERT_TRUE(tour->RouteCommand(33369));
    EXPECT_EQ(undo.GetGroupCount(), before + 1);
    EXPECT_TRUE(tour->GetDocument().CanUndo());
}

TEST_F(EditingCommandsTest, TheDefaultPresentationFollowsThePath)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    EXPECT_FALSE(Update(*tour, 33767).enabled.value_or(true)) << "a tour never saved cannot be the default";
    const auto path = m_folder / "Tour.kvos";
    ASSERT_TRUE(tour->GetDocument().SaveDocument(KVString::FromUtf8(path.string())));
    tour->GetDocument().SetPathName(KVString::FromUtf8(path.string()));
    EXPECT_TRUE(Update(*tour, 33767).enabled.value_or(false));
    EXPECT_FALSE(Update(*tour, 33767).checked.value_or(true));

    ASSERT_TRUE(tour->RouteCommand(33767));
    EXPECT_TRUE(tour->IsThemeDefaultPresentation());
    EXPECT_TRUE(Update(*tour, 33767).checked.value_or(false));
    // Moved elsewhere, the tour is no longer the default.
    tour->GetDocument().SetPathName(KVString::FromUtf8((m_folder / "Moved.kvos").string()));
    EXPECT_FALSE(tour->IsThemeDefaultPresentation());
    tour->GetDocument().SetPathName(KVString::FromUtf8(path.string()));
    ASSERT_TRUE(tour->RouteCommand(33767));
    EXPECT_FALSE(tour->IsThemeDefaultPresentation()) << "a second command clears the entry";
}

} // namespace
} // namespace kvtest
