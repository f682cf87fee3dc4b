// The presentation player plays the three-act sample tour stop by stop on the sample theme.
#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "tests/model/presentation/generator/SampleTour.h"
#include "tests/model/presentation/player/PlayerHarness.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

int StopIndex(KVPresentation& p)
{
    int i = 0;
    for (KVPresentationPlaybackPoint* s = p.GetPlaybackRoot(); s; s = s->GetNext(), ++i)
        if (s == p.GetCurrentPlaybackPoint())
            return i;
    return -1;
}

// Each change of the current stop or of the actors on the stage, as "stop: actors".
std::vector<std::string> Watch(PlayerHarness& h, KVPresentation& p, uint64_t ms)
{
    std::vector<std::string> seen;
    for (uint64_t t = 0; t < ms; t += 10) {
        h.Run(10);
        std::string line = std::to_string(StopIndex(p)) + ": " + h.Actors();
        if (seen.empty() || seen.back() != line)
            seen.push_back(line);
    }
    return seen;
}

TEST(PresentationPlayer, AutoAdvanceThroughTheThreeActs)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(0);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlayback(p, *h.player).StartPlaying(true);
    // The act's own stop brings the title and the music; each stop moves on once its actors report.
    const std::vector<std::string> expected = {
        "0: KVA1 KVSA2",
        "1: KVA1 KVSA2",
        "1: KVA1 KVA3 KVSA2",
        "2: KVA1 KVA3 KVSA2",
        "2: KVA1 KVA3 KVA4 KVSA2",
        "3: KVA1 KVA3 KVA4 KVSA2",
        "3: KVA1 KVA4 KVSA2",   // act "Market": the picture leaves
        "4: KVA1 KVA4 KVSA2",   // the point moves
        "5: KVA1 KVA4 KVSA2",
        "5: KVA1 KVSA2",        // act "Lighthouse"
        "6: KVA1 KVSA2",
        "6: KVSA2",
    };
    EXPECT_EQ(Watch(h, p, 8000), expected);
    EXPECT_FALSE(p.GetStateFlags() & KVPresentation::kStatePending);
    // The point's tween ended on its target.
    EXPECT_EQ(tour.point, 4);
}

} // namespace
} // namespace kvtest
