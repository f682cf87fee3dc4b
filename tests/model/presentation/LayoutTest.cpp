// Layouts: stop numbering, contexts that follow the act, cascade chains, aspects and stored versions.
#include <gtest/gtest.h>

#include "core/undo/KVUndoManager.h"
#include "tests/model/presentation/StoredRecords.h"
#include "tests/model/presentation/TestTour.h"
#include "tests/model/presentation/UndoDocument.h"

namespace kvtest {
namespace {

TEST(LayoutTest, StopsAreTheLayoutThenThePoints)
{
    KVRef<KVPresentationLayout> bare(new KVPresentationLayout);
    bare->EnableUndo();
    EXPECT_EQ(bare->GetChildCount(), 1);
    EXPECT_EQ(bare->GetChildAt(0), bare.get());
    EXPECT_EQ(bare->GetChildAt(1), nullptr);
    EXPECT_EQ(bare->GetChildIndex(nullptr), -1);
    Tour tour = MakeTour();
    EXPECT_EQ(tour.layout->GetChildCount(), 4);
    EXPECT_EQ(tour.layout->GetChildAt(2), tour.points[1]);
    EXPECT_EQ(tour.layout->GetChildIndex(tour.points[2]), 3);
    EXPECT_EQ(tour.layout->GetChildIndex(bare.get()), 0);
}

TEST(LayoutTest, PointsGetContextsInEveryLayoutOutsideUndo)
{
    ModelUndoDocument document;
    Tour tour = MakeTour();
    KVRef<KVPresentationLayout> second = tour.presentation->CreateLayout(tour.act, true);
    KVPresentationPoint* point = nullptr;
    {
        KVUndoGroup group(u"Add Point");
        point = tour.act->AddPoint();
    }
    EXPECT_NE(tour.layout->LookupContext(point), nullptr);
    EXPECT_NE(second->LookupContext(point), nullptr);
    const int contexts = tour.layout->GetContexts()->GetCount();
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(tour.layout->GetContexts()->GetCount(), contexts - 1);
    ASSERT_TRUE(RedoLastAction());
    EXPECT_EQ(tour.layout->GetContexts()->GetCount(), contexts);
    EXPECT_NE(second->LookupContext(point), nullptr);
}

TEST(LayoutTest, ContextsKeepTheirStoredOrderThroughALoad)
{
    // More stops than the context map has buckets: several contexts share a bucket.
    Tour tour = MakeTour();
    {
        KVUndoSuppressor quiet;
        while (tour.layout->GetContexts()->GetCount() < 40)
            ASSERT_NE(tour.act->AddPoint(), nullptr);
    }
    const Bytes stored = StoreBytes([&](KVArchive& ar) { tour.layout->Serialize(ar); });
    KVRef<KVPresentationLayout> loaded(new KVPresentationLayout);
    loaded->EnableUndo();
    EXPECT_EQ(LoadBytesUnread(stored, [&](KVArchive& ar) { loaded->Serialize(ar); }), 0u);
    EXPECT_EQ(DescribeDifference(StoreBytes([&](KVArchive& ar) { loaded->Serialize(ar); }), stored), "same");
}

TEST(LayoutTest, CascadeChainsSplice)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    auto make = [&] { return p.CreateLayout(p.CreateSection(), false); };
    KVRef<KVPresentationLayout> l2 = make();
    KVRef<KVPresentationLayout> l3 = make();
    KVRef<KVPresentationLayout> l4 = make();
    KVPresentationLayout* l1 = tour.layout;
    EXPECT_TRUE(l1->SetCascadeLayout(l2.get()));
    EXPECT_FALSE(l1->SetCascadeLayout(l2.get()));
    EXPECT_TRUE(l3->SetCascadeLayout(l4.get()));
    EXPECT_TRUE(l1->SetCascadeLayout(l3.get()));
    EXPECT_EQ(l1->GetCascadeLayout(), l3.get());
    EXPECT_EQ(l3->GetCascadeLayout(), l4.get());
    EXPECT_EQ(l4->GetCascadeLayout(), l2.get());
    EXPECT_EQ(l2->GetParentLayout(), l4.get());
    EXPECT_TRUE(l2->HasAncestor(l1));
    // The playback chain runs through the cascade after the last stop.
    p.RebuildPlayback(nullptr, nullptr, 0);
    KVPresentationPlaybackPoint* last = p.GetPlaybackRoot()->GetLast();
    EXPECT_EQ(last->GetLayout(), l2.get());
    // A nested layout becomes a child chain of its stop.
    l1->CreateNestedLayout(tour.points[0], p.CreateSection());
    p.RebuildPlayback(nullptr, nullptr, 0);
    KVPresentationPlaybackPoint* stop = p.GetPlaybackRoot()->FindById(l1->LookupContext(tour.points[0])->GetID());
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(stop->GetFirstChild(), nullptr);
    EXPECT_EQ(stop->GetFirstChild()->GetPrevious(), stop);
    EXPECT_EQ(l1->FindNestedLayout(stop->GetFirstChild()->GetLayout()), tour.points[0]);
}

TEST(LayoutTest, AspectWithTheSameIdAndExtentsRecordsNothing)
{
    ModelUndoDocument document;
    Tour tour = MakeTour();
    KVPresentationAspect same;
    same.Copy(*tour.layout->GetAspect());
    {
        KVUndoGroup group(u"Aspect");
        tour.layout->SetAspect(same);
    }
    EXPECT_TRUE(document.undoStack.IsEmpty());
}

TEST(LayoutTest, EveryStoredVersionLoads)
{
    for (uint32_t version = 1; version <= 3; ++version) {
        SCOPED_TRACE(version);
        ByteWriter w;
        WriteLayout(w, version, u"Variation 1", FixedId(10), FixedId(11), FixedId(12), FixedId(13), 0x11223344);
        KVRef<KVPresentationLayout> layout(new KVPresentationLayout);
        layout->EnableUndo();
        EXPECT_EQ(LoadBytesUnread(w.Get(), [&](KVArchive& ar) { layout->Serialize(ar); }), 0u);
        EXPECT_EQ(layout->GetLayoutID(), FixedId(13));
        EXPECT_EQ(layout->GetSectionID(), FixedId(11));
        EXPECT_EQ(layout->GetBackgroundColor(), version == 3 ? 0x11223344u : 0x000000FFu);
        EXPECT_EQ(layout->GetAspect()->GetID() == FixedId(900), version >= 2);
        EXPECT_EQ(layout->GetAspect()->GetWidth(), 16000);
        ASSERT_NE(layout->LookupContext(layout.get()), nullptr);
        EXPECT_EQ(layout->LookupContext(layout.get())->GetID(), FixedId(12));
        EXPECT_EQ(layout->GetStripRect(), KVRect::Unset());
        if (version == 3) {
            EXPECT_EQ(StoreBytes([&](KVArchive& ar) { layout->Serialize(ar); }), w.Get());
        }
    }
    ByteWriter bad;
    bad.U32(4);
    KVRef<KVPresentationLayout> layout(new KVPresentationLayout);
    layout->EnableUndo();
    EXPECT_EQ(ArchiveCause([&] { LoadBytes(bad.Get(), [&](KVArchive& ar) { layout->Serialize(ar); }); }),
              KVArchiveException::badSchema);
}

} // namespace
} // namespace kvtest
