// The stage view offscreen: the engine's picture at the stage, playback and its command states,
// stepping through stops with undo, and selecting actors with the pointer.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTabBar>

#include <algorithm>
#include <optional>

#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoMapDWORDToDWORD.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "editor/KVStageCommandIds.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "presentation/player/KVStageMovieState.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

using namespace kvstage;

class StageViewTest : public StageTest {
protected:
    kvp::CommandUI State(uint32_t command)
    {
        kvp::CommandUI state;
        state.id = command;
        View().RouteUpdate(state);
        return state;
    }
    bool Enabled(uint32_t command) { return State(command).enabled.value_or(false); }
    QPoint EmptyStage() { return QPoint(View().GetStageOrigin().x + 5, View().GetStageOrigin().y + 5); }
};

TEST_F(StageViewTest, PaintsTheEnginePictureAtTheStageOrigin)
{
    const KVRect stage = View().GetStageRect();
    ASSERT_GT(stage.Width(), 0);
    const QImage painted = Painted().copy(stage.left, stage.top, stage.Width(), stage.Height());
    const QImage engine = StagePixels();
    ASSERT_EQ(painted.size(), engine.size());
    EXPECT_EQ(painted.convertToFormat(QImage::Format_RGB32), engine);
}

TEST_F(StageViewTest, TheStageFrameTakesTheLooksColoursOrBlack)
{
    const KVRect stage = View().GetStageRect();
    ASSERT_GT(stage.Width(), 0);
    struct Case {
        std::optional<std::pair<uint32_t, uint32_t>> look;
        QRgb topLeft, bottomRight;
    };
    const Case cases[] = {
        {std::nullopt, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {std::make_pair(0x503018u, 0xE7D1BFu), qRgb(0x18, 0x30, 0x50), qRgb(0xBF, 0xD1, 0xE7)},
    };
    for (const Case& c : cases) {
        m_frame.stageFrameColors = c.look;
        const QImage painted = Painted().convertToFormat(QImage::Format_RGB32);
        // The line just outside each edge of the stage.
        const int middleX = (stage.left + stage.right) / 2, middleY = (stage.top + stage.bottom) / 2;
        EXPECT_EQ(painted.pixel(middleX, stage.top - 1), c.topLeft);
        EXPECT_EQ(painted.pixel(stage.left - 1, middleY), c.topLeft);
        EXPECT_EQ(painted.pixel(middleX, stage.bottom), c.bottomRight);
        EXPECT_EQ(painted.pixel(stage.right, middleY), c.bottomRight);
        EXPECT_EQ(painted.pixel(stage.right, stage.bottom), c.bottomRight);
        EXPECT_EQ(painted.pixel(stage.left - 1, stage.top - 1), c.topLeft);
    }
}

TEST_F(StageViewTest, WhileTheMovieIsRebuiltTheStageKeepsItsPicture)
{
    const KVRect stage = View().GetStageRect();
    const QRect inside(stage.left + 4, stage.top + 4, stage.Width() - 8, stage.Height() - 8);
    auto paintedOver = [&](QRgb marker) {
        QImage image(View().size(), QImage::Format_RGB32);
        image.fill(marker);
        View().render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.copy(inside);
    };
    QImage untouched(inside.size(), QImage::Format_RGB32);
    untouched.fill(qRgb(255, 0, 255));
    KVPresentationRenderer* renderer = m_document->GetRenderer();
    ASSERT_TRUE(renderer->GetFlags() & kMovieReadyFlag);
    EXPECT_NE(paintedOver(qRgb(255, 0, 255)), untouched) << "a whole movie is painted";
    renderer->SetFlag(kMovieReadyFlag, false);
    EXPECT_EQ(paintedOver(qRgb(255, 0, 255)), untouched) << "a movie being rebuilt is not";

    // The document's rebuild after a source change holds the paint back on its way and lets
    // it go at the end.
    renderer->SetFlag(kMovieReadyFlag, true);
    m_stageHost.movieReadyAtProgress.clear();
    m_document->RebuildAfterSourceChange();
    renderer = m_document->GetRenderer();
    ASSERT_FALSE(m_stageHost.movieReadyAtProgress.empty());
    EXPECT_EQ(std::count(m_stageHost.movieReadyAtProgress.begin(), m_stageHost.movieReadyAtProgress.end(), true), 0);
    EXPECT_TRUE(renderer->GetFlags() & kMovieReadyFlag);
    EXPECT_NE(paintedOver(qRgb(255, 0, 255)), untouched);
}

TEST_F(StageViewTest, LayoutTabsFollowTheToursLayouts)
{
    EXPECT_FALSE(View().GetLayoutTabs()->isEnabled()) << "a single layout has no tabs to choose";
    EXPECT_EQ(View().GetLayoutTabs()->count(), 0);
    {
        KVUndoSuppressor quiet;
        Tour().AddAct();
        Tour().AddAct();
    }
    const int layouts = Tour().GetLayoutList()->GetCount();
    ASSERT_GE(layouts, 2);
    View().FillLayoutList();
    EXPECT_TRUE(View().GetLayoutTabs()->isEnabled());
    EXPECT_EQ(View().GetLayoutTabs()->count(), layouts);
    KVPOSITION pos = Tour().GetLayoutList()->GetHeadPosition();
    for (int i = 0; i < View().GetLayoutTabs()->currentIndex(); ++i)
        Tour().GetLayoutList()->GetNextLayout(pos);
    EXPECT_EQ(Tour().GetLayoutList()->GetNextLayout(pos), Tour().GetPresentationLayout())
        << "the current variation's tab is active";
}

TEST_F(StageViewTest, CentresTheStageUntilTheFramePlacesIt)
{
    const KVPoint size = m_document->GetStageSize();
    View().resize(size.x + 200, size.y + 300);
    KVRect stage = View().GetStageRect();
    EXPECT_EQ(stage.left, 100);
    EXPECT_EQ(stage.Width(), size.x);
    EXPECT_EQ(stage.Height(), size.y);
    m_document->SetStageRect(KVRect(7, 9, 7 + size.x, 9 + size.y));
    View().resize(size.x + 400, size.y + 300);
    stage = View().GetStageRect();
    EXPECT_EQ(stage.left, 7) << "a stage placed by the frame stays where it was put";
    EXPECT_EQ(stage.top, 9);
}

TEST_F(StageViewTest, FrameTicksRepaintOnlyWhileTheRendererRuns)
{
    KVPresentationRenderer* renderer = m_document->GetRenderer();
    ASSERT_TRUE(renderer->GetFlags() & KVRenderer::kPaused) << "a still stage until playback starts";
    const uint64_t start = renderer->GetStartTime() + renderer->GetElapsed();
    View().OnFrameTimer(start + 500);
    EXPECT_EQ(renderer->GetElapsed() + renderer->GetStartTime(), start) << "a paused renderer is not advanced";

    View().RouteCommand(kResumePlayback);
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kPlaying);
    EXPECT_FALSE(Enabled(kResumePlayback));
    EXPECT_TRUE(Enabled(kPausePlayback));
    View().OnFrameTimer(start + 500);
    EXPECT_GT(renderer->GetElapsed() + renderer->GetStartTime(), start);
    const KVRect dirty = View().GetDirtyRect();
    if (!dirty.IsEmpty()) {
        EXPECT_LE(dirty.Width(), View().GetStageRect().Width() + 1);
        EXPECT_LE(dirty.Height(), View().GetStageRect().Height() + 1);
    }
    View().RouteCommand(kPausePlayback);
    EXPECT_TRUE(renderer->GetFlags() & KVRenderer::kPaused);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kPlaying);
}

