// Actor states of the playback stops: stacking order of elements and their update from a stop's actions.
#include <gtest/gtest.h>

#include "tests/model/presentation/TestTour.h"

namespace kvtest {
namespace {

std::vector<int32_t> Numbers(const KVPresentationState& state)
{
    std::vector<int32_t> numbers;
    for (const auto& element : state.GetElements())
        numbers.push_back(element->GetActorNumber());
    return numbers;
}

TEST(StateTest, ElementsStayInDescendingOrderWithNewEqualsInFront)
{
    KVPresentationState state;
    EXPECT_EQ(state.GetLowestActorNumber(), 1);
    for (int32_t number : {5, 3, 4})
        state.AddElement(number);
    EXPECT_EQ(Numbers(state), (std::vector<int32_t>{5, 4, 3}));
    KVPresentationElementState* added = state.AddElement(4);
    EXPECT_EQ(Numbers(state), (std::vector<int32_t>{5, 4, 4, 3}));
    EXPECT_EQ(std::next(state.GetElements().begin())->get(), added);
    EXPECT_EQ(state.GetLowestActorNumber(), 3);
}

TEST(StateTest, StopsCarryActorsUntilTheyLeave)
{
    Tour tour = MakeTour();
    KVPresentationPlaybackPoint* root = tour.presentation->GetPlaybackRoot();
    ASSERT_NE(root, nullptr);
    KVPresentationPlaybackPoint* quay = root->GetNext();
    KVPresentationPlaybackPoint* leaving = quay->GetNext()->GetNext();
    // Nothing is carried to the first stop; the sound actor is carried to the next.
    EXPECT_TRUE(root->GetState().IsStartingPoint());
    EXPECT_FALSE(quay->GetState().IsStartingPoint());
    EXPECT_TRUE(quay->GetState().HasElement(tour.actor));
    EXPECT_EQ(quay->GetState().GetDuration(), 1500u);
    // The removing stop still shows the actor, with its removal; no stop follows to drop it.
    const KVPresentationElementState* element = leaving->GetState().FindElement(tour.actor);
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->IsPresent(tour.actor));
    KVPresentationPoint* after = tour.act->AddPoint();
    tour.presentation->RebuildPlayback(nullptr, nullptr, 0);
    KVPresentationPlaybackPoint* next = tour.presentation->GetPlaybackRoot()->Find(after, tour.layout);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->GetState().HasElement(tour.actor));
}

TEST(StateTest, PruningDropsOrphanActions)
{
    Tour tour = MakeTour();
    TestPresentation& p = *tour.presentation;
    // An action of an actor that is on no stage: kept without pruning, removed with it.
    KVPresentationPointAction* orphan = p.AddAction(tour.points[1], u"KVTransformActor", 77);
    p.UpdatePlaybackStates(0);
    KVPresentationPlaybackPoint* stop = p.GetPlaybackRoot()->Find(tour.points[1], tour.layout);
    EXPECT_TRUE(stop->GetState().HasElement(77));
    p.UpdatePlaybackStates(1);
    EXPECT_FALSE(stop->GetState().HasElement(77));
    EXPECT_EQ(tour.points[1]->GetActionList()->Find(orphan), nullptr);
}

} // namespace
} // namespace kvtest
