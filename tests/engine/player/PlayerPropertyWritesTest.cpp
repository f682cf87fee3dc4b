// Values written to a clip's SWF properties: how each property converts and keeps what it is given.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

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

} // namespace
} // namespace kvtest
