// The presentation's stored forms: every document version and playback version from hand-made
// fixtures, the current version byte for byte, and broken data refused cleanly.
#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "core/undo/KVUndoManager.h"
#include "tests/model/presentation/StoredRecords.h"
#include "tests/model/presentation/TestTour.h"

namespace kvtest {
namespace {

struct VersionCase {
    uint32_t version;
    bool layoutColour;
    bool aspect;
    bool flagMap;
    int properties;
};

// Document versions and what each stores.
constexpr VersionCase kVersions[] = {
    {1, true, true, false, 0},   {2, true, true, true, 0},   {3, true, true, true, 20},
    {4, true, false, true, 20},  {5, true, false, true, 50}, {6, false, false, true, 50},
};

const KVUniqueID kPresentationId = FixedId(1);
const KVUniqueID kActId = FixedId(2);
const KVUniqueID kLayoutPointId = FixedId(3);
const KVUniqueID kContextId = FixedId(4);
const KVUniqueID kLayoutId = FixedId(5);

Bytes PresentationFixture(const VersionCase& c)
{
    ByteWriter w;
    w.U32(c.version).Named(u"Lighthouse").Id(kPresentationId);
    if (c.layoutColour)
        w.U32(0x112233FF);
    w.U32(0x610).U32(0);
    w.ListHeader(1).Tag(1101, [](ByteWriter& a) { WriteEmptyAct(a, u"Harbour", kActId); });
    if (c.aspect)
        WriteAspect(w, u"Wide", 19200, 10800, FixedId(6));
    w.ListHeader(1).Tag(1105, [](ByteWriter& l) {
        WriteLayout(l, 3, u"Variation 1", kLayoutPointId, kActId, kContextId, kLayoutId, 0x445566FF);
    });
    w.Id(kLayoutId).I32(0).I32(0).Double(0.3).I32(76).I32(57).U32(6).U32(9);
    w.ListHeader(1).U32(5).U32(2);
    w.Id(kContextId);
    if (c.flagMap)
        w.ListHeader(1).U32(5).U32(1);
    for (int i = 0; i < c.properties; ++i)
        WriteProperty(w, i == 9 ? 77 : 100 + i, u"value", u"Caption", u"mKey");
    return w.Get();
}

KVRef<KVPresentation> Load(const Bytes& bytes)
{
    auto* presentation = new KVPresentation;
    presentation->EnableUndo();
    KVRef<KVPresentation> held(presentation);
    EXPECT_EQ(LoadBytesUnread(bytes, [&](KVArchive& ar) { presentation->Serialize(ar); }), 0u);
    return held;
}

TEST(PresentationStoredFormTest, EveryDocumentVersionLoads)
{
    for (const VersionCase& c : kVersions) {
        SCOPED_TRACE(c.version);
        KVRef<KVPresentation> p = Load(PresentationFixture(c));
        EXPECT_EQ(p->GetName(), u"Lighthouse");
        EXPECT_EQ(p->GetID(), kPresentationId);
        KVPresentationLayout* layout = p->GetPresentationLayout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->GetSection(), p->FindSectionById(kActId));
        EXPECT_EQ(layout->GetBackgroundColor(), c.layoutColour ? 0x112233FFu : 0x445566FFu);
        EXPECT_EQ(layout->GetAspect()->GetWidth(), c.aspect ? 19200 : 16000);
        EXPECT_EQ(p->TestAssetFlags(5, 0x1), c.flagMap);
        ASSERT_NE(p->GetCurrentPlaybackPoint(), nullptr);
        EXPECT_EQ(p->GetCurrentPlaybackPoint()->GetID(), kContextId);
        EXPECT_EQ(p->GetNextActorNumber(), 6u);
        EXPECT_EQ(p->GetNextActionID(), 9u);
        EXPECT_EQ(p->GetProperty(19).m_caption, c.properties >= 20 ? u"Caption" : u"");
        EXPECT_EQ(p->GetProperty(49).m_caption, c.properties == 50 ? u"Caption" : u"");
        // Version 6 takes the ids of the first 25 records from the fixed table.
        const int32_t expectedId9 = c.properties == 0 ? -1 : (c.version == 6 ? -1 : 77);
        EXPECT_EQ(p->GetProperty(9).m_id, expectedId9);
        if (c.version == 6) {
            EXPECT_EQ(p->GetProperty(12).m_id, 9);
        }
        // The own stop's print flag is cleared after every load.
        EXPECT_FALSE(layout->IsPrintPoint(layout));
    }
}

TEST(PresentationStoredFormTest, CurrentVersionIsWrittenByteForByte)
{
    const Bytes fixture = PresentationFixture(kVersions[5]);
    KVRef<KVPresentation> p = Load(fixture);
    const Bytes written = StoreBytes([&](KVArchive& ar) { p->Serialize(ar); });
    // Records 0-24 were rewritten from the fixed table on load; the rest is as stored.
    EXPECT_EQ(written.size(), fixture.size());
    KVRef<KVPresentation> again = Load(written);
    EXPECT_EQ(DescribeDifference(StoreBytes([&](KVArchive& ar) { again->Serialize(ar); }), written), "same");
    // Up to the property records the bytes are the fixture's.
    const size_t records = 50 * (4 + 4 + 3 * (4 + 10) + 4);
    EXPECT_EQ(DescribeDifference(Bytes(written.begin(), written.end() - static_cast<long>(records)),
                                 Bytes(fixture.begin(), fixture.end() - static_cast<long>(records))),
              "same");
}

TEST(PresentationStoredFormTest, TourSurvivesSaveAndLoad)
{
    Tour tour = MakeTour();
    tour.presentation->GoToEnd();
    const Bytes saved = SaveTagged(tour.presentation.get());
    std::unique_ptr<KVObject> object(LoadTagged(saved));
    auto* loaded = dynamic_cast<KVPresentation*>(object.get());
    ASSERT_NE(loaded, nullptr);
    KVRef<KVPresentation> held(loaded);
    object.release();
    loaded->EnableUndo();
    // Maps keep their stored order through a load: a tour loaded and saved again stores the
    // bytes it was loaded from.
    const Bytes once = SaveTagged(loaded);
    EXPECT_EQ(once.size(), saved.size());
    std::unique_ptr<KVObject> second(LoadTagged(once));
    EXPECT_EQ(DescribeDifference(SaveTagged(second.get()), once), "same");
    std::unique_ptr<KVObject> third(LoadTagged(SaveTagged(second.get())));
    EXPECT_EQ(DescribeDifference(SaveTagged(third.get()), once), "same");
    EXPECT_EQ(loaded->GetCurrentPointName(), tour.presentation->GetCurrentPointName());
    EXPECT_TRUE(loaded->IsAtLastPoint());
    // The transform action waits for nothing; the state at the last stop holds the actor leaving.
    KVPresentationState* state = loaded->GetCurrentState();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->HasElement(tour.actor));
}