TEST_F(StageViewTest, TheStageClockRunsOnAfterTheStageIsRebuilt)
{
    // The frame timer passes the host's wall-clock time; a rebuild in between must not move the
    // player's clock away from it.
    KVPresentationRenderer* renderer = m_document->GetRenderer();
    ASSERT_NE(renderer->GetHostCallbacks().time, nullptr);
    const uint64_t now = renderer->GetHostCallbacks().time();
    View().OnResumePlayback();
    View().OnFrameTimer(now);
    const uint64_t first = renderer->GetElapsed();
    View().RefreshStage(false);
    EXPECT_LE(renderer->GetElapsed(), first + 1000);
    View().OnFrameTimer(now + 100);
    EXPECT_EQ(renderer->GetElapsed(), first + 100);
    EXPECT_LT(first, 60000u) << "the clock counts from the player's start";
}

TEST_F(StageViewTest, PlayStopAndTheirCommandStates)
{
    View().SelectActor(ActorClip(m_title), true, false, true);
    EXPECT_TRUE(Enabled(kPlayFromBeginning));
    EXPECT_FALSE(State(kPlayFromBeginning).checked.value_or(true));
    EXPECT_FALSE(Enabled(kStopPlayback));

    View().RouteCommand(kPlayFromBeginning);
    EXPECT_TRUE(View().IsPresentationPlaying());
    EXPECT_TRUE(View().GetSelectedActorPath().IsEmpty()) << "playback drops the selection";
    EXPECT_TRUE(State(kPlayFromBeginning).checked.value_or(false));
    EXPECT_TRUE(Enabled(kStopPlayback));
    EXPECT_FALSE(Enabled(kPlayCurrentScene));
    EXPECT_FALSE(m_document->GetRenderer()->GetFlags() & KVRenderer::kPaused);

    View().RouteCommand(kPlayFromBeginning);
    EXPECT_TRUE(View().IsPresentationPlaying()) << "from the beginning again does nothing";
    View().RouteCommand(kPlayFromCurrentScene);
    EXPECT_FALSE(View().IsPresentationPlaying()) << "from the current scene again stops";
    EXPECT_TRUE(m_document->GetRenderer()->GetFlags() & KVRenderer::kPaused);

    View().RouteCommand(kPlayFromCurrentScene);
    EXPECT_TRUE(View().IsPresentationPlaying());
    // Sound off silences the player at once; the check mark follows the tour's option.
    const bool soundOn = (Tour().GetOptions() & KVPresentation::kOptionSound) != 0;
    EXPECT_EQ(State(kToggleSound).checked.value_or(!soundOn), soundOn);
    View().RouteCommand(kToggleSound);
    EXPECT_EQ((Tour().GetOptions() & KVPresentation::kOptionSound) != 0, !soundOn);
    EXPECT_EQ(m_document->GetRenderer()->m_suppressSoundStart, soundOn);
    EXPECT_EQ(State(kToggleSound).checked.value_or(soundOn), !soundOn);
    View().RouteCommand(kToggleSound);
    EXPECT_EQ((Tour().GetOptions() & KVPresentation::kOptionSound) != 0, soundOn);

    View().RouteCommand(kStopPlayback);
    EXPECT_FALSE(View().IsPresentationPlaying());
}

