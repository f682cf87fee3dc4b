// Stop snapshots, act thumbnails and the published stop pictures of the sample tour.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "tests/engine/player/PlayerGolden.h"
#include "tests/model/presentation/generator/SampleTour.h"
#include "tests/model/presentation/player/PlayerHarness.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

std::vector<KVPresentationPlaybackPoint*> AllStops(KVPresentationPlaybackPoint* from)
{
    std::vector<KVPresentationPlaybackPoint*> stops;
    for (KVPresentationPlaybackPoint* s = from; s; s = s->GetNext()) {
        stops.push_back(s);
        for (KVPresentationPlaybackPoint* child : s->GetChildren().GetStops())
            for (KVPresentationPlaybackPoint* inner : AllStops(child))
                stops.push_back(inner);
    }
    return stops;
}

KVRef<KVRenderDictionary> NewDictionary()
{
    auto* dictionary = new KVRenderDictionary();
    dictionary->EnableUndo();
    return KVRef<KVRenderDictionary>(dictionary);
}

// The sizes (pixels) of the bitmaps a dictionary holds.
std::multiset<std::pair<int, int>> BitmapSizes(const KVRenderDictionary& dictionary)
{
    std::multiset<std::pair<int, int>> sizes;
    dictionary.ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(definition)) {
            KVRect bounds;
            bitmap->GetBounds(bounds);
            sizes.insert({bounds.Width() / 20, bounds.Height() / 20});
        }
    });
    return sizes;
}

KVString Named(const char16_t* format, KVPresentationPlaybackPoint* stop)
{
    KVString name;
    name.Format(format, stop->GetIDText().GetString());
    return name;
}

struct ChangeCounter : KVChangeListener {
    KVChangeCode watched = 0;
    int count = 0;
    void OnChange(KVChangeObject*, KVChangeCode code, KVChangeArg) override { count += code == watched; }
};

class Snapshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.loaded);
        h.player->SetPresentation(&p);
    }

    PlayerHarness h;
    SampleTour tour = MakeSampleTour(-1);
    KVPresentation& p = *tour.presentation;
    KVPresentationPlayback playback{p, *h.player};
};

// Publishing draws every stop into its own snapshot and adds it twice, at each scale; the current
// stop and the state flags are as they were.
TEST_F(Snapshots, PublishedStopPicturesAtBothScales)
{
    KVPresentationPlaybackPoint* current = p.GetPlaybackRoot()->GetNext();
    p.SetCurrentPlaybackPoint(current);
    const uint32_t flags = p.GetStateFlags();
    KVRef<KVRenderDictionary> out = NewDictionary();
    playback.ExportPointSnapshots(out.get(), 0.5, 0.25, false);
    EXPECT_EQ(p.GetCurrentPlaybackPoint(), current);
    EXPECT_EQ(p.GetStateFlags(), flags);

    const std::vector<KVPresentationPlaybackPoint*> stops = AllStops(p.GetPlaybackRoot());
    ASSERT_EQ(stops.size(), 7u);
    const KVPoint thumb = p.GetThumbnailSize();
    std::multiset<std::pair<int, int>> expected;
    for (KVPresentationPlaybackPoint* stop : stops) {
        EXPECT_EQ(KVPoint(stop->GetSnapshot().GetWidth(), stop->GetSnapshot().GetHeight()), thumb);
        EXPECT_NE(out->LookupName(Named(u"__KVPP-%s", stop)), nullptr);
        EXPECT_NE(out->LookupName(Named(u"__KVPPV-%s", stop)), nullptr);
        expected.insert({thumb.x / 2, thumb.y / 2});
        expected.insert({thumb.x / 4, thumb.y / 4});
    }
    EXPECT_EQ(BitmapSizes(*out), expected);
    // The third stop: the title, the picture and the talking point, drawn from the model.
    ExpectMatchesGolden(stops[2]->GetSnapshot(), OW_PLAYER_THUMBNAIL_DIR, "published-stop2.png");
}

