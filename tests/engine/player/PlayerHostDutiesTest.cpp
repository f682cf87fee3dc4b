// What the player does for the movies it hosts beyond playing them: listeners of removed clips,
// the reset before a new main movie, class dependencies, the Stage's view, content moving under a
// still pointer and the bounds on what it keeps for the host.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionListenerObject.h"
#include "script/library/KVRenderActionStage.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "tests/engine/player/CompiledMovieRun.h"
#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/script/CompiledScriptRun.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// A removed clip stays in the lists of Key, Mouse, Stage and Selection, but hears nothing more.
TEST(PlayerHostDutiesTest, ARemovedClipStaysListedButHearsNoMore)
{
    TestMovie movie(2);
    AddSource(movie.root, 0,
              "Stage.scaleMode = 'noScale';"
              "var c = _root.createEmptyMovieClip('c', 1);"
              "c.onKeyDown = function() { trace('key'); };"
              "c.onMouseDown = function() { trace('mouse'); };"
              "c.onResize = function() { trace('resize'); };"
              "Key.addListener(c); Mouse.addListener(c); Stage.addListener(c); Selection.addListener(c);"
              "var keep = {}; Key.addListener(keep);");
    AddSource(movie.root, 1,
              "c.removeMovieClip(); stop();"
              "trace(Key._listeners.length + ' ' + Mouse._listeners.length + ' ' + Stage._listeners.length + ' ' +"
              "      Selection._listeners.length);");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderer& player = host.player;
    player.KeyEvent(65, u'a', 6);
    player.MouseEvent(3, 3, 4);
    player.SetViewRect(KVRect(0, 0, 50, 40));
    // The pointer reaches it twice: as a Mouse listener and through its own clip event.
    EXPECT_EQ(host.Take(), (Lines{"key", "mouse", "mouse", "resize"}));

    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"2 1 1 1"}));
    player.KeyEvent(65, u'a', 6);
    player.MouseEvent(3, 3, 4);
    player.SetViewRect(KVRect(0, 0, 40, 30));
    EXPECT_EQ(host.Take(), Lines{});
}

TEST(PlayerHostDutiesTest, ANewMainMovieStartsWithoutTheOldOnesGlobalsAndListeners)
{
    TestMovie first(1);
    AddSource(first.root, 0,
              "_global.data = {a: 1}; _global.count = 5; _global.make = function() {};"
              "_global.Math = {}; Key.addListener({onKeyDown: function() { trace('old key'); }});"
              "Mouse.addListener({}); Stage.addListener({}); Selection.addListener({});");
    TestMovie second(1);
    AddSource(second.root, 0,
              "trace(typeof _global.data + ' ' + _global.count + ' ' + typeof _global.make);"
              "trace(Key._listeners.length + ' ' + Mouse._listeners.length + ' ' + Stage._listeners.length + ' ' +"
              "      Selection._listeners.length);"
              "trace(Math.max(2, 3) + ' ' + typeof Array + ' ' + typeof Stage.addListener);");
    RecordingPlayer host;
    host.Load(first);
    host.Frames(1);
    host.player.LoadDictionary(second.GetDictionary(), 0);
    host.Frames(1);
    host.player.KeyEvent(65, u'a', 6);
    EXPECT_EQ(host.Take(), (Lines{"undefined 5 undefined", "0 0 0 0", "3 function function"}));
}

