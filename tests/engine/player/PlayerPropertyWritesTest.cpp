// Values written to a clip's SWF properties: how each property converts and keeps what it is given.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "swf/model/KVRenderTagCode.h"

#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

TEST(PlayerPropertyWritesTest, EachPropertyConvertsWhatItIsGiven)
{
    TestMovie movie(1);
    movie.NewSquare(5, 100);
    KVRenderSpriteDef* box = movie.NewSprite(10, 1);
    TestMovie::Place(box, 0, 5, 1, "");
    TestMovie::Place(movie.root, 0, 10, 1, "a");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderActionMovieClip* a = host.player.GetLevelClip(0)->FindClipByPath(KVString(u"a"));
    ASSERT_NE(a, nullptr);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int32_t index;
        KVRenderActionObject given;
        double expected;
    };
    const Case cases[] = {
        {6, KVRenderActionObject(1.5), 3 * 100.0 / 256},     // _alpha: 8.8 steps, cut toward zero
        {6, KVRenderActionObject(-2.5), -6 * 100.0 / 256},   // below zero is kept
        {6, KVRenderActionObject(u"1e3"), 1000},              // and above 100
        {6, KVRenderActionObject(2147483648.0), 32767 * 100.0 / 256},
        {6, KVRenderActionObject(inf), 0},
        {0, KVRenderActionObject(2147483648.0), 2147483647 / 20.0}, // _x: twips saturate
        {0, KVRenderActionObject(inf), -2147483648 / 20.0},
        {2, KVRenderActionObject(-inf), -inf},                 // _xscale takes infinities
    };
    for (const Case& c : cases) {
        a->SetPropertyByIndex(c.index, c.given);
        KVRenderActionObject value;
        ASSERT_TRUE(a->GetPropertyByIndex(c.index, value));
        EXPECT_DOUBLE_EQ(value.ToNumber(8), c.expected) << c.index << " " << c.given.ToNumber(8);
    }
    // _visible reads a number: what is none leaves it, "0" hides.
    a->SetPropertyByIndex(7, KVRenderActionObject(u"abc"));
    KVRenderActionObject visible;
    ASSERT_TRUE(a->GetPropertyByIndex(7, visible));
    EXPECT_TRUE(visible.ToBoolean(8));
    a->SetPropertyByIndex(7, KVRenderActionObject(u"0"));
    ASSERT_TRUE(a->GetPropertyByIndex(7, visible));
    EXPECT_FALSE(visible.ToBoolean(8));
    // Null leaves a property as undefined does, also in version 6 where it converts to 0.
    host.player.GetRuntime().SetSWFVersion(6);
    for (int32_t index : {2, 6, 7, 10}) {
        KVRenderActionObject before, after;
        ASSERT_TRUE(a->GetPropertyByIndex(index, before));
        a->SetPropertyByIndex(index, KVRenderActionObject::Null());
        ASSERT_TRUE(a->GetPropertyByIndex(index, after));
        EXPECT_EQ(after.ToString(6).ToUtf8(), before.ToString(6).ToUtf8()) << index;
    }
}

// _width and _height of an object with no extent along that axis: both scales become 0 (the
// rotation stays), so that content added later stays invisible; with an extent only that scale.
TEST(PlayerPropertyWritesTest, SizingWhatHasNoExtentZeroesBothScales)
{
    TestMovie movie(1);
    movie.NewSquare(5, 100);
    KVRenderSpriteDef* box = movie.NewSprite(10, 1);
    TestMovie::Place(box, 0, 5, 1, "");
    movie.NewSprite(11, 1);
    TestMovie::Place(movie.root, 0, 10, 1, "full");
    TestMovie::Place(movie.root, 0, 11, 2, "empty");
    TestMovie::Place(movie.root, 0, 11, 3, "turned");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    auto read = [](KVRenderActionMovieClip* clip, int32_t index) {
        KVRenderActionObject value;
        EXPECT_TRUE(clip->GetPropertyByIndex(index, value));
        return value.ToNumber(8);
    };
    KVRenderActionMovieClip* full = root->FindClipByPath(KVString(u"full"));
    KVRenderActionMovieClip* empty = root->FindClipByPath(KVString(u"empty"));
    KVRenderActionMovieClip* turned = root->FindClipByPath(KVString(u"turned"));
    ASSERT_TRUE(full && empty && turned);
    full->SetPropertyByIndex(9, KVRenderActionObject(10.0)); // _height of a 5-pixel square
    EXPECT_DOUBLE_EQ(read(full, 3), 200);
    EXPECT_DOUBLE_EQ(read(full, 2), 100);
    empty->SetPropertyByIndex(8, KVRenderActionObject(20.0));
    EXPECT_DOUBLE_EQ(read(empty, 2), 0);
    EXPECT_DOUBLE_EQ(read(empty, 3), 0);
    turned->SetPropertyByIndex(10, KVRenderActionObject(30.0));
    turned->SetPropertyByIndex(9, KVRenderActionObject(20.0));
    EXPECT_DOUBLE_EQ(read(turned, 2), 0);
    EXPECT_DOUBLE_EQ(read(turned, 3), 0);
    EXPECT_NEAR(read(turned, 10), 30, 1e-9);
}