// A set larger than the thumbnail (the self-running layouts' large pictures) is drawn at its own
// size, not enlarged from the thumbnail-sized drawing; the smaller set is scaled down from it.
TEST_F(Snapshots, ALargerSetIsDrawnAtItsSizeNotEnlarged)
{
    KVRef<KVRenderDictionary> out = NewDictionary();
    playback.ExportPointSnapshots(out.get(), 1.0, 3.0, false);
    const KVPoint thumb = p.GetThumbnailSize();
    std::multiset<std::pair<int, int>> expected;
    for (KVPresentationPlaybackPoint* stop : AllStops(p.GetPlaybackRoot())) {
        EXPECT_EQ(KVPoint(stop->GetSnapshot().GetWidth(), stop->GetSnapshot().GetHeight()),
                  KVPoint(thumb.x * 3, thumb.y * 3));
        expected.insert({thumb.x, thumb.y});
        expected.insert({thumb.x * 3, thumb.y * 3});
    }
    EXPECT_EQ(BitmapSizes(*out), expected);
}

TEST_F(Snapshots, PrintPointsOnlyAndSkippedScales)
{
    KVPresentationPlaybackPoint* unprinted = p.GetPlaybackRoot()->GetNext();
    unprinted->GetLayout()->LookupContext(unprinted->GetPoint())->TogglePrint();
    size_t printed = 0;
    for (KVPresentationPlaybackPoint* stop : AllStops(p.GetPlaybackRoot()))
        printed += stop->IsPrintPoint();
    ASSERT_GT(printed, 2u);
    KVRef<KVRenderDictionary> out = NewDictionary();
    playback.ExportPointSnapshots(out.get(), 1.0, 0.0, true);
    EXPECT_EQ(out->LookupName(Named(u"__KVPP-%s", unprinted)), nullptr);
    EXPECT_EQ(BitmapSizes(*out).size(), printed);
    EXPECT_EQ(BitmapSizes(*out).begin()->first, p.GetThumbnailSize().x) << "scale 1 keeps the size";

    // An export again replaces the sprites instead of piling them up.
    playback.ExportPointSnapshots(out.get(), 1.0, 0.0, true);
    EXPECT_EQ(BitmapSizes(*out).size(), printed);

    KVRef<KVRenderDictionary> none = NewDictionary();
    playback.ExportPointSnapshots(none.get(), 0.0, std::numeric_limits<double>::quiet_NaN(), false);
    playback.ExportPointSnapshots(none.get(), -1.0, 0.0, false);
    EXPECT_EQ(none->GetCount(), 0);
}

// Playing lends the stop picker every stop's snapshot, 100 pixels high; stopping takes them away.
TEST_F(Snapshots, PlayingLendsThePickerItsPictures)
{
    KVRenderDictionary* theme = h.theme.get();
    const int before = theme->GetCount();
    playback.StartPlaying(true);
    EXPECT_EQ(p.GetPlaybackRoot()->CountMissingSnapshots(false), 0);
    for (KVPresentationPlaybackPoint* stop : AllStops(p.GetPlaybackRoot())) {
        KVRenderDefinition* sprite = theme->LookupName(stop->GetSnapshotSpriteName());
        ASSERT_NE(sprite, nullptr) << stop->GetIDText().ToUtf8();
    }
    EXPECT_EQ(theme->GetCount(), before + 7 * 3);
    for (const auto& size : BitmapSizes(*theme)) {
        if (size.second == 100) {
            EXPECT_EQ(size.first, p.GetThumbnailSize().x * 100 / p.GetThumbnailSize().y);
        }
    }
    // Sound follows the option while playing; it is back on when play ends.
    EXPECT_TRUE(h.player->IsSoundMuted()) << "a new tour plays without sound";
    playback.EnableSound();
    EXPECT_FALSE(h.player->IsSoundMuted());
    playback.DisableSound();
    EXPECT_TRUE(h.player->IsSoundMuted());
    ChangeCounter ended;
    ended.watched = kKVPresentationPlayEnded;
    p.AddListener(&ended);
    playback.StopPlaying();
    p.RemoveListener(&ended);
    EXPECT_EQ(ended.count, 1);
    EXPECT_FALSE(h.player->IsSoundMuted());
    EXPECT_EQ(theme->GetCount(), before);
    EXPECT_EQ(theme->LookupName(p.GetPlaybackRoot()->GetSnapshotSpriteName()), nullptr);
}