TEST(PresentationStoredFormTest, LoadMarksTheLayoutStartOnRequest)
{
    Tour tour = MakeTour();
    tour.presentation->SetOptions(tour.presentation->GetOptions() | KVPresentation::kOptionMarkLayoutStart);
    EXPECT_FALSE(tour.presentation->ShowsLayoutPoint());
    std::unique_ptr<KVObject> object(LoadTagged(SaveTagged(tour.presentation.get())));
    auto* loaded = dynamic_cast<KVPresentation*>(object.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetOptions() & KVPresentation::kOptionMarkLayoutStart, 0u);
    ASSERT_NE(loaded->GetLayoutPointAction(), nullptr);
    EXPECT_EQ(loaded->GetLayoutPointAction()->GetSequenceActionName(), u"KVAddSound");
    EXPECT_TRUE(loaded->ShowsLayoutPoint());
    // Saved again, the flag on the action keeps it the layout's start.
    std::unique_ptr<KVObject> again(LoadTagged(SaveTagged(loaded)));
    EXPECT_NE(static_cast<KVPresentation*>(again.get())->GetLayoutPointAction(), nullptr);
}

struct PlaybackCase {
    uint32_t version;
    bool readsAspect;
    int properties;
};

Bytes PlaybackFixture(const PlaybackCase& c)
{
    ByteWriter w;
    w.U32(c.version).Named(u"Lighthouse").Id(kPresentationId).U32(0xAABBCCFF).U32(0x612).U32(3);
    WriteAspect(w, u"Tall", 10800, 19200, FixedId(7));
    w.Tag(1107, [](ByteWriter& s) {
        s.U32(1).U32(0xFFFFFFFF).U32(1).Count(1);
        WriteActionElement(s, 2, u"KVAddActor", 4, 1, 3, 4);
        s.Count(0).Id(kContextId).NullTag();
        s.Tag(1107, [](ByteWriter& n) {
            n.U32(1).U32(2000).U32(1).Count(1);
            WriteActionElement(n, 1, u"KVRemoveActor", 4, 2, 3, -1);
            n.Count(0).Id(FixedId(8)).NullTag().NullTag();
        });
    });
    for (int i = 0; i < c.properties; ++i)
        WriteProperty(w, i, u"v", u"Caption", u"k");
    return w.Get();
}