// Sprites exported as class packages, each with an init action; the root's script defines the
// classes in _global and runs Extends for the pairs.
TEST(PlayerHostDutiesTest, ExtendsRecordsThatTheSubclassWaitsForItsSuperclass)
{
    struct Case {
        const char* subclass;
        const char* superclass;
        const char* dependency; // "" when nothing is recorded
    };
    const Case cases[] = {
        {"Derived", "Base", "Base"},
        {"a.b.Inner", "a.b.Outer", "a.b.Outer"},
        {"a.b.Inner", "Base", "Base"},
        {"Lone", "Base", ""},        // no sprite exported for the subclass
        {"Derived", "Unexported", ""},
    };
    const char* exported[] = {"Base", "Derived", "a.b.Inner", "a.b.Outer"};
    for (const Case& c : cases) {
        TestMovie movie(1);
        std::vector<KVRenderSpriteDef*> sprites;
        for (int i = 0; i < 4; ++i) {
            KVRenderSpriteDef* sprite = movie.NewSprite(20 + i, 1);
            auto* init = new KVRenderDoInitAction(20 + i);
            init->EnableUndo();
            sprite->SetInitAction(init);
            movie.GetDictionary()->SetName(KVString(u"__Packages.") + KVString::FromUtf8(exported[i]), 20 + i);
            sprites.push_back(sprite);
        }
        AddSource(movie.root, 0,
                  "_global.Base = function() {}; _global.Derived = function() {}; _global.Lone = function() {};"
                  "_global.Unexported = function() {}; _global.a = {}; _global.a.b = {};"
                  "_global.a.b.Inner = function() {}; _global.a.b.Outer = function() {};");
        ActionAssembler extend;
        extend.Push({Str(c.subclass)}).Op("GetVariable").Push({Str(c.superclass)}).Op("GetVariable").Op("Extends");
        TestMovie::Script(movie.root, 0, extend);
        RecordingPlayer host;
        host.Load(movie);
        host.Frames(1);
        std::string recorded;
        for (int i = 0; i < 4; ++i)
            if (exported[i] == std::string(c.subclass))
                recorded = sprites[size_t(i)]->GetInitAction()->GetDependencyName().ToUtf8();
        EXPECT_EQ(recorded, c.dependency) << c.subclass << " extends " << c.superclass;
    }
}

// A 550 x 400 px frame in a 1100 x 600 px window (4 sub-pixels a pixel).
TEST(PlayerHostDutiesTest, TheStagesScaleModeAndAlignmentPlaceTheFrameInTheView)
{
    struct Case {
        const char* mode;
        const char* align;
        int32_t a, d, tx, ty;
    };
    const Case cases[] = {
        {"showAll", "", 19661, 19661, 550, 0},
        {"exactFit", "", 26215, 19661, 0, 0},
        {"noBorder", "", 26215, 26215, 0, -400},
        {"noScale", "", 13108, 13108, 1100, 400},
        {"NOSCALE", "tl", 13108, 13108, 0, 0},
        {"noScale", "BR", 13108, 13108, 2200, 800},
        {"noScale", "l", 13108, 13108, 0, 400},
        {"anything", "T", 19661, 19661, 550, 0},
    };
    for (const Case& c : cases) {
        TestMovie movie(1);
        AddSource(movie.root, 0, std::string("Stage.scaleMode = '") + c.mode + "'; Stage.align = '" + c.align + "';");
        RecordingPlayer host;
        host.player.SetFrameRect(KVRect(0, 0, 11000, 8000));
        host.player.SetViewRect(KVRect(0, 0, 1100, 600));
        host.player.LoadDictionary(movie.GetDictionary(), 0);
        host.Frames(1);
        const KVRenderMatrix& view = host.player.GetViewMatrix();
        EXPECT_EQ(view.a, c.a) << c.mode << " " << c.align;
        EXPECT_EQ(view.d, c.d) << c.mode << " " << c.align;
        EXPECT_EQ(view.tx, c.tx) << c.mode << " " << c.align;
        EXPECT_EQ(view.ty, c.ty) << c.mode << " " << c.align;
    }
}