// The act thumbnail shows the act's first points side by side and fades to the right; only a
// change of one of its first three points renews it.
TEST_F(Snapshots, ActThumbnailOfTheFirstThreePoints)
{
    KVPresentationSection* act = tour.acts[0]->GetSection();
    ChangeCounter redrawn;
    redrawn.watched = kKVSectionThumbnail;
    act->AddListener(&redrawn);
    playback.UpdateThumbnail(act, nullptr);
    EXPECT_EQ(redrawn.count, 1);
    const KVMemoryDIB& thumbnail = act->GetThumbnail();
    EXPECT_EQ(KVPoint(thumbnail.GetWidth(), thumbnail.GetHeight()), p.GetActMapCellSize());
    KVMemoryDIB shown;
    shown.CopyFrom(thumbnail);
    ExpectMatchesGolden(shown, OW_PLAYER_THUMBNAIL_DIR, "act-thumbnail.png");
    const KVMemoryDIB& faded = act->GetFadedThumbnail();
    EXPECT_EQ(thumbnail.GetScanLine(10)[4 * 2 + 3], 255);
    EXPECT_GE(faded.GetScanLine(10)[4 * 2 + 3], 250);
    EXPECT_EQ(faded.GetScanLine(10)[4 * (faded.GetWidth() - 1) + 3], 0);

    for (int i = 0; i < 2; ++i)
        act->AddPoint();
    p.RebuildPlayback(nullptr, nullptr, 0);
    p.SetCurrentPlaybackPoint(p.GetPlaybackRoot()->GetNext());
    playback.UpdateSnapshotsAfterPointChange(false, act->GetPointAt(3));
    playback.UpdateThumbnailForActor(act, tour.picture + 100);
    EXPECT_EQ(redrawn.count, 1) << "a fourth point and an actor the act never adds";
    playback.UpdateSnapshotsAfterPointChange(false, act->GetPointAt(1));
    playback.UpdateThumbnailForActor(act, tour.picture);
    EXPECT_EQ(redrawn.count, 3);
    act->RemoveListener(&redrawn);
}

// An edit of an actor (a picture dropped into its card, a move) renews the thumbnail of each act
// that adds it once the stage is brought up to date; an act without the actor keeps its picture,
// and the stage shows the current stop again.
TEST_F(Snapshots, AnEditedActorRenewsTheThumbnailOfItsAct)
{
    playback.UpdateSnapshots();
    KVPresentationSection* act = tour.acts[0]->GetSection();
    KVPresentationSection* other = tour.acts[2]->GetSection();
    ASSERT_TRUE(act->GetThumbnail().IsValid());
    ASSERT_TRUE(other->GetThumbnail().IsValid());
    ASSERT_EQ(other->FindActionBySequence(tour.picture, KVString(u"KVAddActor")), nullptr);
    KVMemoryDIB before;
    before.CopyFrom(act->GetThumbnail());
    const std::string actors = h.Actors();
    ChangeCounter redrawn, otherRedrawn;
    redrawn.watched = otherRedrawn.watched = kKVSectionThumbnail;
    act->AddListener(&redrawn);
    other->AddListener(&otherRedrawn);

    KVPresentationPointAction* add = act->FindActionBySequence(tour.picture, KVString(u"KVAddActor"));
    ASSERT_NE(add, nullptr);
    add->SetPosition(add->GetPlacement().m_matrix.tx - 2400, add->GetPlacement().m_matrix.ty + 1600);
    p.InvalidateSnapshots(tour.picture, true);
    EXPECT_EQ(redrawn.count, 0) << "the old picture stays until the stage is brought up to date";
    playback.UpdateRenderer(true, true);
    EXPECT_EQ(redrawn.count, 1);
    EXPECT_EQ(otherRedrawn.count, 0);
    EXPECT_FALSE(act->IsThumbnailStale());
    const KVMemoryDIB& after = act->GetThumbnail();
    ASSERT_EQ(KVPoint(after.GetWidth(), after.GetHeight()), KVPoint(before.GetWidth(), before.GetHeight()));
    int differing = 0;
    for (int y = 0; y < after.GetHeight(); ++y)
        differing += std::memcmp(after.GetScanLine(y), before.GetScanLine(y), 4 * after.GetWidth()) != 0;
    EXPECT_GT(differing, 0) << "the thumbnail shows the moved picture";
    EXPECT_EQ(h.Actors(), actors);
    // Drawn with the actors' entrances run, as the act's full update draws it.
    KVMemoryDIB renewed;
    renewed.CopyFrom(after);
    playback.UpdateActorSnapshots(tour.picture);
    int unlike = 0;
    for (int y = 0; y < after.GetHeight(); ++y)
        unlike += std::memcmp(act->GetThumbnail().GetScanLine(y), renewed.GetScanLine(y), 4 * after.GetWidth()) != 0;
    EXPECT_EQ(unlike, 0);
    const int full = redrawn.count;

    // Nothing stale: bringing the stage up to date draws no thumbnail.
    playback.UpdateRenderer(true, true);
    EXPECT_EQ(redrawn.count, full);
    act->RemoveListener(&redrawn);
    other->RemoveListener(&otherRedrawn);
}