// A clip the timeline placed skewed (its y axis leans by half a unit) keeps the lean when a script
// scales or sizes it; turning it makes both axes take the angle.
TEST(PlayerPropertyWritesTest, ScalingKeepsATimelineSkewAndRotatingRemovesIt)
{
    struct Case {
        int32_t index;
        double value;
        KVRenderMatrix expected;
    };
    const Case cases[] = {
        {2, 200, KVRenderMatrix(0x20000, 0, 0x8000, 0x10000, 0, 0)},  // _xscale
        {3, 50, KVRenderMatrix(0x10000, 0, 14654, 29309, 0, 0)},      // _yscale: the leaning axis halves
        {8, 10, KVRenderMatrix(0x20000, 0, 0x8000, 0x10000, 0, 0)},   // _width of the 5-pixel square
        {9, 2.5, KVRenderMatrix(0x10000, 0, 14654, 29309, 0, 0)},     // _height
        {10, 0, KVRenderMatrix(0x10000, 0, 0, 0x11E37, 0, 0)},        // _rotation: the skew goes
    };
    for (const Case& c : cases) {
        TestMovie movie(1);
        movie.NewSquare(5, 100);
        KVRenderSpriteDef* box = movie.NewSprite(10, 1);
        TestMovie::Place(box, 0, 5, 1, "");
        TestMovie::Place(movie.root, 0, 10, 1, "a")->m_matrix = KVRenderMatrix(0x10000, 0, 0x8000, 0x10000, 0, 0);
        RecordingPlayer host;
        host.Load(movie);
        host.Frames(1);
        KVRenderActionMovieClip* a = host.player.GetLevelClip(0)->FindClipByPath(KVString(u"a"));
        ASSERT_NE(a, nullptr);
        a->SetPropertyByIndex(c.index, KVRenderActionObject(c.value));
        const KVRenderMatrix& m = a->GetMatrix();
        const KVRenderMatrix& e = c.expected;
        for (auto [got, want] : {std::pair{m.a, e.a}, {m.b, e.b}, {m.c, e.c}, {m.d, e.d}})
            EXPECT_NEAR(got, want, 2) << "property " << c.index;
    }
}

// cacheAsBitmap as the timeline places and moves a clip: a PlaceObject3 record says on or off,
// another record only turns it on; between the timeline's changes a script's setting stands.
TEST(PlayerPropertyWritesTest, TimelineChangesOfCacheAsBitmapAreFollowed)
{
    TestMovie movie(5);
    movie.NewSquare(5, 100);
    KVRenderSpriteDef* box = movie.NewSprite(10, 1);
    TestMovie::Place(box, 0, 5, 1, "");
    auto place = [&](int32_t frame, bool third, bool cache) {
        KVRenderPlaceObject* placement = TestMovie::Place(movie.root, frame, 10, 1, frame == 0 ? "a" : "");
        if (frame > 0)
            placement->m_flags = KVRenderPlaceObject::kMove | KVRenderPlaceObject::kHasMatrix;
        if (third)
            placement->SetCode(kTagPlaceObject3);
        if (cache)
            placement->m_flags |= KVRenderPlaceObject::kCacheAsBitmap;
    };
    place(0, true, true);
    place(1, true, false);
    place(2, false, false);
    place(3, true, true);
    place(4, false, false);
    RecordingPlayer host;
    host.Load(movie);
    std::vector<bool> seen;
    for (int frame = 0; frame < 5; ++frame) {
        host.Frames(1);
        KVRenderActionMovieClip* a = host.player.GetLevelClip(0)->FindClipByPath(KVString(u"a"));
        ASSERT_NE(a, nullptr);
        seen.push_back(a->GetCacheAsBitmap());
        if (frame == 1)
            a->SetCacheAsBitmap(true); // a script turns it on: the plain move after leaves it
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true, true}));
}

