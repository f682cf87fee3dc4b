// Movies of version 7 and later run with built-ins of their own, apart from earlier movies': a
// movie loaded into a level sees its group's global object and prototypes, clips take their own
// movie's group whoever's code makes them, and registerClass binds names within a group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/value/KVRenderActionVariable.h"
#include "tests/engine/player/CompiledMovieRun.h"

namespace kvtest {
namespace {

std::vector<uint8_t> CompiledMovie(const std::string& source, int version)
{
    const kvtools::As2CompiledScript script = CompileScriptSource(version, source);
    kvtools::As2MovieOptions options;
    options.swfVersion = version;
    std::vector<uint8_t> movie;
    std::string error;
    EXPECT_TRUE(kvtools::As2WriteMovie(script, options, movie, error)) << error;
    return movie;
}

// The loaded movie keeps what its own code sees and marks its own MovieClip prototype.
constexpr char kLoaded[] = R"(
var global = _global;
var objectProto = Object.prototype;
var key = Key;
function makeObject() { return {}; }
function makeClip(parent) { return parent.createEmptyMovieClip("made", 7); }
MovieClip.prototype.loadedMark = true;
ready = true;
)";

// The main movie compares, once the level is there: each letter is one question answered.
constexpr char kMain[] = R"(
MovieClip.prototype.mainMark = true;
function yn(b) { return b ? "y" : "n"; }
onEnterFrame = function() {
  if (!_level1.ready) return;
  delete onEnterFrame;
  var made = _level1.makeClip(_root);
  var inLevel = _level1.createEmptyMovieClip("fromMain", 8);
  trace(yn(_level1.global === _global) + yn(_level1.objectProto === Object.prototype)
    + yn(_level1.__proto__ === MovieClip.prototype) + yn(_level1.makeObject().__proto__ === Object.prototype)
    + yn(_level1.mainMark == true) + yn(made.loadedMark == true)
    + " " + yn(made.__proto__ === MovieClip.prototype) + yn(inLevel.loadedMark == true) + yn(_level1.key === Key));
};
)";