// An action added to or taken from a stop shows on the stops after it: their snapshots go with
// the stop's own, the stops before keep theirs.
TEST_F(Snapshots, ActionsOfAStopDropTheSnapshotsFromItOn)
{
    playback.UpdateSnapshots();
    KVPresentationPlaybackPoint* root = p.GetPlaybackRoot();
    ASSERT_EQ(root->CountMissingSnapshots(false), 0);
    KVPresentationPlaybackPoint* second = root->GetNext();
    ASSERT_NE(second, nullptr);
    const std::vector<KVPresentationPlaybackPoint*> stops = AllStops(root);
    const auto from = std::find(stops.begin(), stops.end(), second) - stops.begin();

    EXPECT_EQ(p.InvalidateSnapshotsFrom(nullptr), 0);
    EXPECT_EQ(p.InvalidateSnapshotsFrom(second->GetPoint()), static_cast<int>(stops.size() - from));
    for (size_t i = 0; i < stops.size(); ++i)
        EXPECT_EQ(stops[i]->GetLayout()->HasSnapshot(stops[i]->GetPoint()), static_cast<long>(i) < from)
            << "stop " << i << " of " << stops.size();
    playback.UpdateSnapshots();
    EXPECT_EQ(root->CountMissingSnapshots(false), 0);
}

// After a change of the current stop the document brings the stage up to date: snapshots taken,
// the stop's scene built; without regenerating, the stop's actions start again and their end is
// the stop's new picture.
TEST_F(Snapshots, UpdatesAfterTheCurrentStopChanged)
{
    KVPresentationPlaybackPoint* third = AllStops(p.GetPlaybackRoot())[2];
    p.SetCurrentPlaybackPoint(third);
    p.OnUpdate(kKVPresentationStopChanged, reinterpret_cast<KVChangeArg>(h.player.get()));
    EXPECT_EQ(p.GetPlaybackRoot()->CountMissingSnapshots(false), 0);
    EXPECT_EQ(h.Actors(), "KVA1 KVA3 KVA4 KVSA2");
    EXPECT_FALSE(p.GetStateFlags() & (KVPresentation::kStateBusy | KVPresentation::kStateSnapshotRun));

    third->GetLayout()->InvalidateSnapshot(third->GetPoint());
    playback.StoreCurrentSnapshot(true);
    EXPECT_TRUE(third->GetLayout()->HasSnapshot(third->GetPoint()));

    third->GetLayout()->InvalidateSnapshot(third->GetPoint());
    playback.UpdateRenderer(false, false);
    EXPECT_TRUE(p.GetStateFlags() & KVPresentation::kStatePending);
    h.Run(3000);
    EXPECT_EQ(h.Actors(), "KVA1 KVA3 KVA4 KVSA2");
    // Once the actions reported, the stop's picture shows where they ended.
    EXPECT_FALSE(p.GetStateFlags() & KVPresentation::kStatePending);
    EXPECT_TRUE(third->GetLayout()->HasSnapshot(third->GetPoint()));

    // A presentation without a tree: nothing to take.
    p.ReleasePlayback();
    EXPECT_EQ(playback.UpdateSnapshots(), 0);
    EXPECT_EQ(playback.UpdateActorSnapshots(tour.picture), nullptr);
}

} // namespace
} // namespace kvtest
