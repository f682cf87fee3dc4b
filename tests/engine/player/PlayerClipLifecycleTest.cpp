// Clip lives as published movies show them: clip-event blocks, frames a sprite record really holds,
// initialize and construct order, unload of timeline clips, depths and copies made by scripts, and
// movies placed from the program's resources.
#include <cmath>

#include <gtest/gtest.h>

#include "core/util/KVModule.h"
#include "resources/OstrandWalkResources.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/tags/TagTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

constexpr uint8_t kPlay = 0x06;
constexpr uint8_t kStop = 0x07;

Bytes ActionBytes(const KVRenderDoAction& action)
{
    return Bytes(action.GetActionBytes(), action.GetActionBytes() + action.GetLength());
}

void SetClipAction(KVRenderPlaceObject* place, int event, const ActionAssembler& program)
{
    std::vector<uint8_t> bytes = program.Bytes();
    place->GetClipActions().GetSlot(event).SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    place->m_flags |= KVRenderPlaceObject::kHasClipActions;
}

// Calls a method of a variable with integer arguments and traces the result.
ActionAssembler& TraceCall(ActionAssembler& program, const std::string& variable, const std::string& method,
                           std::vector<int32_t> arguments = {})
{
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
        program.Push({Int(*it)});
    program.Push({Int(static_cast<int32_t>(arguments.size())), Str(variable)}).Op("GetVariable");
    program.Push({Str(method)}).Op("CallMethod").Op("Trace");
    return program;
}

TEST(PlayerClipLifecycleTest, ASecondBlockForAnEventRunsAfterTheFirst)
{
    struct Case {
        const char* what;
        Bytes first;
        Bytes second;
        Bytes joined;
    };
    const Case cases[] = {
        {"the first block's End goes", {kPlay, 0}, {kStop, 0}, {kPlay, kStop, 0}},
        {"a zero inside an operand is no End", {0x96, 2, 0, 0, 0, 0}, {kStop, 0}, {0x96, 2, 0, 0, 0, kStop, 0}},
        {"a block without End is kept whole", {kPlay}, {kStop, 0}, {kPlay, kStop, 0}},
        {"a record running past the block is kept", {kPlay, 0x96, 9, 0, 1}, {kStop, 0}, {kPlay, 0x96, 9, 0, 1, kStop, 0}},
    };
    for (const Case& c : cases) {
        KVRenderClipActions actions;
        actions.AppendSlotActions(1, c.first.data(), static_cast<uint32_t>(c.first.size()));
        actions.AppendSlotActions(1, c.second.data(), static_cast<uint32_t>(c.second.size()));
        EXPECT_EQ(ActionBytes(actions.GetSlot(1)), c.joined) << c.what;
    }
}

TEST(PlayerClipLifecycleTest, PlacementKeepsConstructRepeatedEventsAndAListWithoutItsClosingZero)
{
    // PlaceObject2 (character 1 at depth 1) in version 8: Construct, then Load twice, and the list
    // ends with the record instead of a zero flags word.
    const Bytes record = MakeBytes({0xBF, 0x06, 41, 0, 0, 0, 0x82, 1, 0, 1, 0, 0, 0, 1, 0, 4, 0,
                                    0, 0, 4, 0, 2, 0, 0, 0, kStop, 0,
                                    1, 0, 0, 0, 2, 0, 0, 0, kPlay, 0,
                                    1, 0, 0, 0, 2, 0, 0, 0, kStop, 0});
    auto placement = ReadRecordAs<KVRenderPlaceObject>(record);
    ASSERT_TRUE(placement);
    const KVRenderClipActions& actions = placement->GetClipActions();
    EXPECT_EQ(ActionBytes(actions.GetSlot(KVRenderClipActions::kConstructSlot)), (Bytes{kStop, 0}));
    EXPECT_EQ(ActionBytes(actions.GetSlot(0)), (Bytes{kPlay, kStop, 0}));
}