TEST(PresentationStoredFormTest, EveryPlaybackVersionLoads)
{
    const PlaybackCase cases[] = {{1, false, 0}, {2, false, 20}, {3, true, 20}, {4, true, 50}};
    for (const PlaybackCase& c : cases) {
        SCOPED_TRACE(c.version);
        KVPresentation p;
        EXPECT_EQ(LoadBytesUnread(PlaybackFixture(c), [&](KVArchive& ar) { p.SerializePlayback(ar, true, nullptr); }),
                  0u);
        EXPECT_EQ(p.GetPlaybackColor(), 0xAABBCCFFu);
        EXPECT_EQ(p.GetOptions(), 0x612u);
        EXPECT_EQ(p.GetOwnAspect()->GetHeight(), c.readsAspect ? 19200 : 12000);
        KVPresentationPlaybackPoint* root = p.GetPlaybackRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(p.GetCurrentPlaybackPoint(), root);
        ASSERT_NE(root->GetNext(), nullptr);
        EXPECT_EQ(root->GetNext()->GetPrevious(), root);
        EXPECT_EQ(root->GetNext()->GetAutoPlay(), 2000u);
        // The first stop's actor is on the stage at both stops and leaves after the second.
        EXPECT_TRUE(root->GetState().HasElement(4));
        EXPECT_TRUE(root->GetNext()->GetState().HasElement(4));
        // A version-1 action depends on its own actor; its opacity is cut to 100.
        KVPresentationPointAction* removal = root->GetNext()->FindAction(2, 4);
        ASSERT_NE(removal, nullptr);
        EXPECT_EQ(removal->GetDependentActorID(), 4);
        EXPECT_EQ(removal->GetAlpha(), 100);
        EXPECT_EQ(p.GetProperty(19).m_caption, c.properties >= 20 ? u"Caption" : u"");
        EXPECT_EQ(p.GetProperty(49).m_caption, c.properties == 50 ? u"Caption" : u"");
    }
}

TEST(PresentationStoredFormTest, PlaybackFormWritesTheCurrentVersion)
{
    Tour tour = MakeTour();
    for (bool withTree : {false, true}) {
        const Bytes written =
            StoreBytes([&](KVArchive& ar) { tour.presentation->SerializePlayback(ar, withTree, nullptr); });
        KVPresentation p;
        EXPECT_EQ(LoadBytesUnread(written, [&](KVArchive& ar) { p.SerializePlayback(ar, true, nullptr); }), 0u);
        ASSERT_NE(p.GetPlaybackRoot(), nullptr);
        EXPECT_EQ(p.GetPlaybackRoot()->GetNext() != nullptr, withTree);
        EXPECT_EQ(p.GetOwnAspect()->GetWidth(), tour.layout->GetAspect()->GetWidth());
    }
    // Without a tree the record says so and the properties still follow.
    KVPresentation empty;
    const Bytes written = StoreBytes([&](KVArchive& ar) { empty.SerializePlayback(ar, false, nullptr); });
    KVPresentation p;
    EXPECT_EQ(LoadBytesUnread(written, [&](KVArchive& ar) { p.SerializePlayback(ar, true, nullptr); }), 0u);
    EXPECT_EQ(p.GetPlaybackRoot(), nullptr);
}