// blendMode and cacheAsBitmap are properties from version 8 on; older movies keep variables there.
TEST(PlayerPropertyWritesTest, DrawingPropertiesBelongToVersion8)
{
    TestMovie movie(1);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    for (int version : {7, 8}) {
        host.player.GetRuntime().SetSWFVersion(version);
        root->SetMember(KVString(u"blendMode"), KVRenderActionObject(u"multiply"));
        root->SetMember(KVString(u"cacheAsBitmap"), KVRenderActionObject(7));
        EXPECT_EQ(root->GetMemberValue(KVString(u"blendMode")).ToString(8).ToUtf8(), "multiply") << version;
        EXPECT_EQ(root->GetMemberValue(KVString(u"cacheAsBitmap")).ToString(8).ToUtf8(), version >= 8 ? "true" : "7");
        EXPECT_EQ(root->GetBlendMode() != 0, version >= 8) << version;
        root->RemoveMember(KVString(u"blendMode"));
        root->RemoveMember(KVString(u"cacheAsBitmap"));
    }
}

// Quality, sound buffer and the focus rectangle belong to the player: written through one clip,
// read through another.
TEST(PlayerPropertyWritesTest, PlayerWideSettingsAreSharedByEveryClip)
{
    TestMovie movie(1);
    KVRenderSpriteDef* box = movie.NewSprite(10, 1);
    TestMovie::Place(movie.root, 0, 10, 1, "a");
    TestMovie::Place(movie.root, 0, 10, 2, "b");
    (void)box;
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.player.GetRuntime().SetSWFVersion(7);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionMovieClip* a = root->FindClipByPath(KVString(u"a"));
    KVRenderActionMovieClip* b = root->FindClipByPath(KVString(u"b"));
    ASSERT_TRUE(a && b);
    auto read = [&](KVRenderActionDisplayObject* object, int32_t index) {
        KVRenderActionObject value;
        EXPECT_TRUE(object->GetPropertyByIndex(index, value));
        return value.ToString(7).ToUtf8();
    };
    struct Case {
        int32_t index;
        KVRenderActionObject given;
        const char* expected; // as read back through the other clip
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {19, KVRenderActionObject(u"low"), "LOW"},       // _quality: a name in any case
        {19, KVRenderActionObject(u"bogus"), "LOW"},     // anything else changes nothing
        {16, KVRenderActionObject(3.0), "2"},            // _highquality: 2 and more is best
        {19, KVRenderActionObject(u"Medium"), "MEDIUM"},
        {16, KVRenderActionObject(0.5), "1"},            // neither 0 nor 2: high
        {16, KVRenderActionObject(u"abc"), "1"},
        {16, KVRenderActionObject(-0.0), "0"},
        {18, KVRenderActionObject(-2.5), "-2"},          // _soundbuftime: cut toward zero
        {18, KVRenderActionObject(u"x"), "-2"},          // what is no number changes nothing
        {18, KVRenderActionObject(inf), "-2147483648"},  // outside 32 bits: the lowest value
        {18, KVRenderActionObject(4294967297.0), "-2147483648"},
        {18, KVRenderActionObject(u"12"), "12"},
    };
    for (const Case& c : cases) {
        a->SetPropertyByIndex(c.index, c.given);
        EXPECT_EQ(read(b, c.index), c.expected) << c.index << " " << c.given.ToString(7).ToUtf8();
    }
    EXPECT_EQ(read(root, 19), "LOW");

    // The player's focus rectangle is the level root's; other clips have their own from version
    // 6 on, unset until written.
    EXPECT_EQ(read(root, 17), "true");
    EXPECT_EQ(read(a, 17), "null");
    a->SetPropertyByIndex(17, KVRenderActionObject(u"abc"));
    EXPECT_EQ(read(a, 17), "true");
    EXPECT_EQ(read(b, 17), "null");
    root->SetPropertyByIndex(17, KVRenderActionObject(u"abc")); // no number: unchanged
    EXPECT_EQ(read(root, 17), "true");
    root->SetPropertyByIndex(17, KVRenderActionObject(0.0));
    EXPECT_EQ(read(root, 17), "false");
    a->SetPropertyByIndex(17, KVRenderActionObject());
    EXPECT_EQ(read(a, 17), "null");
    // Before version 6 every object answers the player's setting as a number.
    host.player.GetRuntime().SetSWFVersion(5);
    a->SetPropertyByIndex(17, KVRenderActionObject(1.0));
    EXPECT_EQ(read(b, 17), "1");
    EXPECT_EQ(read(root, 17), "1");
}