TEST(PlayerHostDutiesTest, ResizesReachStageListenersInNoScaleAndANewFrameRedrawsTheView)
{
    TestMovie movie(1);
    AddSource(movie.root, 0,
              "Stage.addListener({onResize: function() { trace('resize ' + Stage.width + ' ' + Stage.height); }});");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderer& player = host.player;
    player.SetViewRect(KVRect(0, 0, 60, 50));
    EXPECT_EQ(host.Take(), Lines{});
    KVRenderActionStage* stage = KVRenderActionStage::Find(player.GetRuntime());
    ASSERT_NE(stage, nullptr);
    stage->SetScaleMode(3);
    player.SetViewRect(KVRect(0, 0, 70, 55));
    EXPECT_EQ(host.Take(), Lines{"resize 70 55"});

    stage->SetScaleMode(0);
    player.DrawInvalid();
    ASSERT_FALSE(player.IsDirty());
    const int32_t before = player.GetViewMatrix().a;
    player.SetFrameRect(KVRect(0, 0, 1600, 1200));
    EXPECT_TRUE(player.IsDirty());
    EXPECT_NE(player.GetViewMatrix().a, before);
    KVRect whole = player.GetDirtyRect();
    EXPECT_LE(whole.left, 0);
    EXPECT_GE(whole.right, 1600);
}

// A 5 px clip moves 3 px to the right each frame under a pointer that stays at (12, 2) px.
TEST(PlayerHostDutiesTest, ContentMovingUnderAStillPointerRollsOverAndOut)
{
    TestMovie movie(1);
    movie.NewSquare(5, 100);
    KVRenderSpriteDef* pad = movie.NewSprite(10, 1);
    TestMovie::Place(pad, 0, 5, 1, "");
    TestMovie::Place(movie.root, 0, 10, 1, "pad");
    AddSource(movie.root, 0,
              "pad.onRollOver = function() { trace('over ' + this._x); };"
              "pad.onRollOut = function() { trace('out ' + this._x); };"
              "this.onEnterFrame = function() { pad._x += 3; };");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_FALSE(host.player.MouseEvent(12, 2, 3));
    std::vector<bool> hands;
    for (int i = 0; i < 5; ++i) {
        host.Frames(1);
        hands.push_back(host.player.GetHandCursor());
    }
    EXPECT_EQ(host.Take(), (Lines{"over 9", "out 15"}));
    EXPECT_EQ(hands, (std::vector<bool>{false, false, true, true, false}));
}

TEST(PlayerHostDutiesTest, RequestsAreHandedOverOnceAndOnlyTheLatestWait)
{
    TestMovie movie(1);
    AddSource(movie.root, 0, "for (var i = 0; i < 100; i++) getURL('http://site/' + i, '_blank');");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.opened.size(), 100u);
    EXPECT_TRUE(host.player.GetRequests().empty());

    RecordingPlayer quiet;
    quiet.player.GetHostCallbacks().openURL = nullptr;
    quiet.Load(movie);
    quiet.Frames(1);
    std::vector<KVRenderer::Request> kept = quiet.player.TakeRequests();
    ASSERT_EQ(kept.size(), KVRenderer::kMaxKeptRequests);
    EXPECT_EQ(kept.back().url, KVString(u"http://site/99"));
    EXPECT_EQ(kept.back().target, KVString(u"_blank"));
    EXPECT_TRUE(quiet.player.GetRequests().empty());
}

// The host hands out a new movie for every request; the clip takes one each frame.
class LoadingHost : public RecordingPlayer {
public:
    LoadingHost()
    {
        player.GetHostCallbacks().loadDictionary = [](void* self, const KVString&) -> KVRenderDictionary* {
            auto* host = static_cast<LoadingHost*>(static_cast<RecordingPlayer*>(self));
            host->made.push_back(std::make_unique<TestMovie>(1));
            TestMovie::Trace(host->made.back()->root, 0, "loaded");
            return host->made.back()->GetDictionary();
        };
    }

    std::vector<std::unique_ptr<TestMovie>> made;
};