TEST(PlayerVersionGroupsTest, MoviesOfOneGroupShareBuiltInsAndTheOtherGroupHasItsOwn)
{
    struct Case {
        int mainVersion;
        int loadedVersion;
        const char* expected;
    };
    // The clips each movie's code makes elsewhere belong to the movie they are made in; each
    // group has its own Key too.
    const Case cases[] = {
        {6, 6, "yyyyyy yyy"}, {6, 7, "nnnnnn yyn"}, {6, 8, "nnnnnn yyn"}, {6, 10, "nnnnnn yyn"},
        {7, 6, "nnnnnn yyn"}, {7, 8, "yyyyyy yyy"}, {8, 6, "nnnnnn yyn"}, {8, 8, "yyyyyy yyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("main " + std::to_string(c.mainVersion) + ", loaded " + std::to_string(c.loadedVersion));
        const std::vector<uint8_t> main = CompiledMovie(kMain, c.mainVersion);
        const std::vector<uint8_t> loaded = CompiledMovie(kLoaded, c.loadedVersion);
        RecordingPlayer host;
        ASSERT_TRUE(host.player.LoadMovieMemory(main.data(), main.size(), 0));
        ASSERT_TRUE(host.player.LoadMovieMemory(loaded.data(), loaded.size(), 1));
        host.Frames(3);
        EXPECT_EQ(host.Take(), std::vector<std::string>{c.expected});
    }
}

TEST(PlayerVersionGroupsTest, ClassesAreRegisteredByNameWithinAGroup)
{
    KVActionRuntime runtime(nullptr, 6);
    KVActionRef early = runtime.NewObject();
    KVActionRef late = runtime.NewObject();
    runtime.RegisterClass(KVString(u"Symbol"), early.get());
    runtime.SetSWFVersion(8);
    runtime.RegisterClass(KVString(u"symbol"), late.get());
    struct Case {
        const char16_t* name;
        int version;
        KVRenderActionObject* expected;
    };
    // Before version 7 names match whatever their letter case; from 7 exactly.
    const Case cases[] = {
        {u"SYMBOL", 5, early.get()}, {u"symbol", 6, early.get()}, {u"symbol", 7, late.get()},
        {u"Symbol", 8, nullptr},     {u"symbol", 10, late.get()}, {u"other", 6, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runtime.GetRegisteredClass(KVString(c.name), c.version), c.expected)
            << KVString(c.name).ToUtf8() << " " << c.version;

    // null unbinds, in the group of the code that asks only; a new main movie starts with none.
    runtime.SetSWFVersion(6);
    runtime.RegisterClass(KVString(u"SYMBOL"), nullptr);
    EXPECT_EQ(runtime.GetRegisteredClass(KVString(u"Symbol"), 6), nullptr);
    EXPECT_EQ(runtime.GetRegisteredClass(KVString(u"symbol"), 8), late.get());
    runtime.ResetRegistrations();
    EXPECT_EQ(runtime.GetRegisteredClass(KVString(u"symbol"), 8), nullptr);
}

// A player makes a group's built-ins only once something of that group needs them: a movie of
// the group, loaded or placed.
TEST(PlayerVersionGroupsTest, AGroupIsMadeOnlyWhenAMovieOfItComes)
{
    for (int version : {5, 6, 7, 8, 10}) {
        SCOPED_TRACE("version " + std::to_string(version));
        const int group = KVActionRuntime::RealmOf(version);
        const std::vector<uint8_t> movie = CompiledMovie("Object.prototype.mark = 'm'; trace(Key.mark);", version);
        const std::vector<uint8_t> other = CompiledMovie("var x = 1;", version >= 7 ? 6 : 8);
        RecordingPlayer host;
        KVActionRuntime& runtime = host.player.GetRuntime();
        EXPECT_FALSE(runtime.IsRealmBuilt(0));
        EXPECT_FALSE(runtime.IsRealmBuilt(1));
        ASSERT_TRUE(host.player.LoadMovieMemory(movie.data(), movie.size(), 0));
        host.Frames(2);
        EXPECT_TRUE(runtime.IsRealmBuilt(group));
        EXPECT_FALSE(runtime.IsRealmBuilt(1 - group));
        EXPECT_EQ(host.Take(), std::vector<std::string>{"m"});
        ASSERT_TRUE(host.player.LoadMovieMemory(other.data(), other.size(), 1));
        host.Frames(1);
        EXPECT_TRUE(runtime.IsRealmBuilt(1 - group));
    }
}

// What a host installs in every group reaches a group made later, in the order installed and by
// the member rules of the version that held when it first ran, whatever code runs at the time.
TEST(PlayerVersionGroupsTest, InstallsReachAGroupMadeLaterByTheRulesTheyFirstRanBy)
{
    KVActionRuntime runtime(nullptr, 8);
    std::vector<int> ranIn;
    runtime.ForEachRealm([&] {
        ranIn.push_back(runtime.GetRealm());
        runtime.GetGlobal()->SetMember(KVString(u"Mark"), KVRenderActionObject(1), 0);
    });
    EXPECT_TRUE(ranIn.empty());
    runtime.ForEachRealm([&] { runtime.GetGlobal()->SetMember(KVString(u"mark"), KVRenderActionObject(2), 0); });
    // A group made while version 6 rules hold (names without regard to case) still gets both.
    runtime.SetSWFVersion(6);
    KVRenderActionObject* early = runtime.GetGlobal();
    EXPECT_EQ(ranIn, std::vector<int>{0});
    runtime.SetSWFVersion(8);
    KVRenderActionObject* late = runtime.GetGlobal();
    EXPECT_EQ(ranIn, (std::vector<int>{0, 1}));
    for (KVRenderActionObject* global : {early, late}) {
        std::vector<std::string> marks;
        for (KVRenderActionVariable* member = global->GetFirstMember(); member; member = member->GetNext())
            if (member->GetName().ToUtf8() == "Mark" || member->GetName().ToUtf8() == "mark")
                marks.push_back(member->GetName().ToUtf8() + "=" + member->GetValue().ToString(8).ToUtf8());
        EXPECT_EQ(marks, (std::vector<std::string>{"Mark=1", "mark=2"}));
    }
    // Installed once both groups are there: it runs in each at once.
    ranIn.clear();
    runtime.ForEachRealm([&] { ranIn.push_back(runtime.GetRealm()); });
    EXPECT_EQ(ranIn, (std::vector<int>{0, 1}));
}

// A group made after the first movie still has its built-ins put back for the next main movie:
// the old movie's objects leave its _global, the player's stay.
TEST(PlayerVersionGroupsTest, ANewMainMovieRestoresTheBuiltInsOfAGroupMadeLate)
{
    const std::vector<uint8_t> main = CompiledMovie("var x = 1;", 8);
    const std::vector<uint8_t> loaded = CompiledMovie("_global.leftover = {}; _global.count = 5;", 6);
    const std::vector<uint8_t> next = CompiledMovie(
        "trace(typeof _global.leftover + ' ' + _global.count + ' ' + typeof Array + ' ' + typeof MovieClip"
        " + ' ' + typeof MovieClip.prototype.gotoAndStop);",
        6);
    RecordingPlayer host;
    ASSERT_TRUE(host.player.LoadMovieMemory(main.data(), main.size(), 0));
    ASSERT_TRUE(host.player.LoadMovieMemory(loaded.data(), loaded.size(), 1));
    host.Frames(2);
    ASSERT_TRUE(host.player.GetRuntime().IsRealmBuilt(0));
    ASSERT_TRUE(host.player.LoadMovieMemory(next.data(), next.size(), 0));
    host.Frames(1);
    EXPECT_EQ(host.Take(), std::vector<std::string>{"undefined 5 function function function"});
}

// Key, Mouse, Stage and Selection are objects of each group, with listeners of their own; the
// player's events reach the listeners of both, and the state behind them is one.
TEST(PlayerVersionGroupsTest, EachGroupsInputObjectsHearThePlayersEventsOverOneState)
{
    constexpr char kListen[] = R"(
var who = "v" + getSWFVersion();
var l = {};
l.onKeyDown = function() { trace(who + " key " + Key.getCode()); };
l.onMouseDown = function() { trace(who + " mouse"); };
l.onSetFocus = function(o, n) { trace(who + " focus " + n._name); };
Key.addListener(l); Mouse.addListener(l); Selection.addListener(l);
function state() { return Stage.scaleMode + " " + Stage.align + " " + Selection.getFocus(); }
function setMode(m) { Stage.scaleMode = m; }
)";
    const std::string mainSource = std::string(kListen) + R"(
var c = createEmptyMovieClip("box", 3); c.focusEnabled = true;
onEnterFrame = function() {
  if (!_level1.l) return;
  delete onEnterFrame;
  Stage.scaleMode = "noScale"; Stage.align = "TL"; Selection.setFocus(c);
  trace("main " + state() + " / loaded " + _level1.state());
  _level1.setMode("exactFit");
  trace(Stage.scaleMode + " " + (Key === _level1.Key));
};
)";
    for (int mainVersion : {6, 8}) {
        SCOPED_TRACE("main version " + std::to_string(mainVersion));
        const int loadedVersion = mainVersion == 6 ? 8 : 6;
        const std::vector<uint8_t> main = CompiledMovie(mainSource, mainVersion);
        const std::vector<uint8_t> loaded = CompiledMovie(kListen, loadedVersion);
        RecordingPlayer host;
        ASSERT_TRUE(host.player.LoadMovieMemory(main.data(), main.size(), 0));
        ASSERT_TRUE(host.player.LoadMovieMemory(loaded.data(), loaded.size(), 1));
        host.Frames(3);
        host.player.KeyEvent(65, u'a', 6);
        host.player.MouseEvent(10, 10, 4);
        // Earlier versions' group first.
        EXPECT_EQ(host.Take(), (std::vector<std::string>{"v6 focus box", "v8 focus box",
                                                         "main noScale LT _level0.box / loaded noScale LT _level0.box",
                                                         "exactFit false", "v6 key 65", "v8 key 65", "v6 mouse",
                                                         "v8 mouse"}));
    }
}

} // namespace
} // namespace kvtest