TEST_F(StageViewTest, ClickingWhilePlayingStopsWhenTheTourAsksForIt)
{
    Tour().SetOptions(Tour().GetOptions() | KVOPresentation::kOptionClicksStopPlayback);
    View().RouteCommand(kPlayFromCurrentScene);
    ASSERT_TRUE(View().IsPresentationPlaying());
    Click(EmptyStage());
    EXPECT_FALSE(View().IsPresentationPlaying());

    Tour().SetOptions(Tour().GetOptions() & ~KVOPresentation::kOptionClicksStopPlayback);
    View().RouteCommand(kPlayFromCurrentScene);
    Click(EmptyStage());
    EXPECT_TRUE(View().IsPresentationPlaying()) << "the click goes to the theme's movie";
    View().OnStopPlayback();
}

TEST_F(StageViewTest, StepsThroughStopsAsUndoableMoves)
{
    KVPresentationPlaybackPoint* first = Tour().GetCurrentPlaybackPoint();
    const QImage before = StagePixels();
    ASSERT_TRUE(Enabled(kGoToNextScene));
    View().RouteCommand(kGoToNextScene);
    EXPECT_NE(Tour().GetCurrentPlaybackPoint(), first);
    EXPECT_EQ(UndoNames().front(), "Go to Next Scene");
    EXPECT_TRUE(Tour().IsAtLastPoint());
    EXPECT_FALSE(Enabled(kGoToNextScene)) << "nothing after the last stop";
    EXPECT_FALSE(Enabled(kGoToEnd));
    EXPECT_TRUE(Enabled(kGoToPreviousScene));

    m_document->OnEditUndo();
    EXPECT_EQ(Tour().GetCurrentPlaybackPoint(), first);
    EXPECT_EQ(StagePixels(), before) << "undo shows the previous stop again";
    m_document->OnEditRedo();
    EXPECT_NE(Tour().GetCurrentPlaybackPoint(), first);

    View().RouteCommand(kGoToBeginning);
    EXPECT_TRUE(Tour().IsAtFirstPoint());
    EXPECT_FALSE(Enabled(kGoToBeginning));
    EXPECT_FALSE(Enabled(kGoToPreviousScene));
    const size_t groups = UndoNames().size();
    View().OnNavigate(kGoToPreviousScene);
    EXPECT_EQ(UndoNames().size(), groups) << "a move that cannot happen leaves no entry";
}