TEST(PlayerHostDutiesTest, MoviesThatNothingShowsAnyMoreAreLetGo)
{
    TestMovie movie(1);
    AddSource(movie.root, 0,
              "var holder = _root.createEmptyMovieClip('holder', 1);"
              "this.onEnterFrame = function() { holder.loadMovie('next.swf'); };");
    LoadingHost host;
    host.Load(movie);
    host.Frames(12);
    ASSERT_GE(host.made.size(), 10u);
    // The main movie and the one the clip shows (the next may be on its way).
    EXPECT_LE(host.player.GetMovieCount(), 3u);
    for (size_t i = 0; i + 2 < host.made.size(); ++i)
        EXPECT_EQ(host.made[i]->GetDictionary()->GetRefCount(), 1u) << i;
}

TEST(PlayerHostDutiesTest, LoadingIntoAClipUnloadsWhatItShowedFirst)
{
    TestMovie movie(1);
    AddSource(movie.root, 0,
              "var holder = _root.createEmptyMovieClip('holder', 1);"
              "holder.onUnload = function() { trace('unload'); };"
              "holder.onEnterFrame = function() { trace('old'); };"
              "holder.loadMovie('next.swf');"
              "var other = _root.createEmptyMovieClip('other', 2);"
              "other.onUnload = function() { trace('unload other'); };"
              "other.onEnterFrame = function() { trace('other'); };"
              "other.unloadMovie();");
    LoadingHost host;
    host.Load(movie);
    host.Frames(3);
    // A load takes the clip's members before its unload event runs, so holder's onUnload is not
    // called; unloadMovie keeps them, so other's onEnterFrame goes on after its load event.
    EXPECT_EQ(host.Take(), (Lines{"unload other", "loaded", "other"}));
}

TEST(PlayerHostDutiesTest, DisplayObjectServicesOfTheAuthoringSide)
{
    TestMovie movie(1);
    movie.NewSquare(5, 100);
    KVRenderSpriteDef* box = movie.NewSprite(10, 1);
    TestMovie::Place(box, 0, 5, 1, "");
    KVRenderSpriteDef* outer = movie.NewSprite(11, 1);
    TestMovie::Place(outer, 0, 10, 1, "b", 100, 100);
    TestMovie::Place(movie.root, 0, 11, 1, "a", 200, 100);
    TestMovie::Place(movie.root, 0, 10, 2, "sizing", 1000, 0);
    AddSource(movie.root, 0,
              "a.f = function() {}; a.n = 5;"
              "a.mContentBounds = a.b; _root.mContentBounds = sizing;");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionMovieClip* a = root->FindClipByPath(KVString(u"a"));
    KVRenderActionMovieClip* b = root->FindClipByPath(KVString(u"a.b"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->HasFunctionMember(KVString(u"f")));
    EXPECT_FALSE(a->HasFunctionMember(KVString(u"n")));
    EXPECT_FALSE(a->HasFunctionMember(KVString(u"play"))); // a native, not a script function
    EXPECT_FALSE(a->HasFunctionMember(KVString(u"missing")));

    // The outermost holder of the member wins: the root's sizing clip.
    KVRect bounds;
    KVRenderActionDisplayObject* sizing = b->GetContentBounds(bounds);
    ASSERT_NE(sizing, nullptr);
    EXPECT_EQ(sizing->GetName(), KVString(u"sizing"));
    EXPECT_EQ(bounds, KVRect(1000, 0, 1100, 100));
    root->SetMember(KVString(u"mContentBounds"), KVRenderActionObject(3));
    EXPECT_EQ(b->GetContentBounds(bounds), nullptr);
    EXPECT_TRUE(bounds.IsUnset());

    KVActionRef listeners = host.player.GetRuntime().NewArray();
    auto& array = static_cast<KVRenderActionArray&>(*listeners);
    EXPECT_TRUE(AddListenerToArray(array, KVRenderActionObject::Reference(a)));
    EXPECT_FALSE(AddListenerToArray(array, KVRenderActionObject::Reference(a)));
    EXPECT_TRUE(AddListenerToArray(array, KVRenderActionObject::Reference(b)));
    EXPECT_EQ(array.GetCount(), 2);
}

} // namespace
} // namespace kvtest
