// Playback stops: queries, delays taken from their points, print copies, marked stops, and the
// lists of stops and of action data.
#include <gtest/gtest.h>

#include "tests/model/presentation/StoredBytes.h"
#include "tests/model/presentation/TestTour.h"

namespace kvtest {
namespace {

TEST(PlaybackPointTest, QueriesFindActionsByTargetAndIds)
{
    Tour tour = MakeTour();
    TestPresentation& p = *tour.presentation;
    KVPresentationPlaybackPoint* quay = p.GetPlaybackRoot()->Find(tour.points[0], tour.layout);
    ASSERT_NE(quay, nullptr);
    const KVString target = KVPresentationPointAction::FormatActorClipName(tour.actor);
    EXPECT_EQ(quay->FindActionByTarget(target, KVString(u"KVAddActor")), tour.add);
    EXPECT_EQ(quay->FindActionByTarget(target, KVString(u"KVRemoveActor")), nullptr);
    EXPECT_EQ(quay->FindActionByTarget(KVString(u"KVA99"), KVString(u"KVAddActor")), nullptr);
    EXPECT_EQ(quay->FindAction(tour.add->GetActionID(), tour.actor), tour.add);
    EXPECT_EQ(p.GetPlaybackRoot()->FindActorOfActionData(tour.tween), tour.actor);
    EXPECT_EQ(quay->FindLayoutStop(), p.GetPlaybackRoot());
    EXPECT_EQ(quay->GetIndexInLayout(), 1);
    KVString expected;
    expected.Format(u"__KVPP-%s", quay->GetIDText().GetString());
    EXPECT_EQ(quay->GetSnapshotSpriteName(), expected);
    // A stop takes its point's new delay at once.
    tour.points[0]->SetAutoPlay(4000);
    EXPECT_EQ(quay->GetAutoPlay(), 4000u);
}

TEST(PlaybackPointTest, PrintCopyKeepsPrintedStopsWithSnapshots)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    const KVPoint size = p.GetThumbnailSize();
    KVMemoryDIB frame;
    frame.Create(size.x, size.y, 32);
    frame.Clear();
    for (KVPresentationPoint* point : tour.points)
        tour.layout->StoreSnapshot(point, frame);
    tour.layout->LookupContext(tour.points[1])->TogglePrint();
    tour.layout->GetContextTextBlocks(tour.points[2])->m_text = u"Note";
    std::unique_ptr<KVPresentationPlaybackPoint> copy(p.CopyPrintPlayback());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPoint(), tour.points[0]);
    ASSERT_NE(copy->GetNext(), nullptr);
    EXPECT_EQ(copy->GetNext()->GetPoint(), tour.points[2]);
    EXPECT_EQ(copy->GetNext()->GetPrevious(), copy.get());
    EXPECT_EQ(copy->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(copy->GetNext()->GetFormattedText()->m_text, u"Note");
    EXPECT_TRUE(copy->GetActionList()->IsEmpty());
}

TEST(PlaybackPointTest, OnlyMarkedStopsJoinTheActorForm)
{
    KVPresentationPlaybackPointList list;
    KVPresentationPlaybackPoint unmarked;
    list.AddTail(&unmarked);
    ByteWriter expected;
    expected.U32(0).Count(0);
    EXPECT_EQ(StoreBytes([&](KVArchive& ar) { list.Serialize(ar, 5); }), expected.Get());
    ByteWriter wrong;
    wrong.U32(1);
    KVPresentationPlaybackPointList loaded;
    EXPECT_EQ(ArchiveCause([&] { LoadBytes(wrong.Get(), [&](KVArchive& ar) { loaded.Serialize(ar, 5); }); }),
              KVArchiveException::badSchema);
    // Containers are found by their second name, with case.
    Tour tour = MakeTour();
    tour.photo->SetContainerName(KVString(u"Frame"));
    KVActionDataList* data = tour.add->GetActionDataList();
    EXPECT_NE(data->FindByContainerName(KVString(u"Frame")), nullptr);
    EXPECT_EQ(data->FindByContainerName(KVString(u"frame")), nullptr);
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

// A stop record with no actions, children or text, followed by the given next record.
Bytes StopRecord(const Bytes& next)
{
    ByteWriter w;
    w.Tag(1107, [&](ByteWriter& s) {
        s.U32(1).U32(0).U32(1).Count(0).Count(0).Id(KVUniqueID()).NullTag();
        if (next.empty())
            s.NullTag();
        else
            s.Raw(next);
    });
    return w.Get();
}

TEST(PlaybackPointTest, ChainsDeeperThanTheReaderTakesAreRefused)
{
    struct Case {
        int length;
        bool fits;
    };
    for (const Case c : {Case{1000, true}, Case{1600, false}}) {
        Bytes record;
        for (int i = 0; i < c.length; ++i)
            record = StopRecord(record);
        KVObject* loaded = nullptr;
        const int cause = ArchiveCause([&] { loaded = LoadTagged(record); });
        EXPECT_EQ(cause, c.fits ? -1 : KVArchiveException::badSchema) << c.length;
        std::unique_ptr<KVObject> held(loaded);
        // The writer refuses what the reader would refuse.
        auto first = std::make_unique<KVPresentationPlaybackPoint>(KVUniqueID(), nullptr);
        KVPresentationPlaybackPoint* last = first.get();
        for (int i = 1; i < c.length; ++i) {
            last->SetNext(new KVPresentationPlaybackPoint(KVUniqueID(), last));
            last = last->GetNext();
        }
        EXPECT_EQ(ArchiveCause([&] { SaveTagged(first.get()); }), c.fits ? -1 : KVArchiveException::badSchema);
    }
}

} // namespace
} // namespace kvtest