TEST_F(StageViewTest, ClicksSelectTheOutermostActorAndCtrlClicksWalkDown)
{
    // The picture lies above the title where both overlap.
    KVRenderActionDisplayObject* picture = ActorClip(m_picture);
    KVRenderActionDisplayObject* title = ActorClip(m_title);
    const KVRect both = m_document->GetRenderer()->StageRectToWindow(picture->GetWorldBounds());
    const KVRect under = m_document->GetRenderer()->StageRectToWindow(title->GetWorldBounds());
    const KVPoint origin = View().GetStageOrigin();
    const QPoint overlap(std::max(both.left, under.left) + 3 + origin.x, std::max(both.top, under.top) + 3 + origin.y);
    ASSERT_LT(overlap.x() - origin.x, std::min(both.right, under.right));
    ASSERT_LT(overlap.y() - origin.y, std::min(both.bottom, under.bottom));

    Click(overlap);
    EXPECT_EQ(SelectedActorId(), m_picture);
    EXPECT_EQ(View().GetSelectedClip(), picture) << "a plain click takes the actor, not the shape inside it";
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kTransformEditing);
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kPlacementCopy);
    ASSERT_NE(View().GetSelectedAction(), nullptr);
    EXPECT_EQ(View().GetSelectedAction()->GetSequenceActionName(), u"KVAddActor");

    Click(EmptyStage());
    EXPECT_TRUE(View().GetSelectedActorPath().IsEmpty());

    for (int32_t expected : {m_picture, m_title, m_picture}) {
        Click(overlap, Qt::ControlModifier);
        EXPECT_EQ(SelectedActorId(), expected);
    }
}

// The context ids the frame gives a design element and its "KVAddActor" sequence action for
// their categories, taken back when the test ends.
class DesignCategories {
public:
    DesignCategories(KVOAsset* element, KVOAsset* sequence, int32_t elementId, int32_t sequenceId)
        : m_element(element), m_sequence(sequence), m_elementId(element->GetDesignValue()),
          m_sequenceId(sequence->GetDesignValue())
    {
        element->SetDesignValue(elementId);
        sequence->SetDesignValue(sequenceId);
    }
    ~DesignCategories()
    {
        m_element->SetDesignValue(m_elementId);
        m_sequence->SetDesignValue(m_sequenceId);
    }

private:
    KVOAsset* m_element;
    KVOAsset* m_sequence;
    int32_t m_elementId;
    int32_t m_sequenceId;
};

TEST_F(StageViewTest, SelectingAnActorShowsTheCategoriesOfItsDesign)
{
    auto* placing = dynamic_cast<KVOPresentationPointAction*>(Tour().FindPointAction(m_title, KVString(u"KVAddActor"), false));
    ASSERT_NE(placing, nullptr);
    ASSERT_NE(placing->GetSequenceActionAsset(), nullptr);
    constexpr uint32_t kElement = 50100, kSequence = 50101;
    DesignCategories categories(placing->GetDesignElement(), placing->GetSequenceActionAsset(), kElement, kSequence);
    const auto shownAs = [this](uint32_t id) -> std::optional<bool> {
        const auto at = std::find(m_frame.shown.begin(), m_frame.shown.end(), id);
        if (at == m_frame.shown.end())
            return std::nullopt;
        return m_frame.activated[static_cast<size_t>(at - m_frame.shown.begin())];
    };

    View().SelectActor(ActorClip(m_title), true, false, true);
    EXPECT_EQ(shownAs(kElement), true) << "the design element's category comes up activated";
    EXPECT_EQ(View().GetSelectedAction(), placing) << "the actor's placing action, its design having a category";
    EXPECT_EQ(shownAs(kSequence), true) << "and the category of its sequence action";
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kCategoryShown);

    // Selecting the same actor again shows the element's category again.
    m_frame.shown.clear();
    m_frame.activated.clear();
    View().SelectActor(ActorClip(m_title), true, false, true);
    EXPECT_EQ(shownAs(kElement), true);

    // Clearing leaves editing with the ribbon reset, then hides the old actor's category.
    m_frame.shown.clear();
    View().SelectActor(nullptr, false, true, true);
    EXPECT_EQ(m_frame.shown, std::vector<uint32_t>{0}) << "every contextual category goes";
    EXPECT_NE(std::find(m_frame.hidden.begin(), m_frame.hidden.end(), kElement), m_frame.hidden.end());
    EXPECT_EQ(View().GetSelectedAction(), nullptr);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kCategoryShown);
}