TEST(PlayerClipLifecycleTest, SpriteRecordsCountTheirFramesAndLoopOnlyWhenComplete)
{
    const Bytes trace = {0x02, 0x03, kPlay, 0};  // DoAction (short header)
    const Bytes show = {0x40, 0x00};             // ShowFrame
    const Bytes end = {0x00, 0x00};
    struct Case {
        const char* what;
        uint16_t declared;
        std::vector<Bytes> body;
        int32_t frames;
        bool loops;
    };
    const Case cases[] = {
        {"more frames than declared", 1, {trace, show, trace, show, end}, 2, true},
        {"fewer frames than declared", 3, {trace, show, trace, show, end}, 2, true},
        {"content after the last ShowFrame", 1, {trace, show, trace, end}, 2, false},
        {"no End", 2, {trace, show, trace, show}, 2, false},
        {"one frame, nothing declared", 0, {trace, show, end}, 1, true},
    };
    for (const Case& c : cases) {
        Bytes body = {1, 0, static_cast<uint8_t>(c.declared), static_cast<uint8_t>(c.declared >> 8)};
        for (const Bytes& tag : c.body)
            body.insert(body.end(), tag.begin(), tag.end());
        Bytes record = {0xFF, 0x09};  // DefineSprite, long header
        const uint32_t length = static_cast<uint32_t>(body.size());
        for (int shift = 0; shift < 32; shift += 8)
            record.push_back(static_cast<uint8_t>(length >> shift));
        record.insert(record.end(), body.begin(), body.end());
        auto sprite = ReadRecordAs<KVRenderSpriteDef>(record);
        ASSERT_TRUE(sprite) << c.what;
        EXPECT_EQ(sprite->GetFrameCount(), c.frames) << c.what;
        EXPECT_EQ(sprite->LoopsAtEnd(), c.loops) << c.what;
    }
}

TEST(PlayerClipLifecycleTest, TimelineClipsInitializeAtOnceAndConstructAheadOfFrameScripts)
{
    TestMovie movie(1);
    KVRenderSpriteDef* clip = movie.NewSprite(1, 1);
    movie.NewSprite(2, 1);
    TestMovie::Trace(clip, 0, "clip frame");
    KVRenderPlaceObject* innerPlace = TestMovie::Place(clip, 0, 2, 1, "inner");
    TestMovie::Trace(movie.root, 0, "root frame");
    KVRenderPlaceObject* place = TestMovie::Place(movie.root, 0, 1, 1, "clip");
    ActionAssembler clipInit, clipConstruct, innerInit, innerConstruct;
    SetClipAction(place, KVRenderActionMovieClip::kEventInitialize, clipInit.Trace(Str("clip initialize")));
    SetClipAction(place, KVRenderActionMovieClip::kEventConstruct, clipConstruct.Trace(Str("clip construct")));
    SetClipAction(innerPlace, KVRenderActionMovieClip::kEventInitialize, innerInit.Trace(Str("inner initialize")));
    SetClipAction(innerPlace, KVRenderActionMovieClip::kEventConstruct, innerConstruct.Trace(Str("inner construct")));
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"clip initialize", "inner initialize", "clip construct", "inner construct",
                                  "root frame", "clip frame"}));
}

TEST(PlayerClipLifecycleTest, ARemovedClipWithUnloadHandlersStaysBelowTheTimelineUntilTheNextFrame)
{
    TestMovie movie(3);
    movie.NewSprite(1, 1);
    KVRenderPlaceObject* place = TestMovie::Place(movie.root, 0, 1, 1, "gone");
    TestMovie::Place(movie.root, 0, 1, 2, "plain");
    ActionAssembler unload;
    SetClipAction(place, KVRenderActionMovieClip::kEventUnload, unload.Trace(Str("unload")));
    TestMovie::Remove(movie.root, 1, 1);
    TestMovie::Remove(movie.root, 1, 2);
    ActionAssembler during, after;
    TraceCall(during, "gone", "getDepth");
    during.TraceVariable("plain");
    TestMovie::Script(movie.root, 1, during);
    TestMovie::Script(movie.root, 2, after.TraceVariable("gone"));
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(3);
    // SWF depth 1 parks at -16386; a clip without unload handlers goes at once.
    EXPECT_EQ(host.Take(), (Lines{"unload", "-16386", "undefined", "undefined"}));
}

TEST(PlayerClipLifecycleTest, AParkedClipPassedByABackwardGotoGetsItsUnloadEventAgain)
{
    TestMovie movie(2);
    movie.NewSprite(1, 1);
    KVRenderPlaceObject* place = TestMovie::Place(movie.root, 0, 1, 1, "gone");
    ActionAssembler unload;
    SetClipAction(place, KVRenderActionMovieClip::kEventUnload, unload.Trace(Str("unload")));
    TestMovie::Remove(movie.root, 1, 1);
    // Back to the first frame right after the unload ran: the rebuild takes the parked clip back
    // to its depth and it is due to leave again.
    ActionAssembler back;
    back.Raw("GotoFrame", {0, 0}).Trace(Str("back"));
    TestMovie::Script(movie.root, 1, back);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(2);
    EXPECT_EQ(host.Take(), (Lines{"unload", "back", "unload"}));
}