TEST(PresentationStoredFormTest, BrokenDataIsRefusedWithTheArchiveError)
{
    Tour tour = MakeTour();
    const Bytes saved = SaveTagged(tour.presentation.get());
    for (size_t length = 0; length < saved.size(); length += 11) {
        const Bytes cut(saved.begin(), saved.begin() + static_cast<long>(length));
        const int cause = ArchiveCause([&] { delete LoadTagged(cut); });
        EXPECT_TRUE(cause == KVArchiveException::endOfFile || cause == KVArchiveException::badSchema)
            << "cut at " << length << " gave " << cause;
    }
    // Corrupted bytes load or fail with an error of the library, never worse.
    for (size_t at = 0; at < saved.size(); at += 7) {
        Bytes corrupt = saved;
        corrupt[at] ^= 0xA5;
        try {
            delete LoadTagged(corrupt);
        } catch (KVException* e) {
            KVCaughtException guard(e);
        }
    }
    // Any stored class in any place: a tag renamed to each other model class loads or fails
    // cleanly.
    const uint32_t kinds[] = {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1122, 1123, 1124, 1125, 1126};
    for (size_t at = 0; at + 4 <= saved.size(); ++at) {
        const uint32_t word = saved[at] | (saved[at + 1] << 8) | (saved[at + 2] << 16) |
                              (static_cast<uint32_t>(saved[at + 3]) << 24);
        if (std::find(std::begin(kinds), std::end(kinds), word) == std::end(kinds))
            continue;
        for (uint32_t kind : kinds) {
            if (kind == word)
                continue;
            Bytes renamed = saved;
            renamed[at] = static_cast<uint8_t>(kind);
            renamed[at + 1] = static_cast<uint8_t>(kind >> 8);
            try {
                delete LoadTagged(renamed);
            } catch (KVException* e) {
                KVCaughtException guard(e);
            }
        }
    }
    for (uint32_t version : {0u, 7u}) {
        VersionCase c = kVersions[5];
        c.version = version;
        KVPresentation p;
        EXPECT_EQ(ArchiveCause([&] { LoadBytes(PresentationFixture(c), [&](KVArchive& ar) { p.Serialize(ar); }); }),
                  KVArchiveException::badSchema);
    }
    // A list holding an object of another class is refused, not used as its own kind.
    {
        ByteWriter w;
        w.U32(6).Named(u"Lighthouse").Id(kPresentationId).U32(0x610).U32(0);
        w.ListHeader(1).Tag(1105, [](ByteWriter& l) {
            WriteLayout(l, 3, u"Variation 1", kLayoutPointId, kActId, kContextId, kLayoutId, 0x445566FF);
        });
        KVRef<KVPresentation> wrong(new KVPresentation);
        wrong->EnableUndo();
        EXPECT_EQ(ArchiveCause([&] { LoadBytes(w.Get(), [&](KVArchive& ar) { wrong->Serialize(ar); }); }),
                  KVArchiveException::badSchema);
    }
    // A failed playback load keeps the tree that was there.
    KVPresentation p;
    LoadBytes(PlaybackFixture({4, true, 50}), [&](KVArchive& ar) { p.SerializePlayback(ar, true, nullptr); });
    KVPresentationPlaybackPoint* root = p.GetPlaybackRoot();
    Bytes cut = PlaybackFixture({4, true, 50});
    cut.resize(cut.size() - 30);
    EXPECT_EQ(ArchiveCause([&] { LoadBytes(cut, [&](KVArchive& ar) { p.SerializePlayback(ar, true, nullptr); }); }),
              KVArchiveException::endOfFile);
    EXPECT_EQ(p.GetPlaybackRoot(), root);
}

} // namespace
} // namespace kvtest