TEST_F(StageViewTest, AnActorWhoseDesignHasNoCategorySelectsNoPlacingAction)
{
    auto* placing = dynamic_cast<KVOPresentationPointAction*>(Tour().FindPointAction(m_title, KVString(u"KVAddActor"), false));
    ASSERT_NE(placing, nullptr);
    DesignCategories none(placing->GetDesignElement(), placing->GetSequenceActionAsset(), -1, -1);
    View().SelectActor(ActorClip(m_title), true, false, true);
    EXPECT_EQ(SelectedActorId(), m_title);
    EXPECT_EQ(View().GetSelectedAction(), nullptr) << "no category, no sound, no action with properties";
    EXPECT_TRUE(m_frame.shown.empty());

    // With only the sequence action's category, the action with properties is the one chosen.
    DesignCategories sequenceOnly(placing->GetDesignElement(), placing->GetSequenceActionAsset(), -1, 50102);
    View().SelectActor(nullptr, false, true, true);
    View().SelectActor(ActorClip(m_title), true, false, true);
    EXPECT_EQ(View().GetSelectedAction(), placing);
    EXPECT_EQ(m_frame.shown, std::vector<uint32_t>{50102});
}

TEST_F(StageViewTest, SelectingASoundActorSelectsItsSoundActionAndTools)
{
    const int32_t sound = AddSoundActor();
    ASSERT_NE(sound, -1);
    View().RefreshStage(false);
    ASSERT_NE(ActorClip(sound), nullptr);
    View().SelectActorByInstanceID(sound, true, true);
    KVPresentationPointAction* action = View().GetSelectedAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetSequenceActionName(), u"KVAddSound");
    ASSERT_FALSE(m_frame.shown.empty());
    EXPECT_EQ(m_frame.shown.front(), KVStageFrame::kSoundTools);
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kSoundTools);
    EXPECT_EQ(m_frame.timelineActions.back(), action) << "the timeline follows";

    const size_t told = m_frame.timelineActions.size();
    View().SetSelectedAction(action, false, false, true);
    EXPECT_EQ(m_frame.timelineActions.size(), told) << "the same action again does nothing";
    View().SetSelectedAction(action, false, true, true);
    EXPECT_GT(m_frame.timelineActions.size(), told) << "unless forced";

    View().SelectActor(nullptr, false, true, true);
    EXPECT_EQ(View().GetSelectedAction(), nullptr);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kSoundTools);
    EXPECT_NE(std::find(m_frame.hidden.begin(), m_frame.hidden.end(), KVStageFrame::kSoundTools), m_frame.hidden.end());
}

TEST_F(StageViewTest, ALiveLayoutTakesPlainClicksAndSelectsWithCtrl)
{
    int32_t title = -1;
    {
        KVUndoSuppressor quiet;
        Tour().SetCurrentPlaybackPoint(Tour().GetPlaybackRoot());
        KVOAsset* asset = m_document->GetTheme()->FindDescendantByName(u"SampleTitle");
        title = static_cast<int32_t>(Tour().TakeNextActorNumber());
        KVOPresentationPointAction* action = Tour().AddLayoutActorAction(
            asset, title, KVPresentationPointAction::FormatActorClipName(title), nullptr);
        ASSERT_NE(action, nullptr);
        action->SetPosition(400 * 20, 300 * 20);
    }
    ASSERT_TRUE(Tour().ShowsLayoutPoint());
    View().RouteCommand(kPlayFromCurrentScene);
    ASSERT_TRUE(View().IsPresentationPlaying());
    KVPresentationRenderer* renderer = m_document->GetRenderer();
    for (int i = 1; i <= 5 && !ActorClip(title); ++i)
        View().OnFrameTimer(renderer->GetStartTime() + renderer->GetElapsed() + 100);
    ASSERT_NE(ActorClip(title), nullptr);
    const QPoint centre = ActorCentre(title);
    Click(centre);
    EXPECT_TRUE(View().GetSelectedActorPath().IsEmpty()) << "a plain click is the theme's";
    EXPECT_TRUE(View().IsPresentationPlaying());
    Click(centre, Qt::ControlModifier);
    EXPECT_EQ(SelectedActorId(), title);
    View().OnStopPlayback();
}