TEST(PlayerClipLifecycleTest, ScriptDepthsWrapAndStayInTheirRange)
{
    TestMovie movie(1);
    KVRenderSpriteDef* symbol = movie.NewSprite(1, 1);
    symbol->SetExportName(u"Symbol");
    movie.GetDictionary()->SetName(u"Symbol", 1);
    ActionAssembler program;
    // attachMovie above the highest script depth makes nothing.
    program.Push({Int(2130690045), Str("high"), Str("Symbol"), Int(3), Str("_root")}).Op("GetVariable");
    program.Push({Str("attachMovie")}).Op("CallMethod").Op("Trace");
    // createEmptyMovieClip at 2^32 + 5 lands at depth 5.
    program.Push({Num(4294967301.0), Str("e"), Int(2), Str("_root")}).Op("GetVariable");
    program.Push({Str("createEmptyMovieClip")}).Op("CallMethod").Op("Pop");
    TraceCall(program, "e", "getDepth");
    // swapDepths takes the wrapped number; NaN means depth 0 (a text would name a clip instead).
    program.Push({Num(4294967297.0), Int(1), Str("e")}).Op("GetVariable").Push({Str("swapDepths")});
    program.Op("CallMethod").Op("Pop");
    TraceCall(program, "e", "getDepth");
    program.Push({Num(std::nan("")), Int(1), Str("e")}).Op("GetVariable").Push({Str("swapDepths")});
    program.Op("CallMethod").Op("Pop");
    TraceCall(program, "e", "getDepth");
    // Above 2130690031 removeMovieClip leaves the clip.
    program.Push({Int(2130690032), Int(1), Str("e")}).Op("GetVariable").Push({Str("swapDepths")});
    program.Op("CallMethod").Op("Pop");
    program.Push({Int(0), Str("e")}).Op("GetVariable").Push({Str("removeMovieClip")}).Op("CallMethod").Op("Pop");
    program.TraceVariable("e");
    TestMovie::Script(movie.root, 0, program);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"undefined", "5", "1", "0", "_level0.e"}));
}

TEST(PlayerClipLifecycleTest, DuplicatesStandWhereTheOriginalStandsNow)
{
    TestMovie movie(1);
    movie.NewSprite(1, 1);
    TestMovie::Place(movie.root, 0, 1, 1, "src", 200, 0);
    ActionAssembler program;
    program.Push({Str("src")}).Op("GetVariable").Push({Str("_x"), Int(50)}).Op("SetMember");
    program.Push({Int(7), Str("copy"), Int(2), Str("src")}).Op("GetVariable");
    program.Push({Str("duplicateMovieClip")}).Op("CallMethod").Op("Pop");
    program.Push({Str("copy")}).Op("GetVariable").Push({Str("_x")}).Op("GetMember").Op("Trace");
    TestMovie::Script(movie.root, 0, program);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"50"});
}

TEST(PlayerClipLifecycleTest, ChildrenAreFoundByNameAfterOwnMembersAndBeforeThePrototype)
{
    TestMovie movie(1);
    movie.NewSprite(1, 1);
    movie.NewSquare(2, 100);
    TestMovie::Place(movie.root, 0, 1, 1, "kid");
    TestMovie::Place(movie.root, 0, 2, 2, "shape");
    ActionAssembler program;
    // A deleted member lets the child be found again, ahead of a prototype member of that name.
    program.Push({Str("kid")}).Op("Delete2").Op("Pop");
    program.Push({Str("MovieClip")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember");
    program.Push({Str("kid"), Int(2)}).Op("SetMember");
    program.TraceVariable("kid");
    // A named shape stands for the clip that holds it.
    program.TraceVariable("shape");
    TestMovie::Script(movie.root, 0, program);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"_level0.kid", "_level0"}));
}

TEST(PlayerClipLifecycleTest, LevelNamesReadTheLevelAheadOfAChildOfThatName)
{
    TestMovie movie(1);
    movie.NewSprite(1, 1);
    TestMovie::Place(movie.root, 0, 1, 1, "_level0");
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    ASSERT_NE(root, nullptr);
    struct Case {
        const char16_t* name;
        bool level0Before7, level0From7; // the prefix's case matters from version 7 on
    };
    const Case cases[] = {
        {u"_level0", true, true},          {u"_level", true, true},
        {u"_flash0a", true, true},         {u"_level 0", true, true},
        {u"_LEVEL4294967296", true, false}, {u"_Flash0", true, false},
        {u"_level1", false, false},        {u"_level-1", false, false},
        {u"_level2147483648", false, false},
    };
    for (int version : {6, 7}) {
        host.player.GetRuntime().SetSWFVersion(version);
        for (const Case& c : cases) {
            KVRenderActionObject value;
            const bool found = root->GetMember(KVString(c.name), value);
            EXPECT_EQ(found && value.Dereference() == root, version < 7 ? c.level0Before7 : c.level0From7)
                << KVString(c.name).ToUtf8() << " version " << version;
        }
    }
    // A member a script sets under the name wins, also when it holds a child of another name.
    KVRenderActionObject value;
    KVRenderActionDisplayObject* kid = root->GetChildren().FindDepth(-16383);
    ASSERT_NE(kid, nullptr);
    root->SetMember(KVString(u"_flash0"), KVRenderActionObject().SetReference(kid), 0);
    ASSERT_TRUE(root->GetMember(KVString(u"_flash0"), value));
    EXPECT_EQ(value.Dereference(), kid);
    root->SetMember(KVString(u"_level0"), KVRenderActionObject(50.0), 0);
    ASSERT_TRUE(root->GetMember(KVString(u"_level0"), value));
    EXPECT_EQ(value.ToString(8), KVString(u"50"));
}