// tabIndex from version 6 on: clips take numbers and booleans as 32-bit integers and any other
// value as the lowest one; text fields take any value as a number and keep it unsigned. Undefined,
// null and -1 leave no index.
TEST(PlayerPropertyWritesTest, TabIndexKeepsAWholeNumberOrNothing)
{
    TestMovie movie(1);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.player.GetRuntime().SetSWFVersion(7);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionObject made;
    ASSERT_TRUE(host.player.GetRuntime().CallMethodByName(
        *root, KVString(u"createTextField"),
        {KVRenderActionObject(u"t"), KVRenderActionObject(1), KVRenderActionObject(0), KVRenderActionObject(0),
         KVRenderActionObject(50), KVRenderActionObject(20)},
        &made));
    KVRenderActionObject* field = made.Dereference();
    ASSERT_TRUE(field->IsHeap());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool onField;
        KVRenderActionObject given;
        const char* expected;
    };
    const Case cases[] = {
        {false, KVRenderActionObject(1.5), "1"},
        {false, KVRenderActionObject(-2.5), "-2"},
        {false, KVRenderActionObject(4294967297.0), "1"},
        {false, KVRenderActionObject(nan), "0"},
        {false, KVRenderActionObject(true), "1"},
        {false, KVRenderActionObject(u"3"), "-2147483648"},
        {false, KVRenderActionObject(-1), "undefined"},
        {false, KVRenderActionObject::Null(), "undefined"},
        {true, KVRenderActionObject(u"0x1A"), "26"},
        {true, KVRenderActionObject(-2.5), "4294967294"},
        {true, KVRenderActionObject(u"abc"), "0"},
        {true, KVRenderActionObject(-1), "undefined"},
        {true, KVRenderActionObject(), "undefined"},
    };
    for (const Case& c : cases) {
        KVRenderActionObject& target = c.onField ? *field : static_cast<KVRenderActionObject&>(*root);
        target.SetMember(KVString(u"tabIndex"), c.given);
        EXPECT_EQ(target.GetMemberValue(KVString(u"tabIndex")).ToString(7).ToUtf8(), c.expected)
            << c.onField << " " << c.given.ToString(7).ToUtf8();
    }
    // Version 5 has no such property: the member keeps what it is given.
    host.player.GetRuntime().SetSWFVersion(5);
    root->SetMember(KVString(u"tabIndex"), KVRenderActionObject(u"3"));
    EXPECT_EQ(root->GetMemberValue(KVString(u"tabIndex")).ToString(5).ToUtf8(), "3");
}

// A clip that locks the root is what "_root" names from inside it.
TEST(PlayerPropertyWritesTest, LockRootMakesTheClipTheRootOfItsChildren)
{
    TestMovie movie(1);
    KVRenderSpriteDef* inner = movie.NewSprite(11, 1);
    KVRenderSpriteDef* outer = movie.NewSprite(10, 1);
    TestMovie::Place(outer, 0, 11, 1, "d");
    TestMovie::Place(movie.root, 0, 10, 1, "c");
    (void)inner;
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionMovieClip* c = root->FindClipByPath(KVString(u"c"));
    KVRenderActionMovieClip* d = root->FindClipByPath(KVString(u"c.d"));
    ASSERT_TRUE(c && d);
    auto rootOf = [](KVRenderActionMovieClip* clip) {
        return clip->GetMemberValue(KVString(u"_root")).ToString(8).ToUtf8();
    };
    EXPECT_EQ(rootOf(d), "_level0");
    EXPECT_EQ(c->GetMemberValue(KVString(u"_lockroot")).ToString(8).ToUtf8(), "false");
    c->SetMember(KVString(u"_lockroot"), KVRenderActionObject(u"yes"));
    EXPECT_EQ(c->GetMemberValue(KVString(u"_lockroot")).ToString(8).ToUtf8(), "true");
    EXPECT_EQ(rootOf(d), "_level0.c");
    EXPECT_EQ(rootOf(c), "_level0.c");
    EXPECT_EQ(rootOf(root), "_level0");
    c->SetMember(KVString(u"_lockroot"), KVRenderActionObject(0.0));
    EXPECT_EQ(rootOf(d), "_level0");
}

} // namespace
} // namespace kvtest