TEST_F(StageViewTest, LockedActorsAreNotSelectedAndDoubleClicksWarn)
{
    KVUndoSuppressor quiet;
    Tour().GetActorFlags()->SetAt(static_cast<uint32_t>(m_title), 2);
    const QPoint title = TitleOnlyPoint();
    Click(title);
    EXPECT_NE(SelectedActorId(), m_title);
    View().OnLButtonDblClk(0, KVPoint(title.x(), title.y()));
    EXPECT_EQ(m_frame.warnings, std::vector<uint32_t>{kLockedActorWarning});
    View().OnLButtonDblClk(0, KVPoint(EmptyStage().x(), EmptyStage().y()));
    EXPECT_EQ(m_frame.layoutEditRequests, 1) << "a double click on empty stage asks for the act map";
}

TEST_F(StageViewTest, ContextMenusFollowWhatLiesUnderThePointer)
{
    uint32_t menuId = 0;
    const QPoint title = TitleOnlyPoint();
    std::unique_ptr<QMenu> menu(View().PrepareContextMenu(KVPoint(title.x(), title.y()), menuId));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuId, kActorMenu);
    EXPECT_EQ(SelectedActorId(), m_title) << "the menu selects what it is for";
    QStringList labels;
    for (QAction* action : menu->actions())
        labels << (action->isSeparator() ? QString("-") : action->text());
    // The theme's custom action and its "Add Content" prompt come between the stacking commands
    // and "Transform Actor".
    const QStringList middle = {"Move Selection Back\tPage Down", "-", "Highlight", "-", "Reveal the content",
                                "Transform Actor", "-", "Remove Actor\tDel"};
    const qsizetype at = labels.indexOf(middle.front());
    ASSERT_GE(at, 0) << labels.join("|").toStdString();
    EXPECT_EQ(labels.mid(at, middle.size()), middle) << labels.join("|").toStdString();

    menu.reset(View().PrepareContextMenu(KVPoint(EmptyStage().x(), EmptyStage().y()), menuId));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuId, kEditMenu);
    EXPECT_TRUE(View().GetSelectedActorPath().IsEmpty());
    // The clipboard commands, then a new stop after the current one and the tour's preview.
    ASSERT_EQ(menu->actions().size(), 6);
    QAction* addPoint = menu->actions()[4];
    EXPECT_EQ(addPoint->text(), "Add Point");
    EXPECT_EQ(menu->actions()[5]->text(), "Play Presentation From Beginning");
    EXPECT_TRUE(menu->actions()[5]->isEnabled());
    ASSERT_TRUE(addPoint->isEnabled());
    const int stops = Tour().GetCurrentLayout()->GetChildCount();
    addPoint->trigger();
    EXPECT_EQ(Tour().GetCurrentLayout()->GetChildCount(), stops + 1);
    EXPECT_EQ(Tour().GetCurrentPoint(), Tour().GetCurrentLayout()->GetChildAt(stops));
}


TEST_F(StageViewTest, GoToEndLeadsFromANestedActToTheLastStopOfTheTour)
{
    // An act nested below the current stop, then an act after the root act: the nested act's one
    // stop has no next scene, but the tour goes on after it.
    KVPresentationLayout* root = Tour().GetPlaybackRoot()->GetLayout();
    KVPresentationLayout* nested = nullptr;
    {
        KVUndoSuppressor quiet;
        nested = root->CreateNestedLayout(Tour().GetCurrentPoint(), Tour().CreateSection());
        root->CreateCascadeLayout(Tour().CreateSection());
        Tour().SetCurrentLayoutPoint(nested, nullptr);
    }
    View().RefreshStage(true);
    ASSERT_EQ(Tour().GetCurrentLayout(), nested);
    ASSERT_TRUE(Tour().IsAtLastPoint());
    EXPECT_FALSE(Enabled(kGoToNextScene)) << "the act has no next scene";
    ASSERT_TRUE(Enabled(kGoToEnd));
    View().RouteCommand(kGoToEnd);
    EXPECT_EQ(Tour().GetCurrentPlaybackPoint(), Tour().GetPlaybackRoot()->GetLast());
    EXPECT_NE(Tour().GetCurrentLayout(), root) << "the act after the root act holds the last stop";
    EXPECT_EQ(UndoNames().front(), "Go to End of Presentation");
    EXPECT_FALSE(Enabled(kGoToEnd));
}

} // namespace
} // namespace kvtest