TEST(PlayerClipLifecycleTest, UrlsAreFileUrlsOfThePathAndChildrenTakeTheirParents)
{
    struct Case {
        std::u16string path;
        std::u16string url;
    };
    const Case cases[] = {
        {u"C:\\My Movies\\a-b.swf", u"file:///C|/My%20Movies/a%2Db.swf"},
        {u"/home/me/movie.swf", u"file:///home/me/movie.swf"},
        {u"Memory", u"file:///Memory"},
    };
    TestMovie movie(1);
    movie.NewSprite(1, 1);
    TestMovie::Place(movie.root, 0, 1, 1, "kid");
    RecordingPlayer host;
    host.Load(movie);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    ASSERT_NE(root, nullptr);
    KVRenderActionObject url;
    ASSERT_TRUE(root->GetMember(KVString(u"_url"), url));
    EXPECT_TRUE(url.IsUndefined()) << "a movie handed over by the host has no file";
    for (const Case& c : cases) {
        const KVString path(c.path.c_str());
        root->SetUrl(&path);
        ASSERT_TRUE(root->GetMember(KVString(u"_url"), url));
        EXPECT_EQ(url.ToString(8), KVString(c.url.c_str())) << url.ToString(8).ToUtf8();
    }
    host.Frames(1);
    KVRenderActionObject kid;
    ASSERT_TRUE(root->GetMember(KVString(u"kid"), kid));
    ASSERT_TRUE(kid.Dereference()->GetMember(KVString(u"_url"), url));
    EXPECT_EQ(url.ToString(8), KVString(u"file:///Memory"));
}

TEST(PlayerClipLifecycleTest, ResourceMoviesArePlacedWithTheirFrameAndAMemoryUrl)
{
    const KVInstanceHandle saved = GetInstanceHandle();
    SetInstanceHandle(&OstrandWalkResources());
    RecordingPlayer host;
    KVRenderer& player = host.player;
    KVRect frame;
    KVRenderActionMovieClip* root = nullptr;
    player.LoadMovieFromResource(frame, 376, KVString(u"_______"), 0, &root, true);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(frame.IsEmpty());
    EXPECT_EQ(player.GetViewRect(), KVRect(frame.left / 20, frame.top / 20, frame.right / 20, frame.bottom / 20));
    KVRenderActionObject url;
    ASSERT_TRUE(root->GetMember(KVString(u"_url"), url));
    EXPECT_EQ(url.ToString(8), KVString(u"file:///Memory"));

    // A resource that is not there still leaves an empty root at the level.
    KVRect missing;
    KVRenderActionMovieClip* empty = nullptr;
    player.LoadMovieFromResource(missing, 9999, KVString(u"_______"), 3, &empty);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(player.GetLevelClip(3), empty);
    SetInstanceHandle(saved);
}

TEST(PlayerClipLifecycleTest, PlaceRootCharacterPlacesAnExportedSymbolAtLevelZero)
{
    TestMovie movie(1);
    KVRenderSpriteDef* symbol = movie.NewSprite(4, 1);
    TestMovie::Trace(symbol, 0, "symbol frame");
    symbol->SetExportName(u"Card");
    movie.GetDictionary()->SetName(u"Card", 4);
    RecordingPlayer host;
    KVRenderActionMovieClip* root = host.player.PlaceRootCharacter(movie.GetDictionary(), KVString(u"Card"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(host.player.GetLevelClip(0), root);
    KVRenderActionObject version;
    ASSERT_TRUE(root->GetMember(KVString(u"$version"), version));
    EXPECT_EQ(version.ToString(8), KVString(u"WIN 8,00,00,00"));
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"symbol frame"});
    EXPECT_EQ(host.player.PlaceRootCharacter(movie.GetDictionary(), KVString(u"Missing")), nullptr);
}

} // namespace
} // namespace kvtest
