// Movies loaded into levels: queued requests hide the level until they are carried out, a movie
// loaded again keeps the root or clip it goes into, a movie that cannot be read leaves an empty
// level, and a refused path changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "swf/io/KVRenderSWFFilter.h"
#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/script/CompiledScriptRun.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

class PlayerLevelLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("kv-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // A movie that says which it is on its first frame and then stops.
        TestMovie loaded(1);
        ActionAssembler hello;
        hello.Trace(Str("loaded")).Op("Stop");
        TestMovie::Script(loaded.root, 0, hello);
        KVRenderSWFFilter writer;
        writer.SaveFile(KVString::FromUtf8((folder / "a.swf").string()), loaded.GetDictionary(), 0xFFFFFFFF,
                        KVRect(0, 0, 2000, 2000), kTestFrameRate, false, false);
        // The main movie: a shape at level 0 that plays on.
        main.NewSquare(5, 400);
        TestMovie::Place(main.root, 0, 5, 1, "box");
        host.Load(main);
        host.player.SetBaseURL(KVString::FromUtf8(folder.string()));
        host.Frames(1);
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    TestMovie main{2};
    RecordingPlayer host;
};

// What a script gave a display object, as it reads back.
std::string Shown(KVRenderActionDisplayObject& object)
{
    std::string text;
    for (const char16_t* name : {u"_x", u"_alpha", u"_visible", u"_rotation", u"own", u"onEnterFrame"}) {
        KVRenderActionObject value;
        text += (object.GetMember(KVString(name), value) ? value.ToString(8).ToUtf8() : "none") + " ";
    }
    return text;
}

void GiveProperties(KVRenderActionDisplayObject& object)
{
    object.SetPropertyByIndex(0, KVRenderActionObject(30));
    object.SetPropertyByIndex(6, KVRenderActionObject(50));
    object.SetPropertyByIndex(7, KVRenderActionObject(false));
    object.SetPropertyByIndex(10, KVRenderActionObject(45));
    object.SetMember(KVString(u"own"), KVRenderActionObject(KVString(u"mine")), 0);
    object.SetMember(KVString(u"onEnterFrame"), KVRenderActionObject(KVString(u"handler")), 0);
}

// A movie loaded again into a level or a clip: the same object shows it, where the script put it
// (shown again), without the old movie's members; level 0 starts afresh.
TEST_F(PlayerLevelLoadingTest, LoadingAgainKeepsTheRootOrClipAndItsPlace)
{
    KVRenderer& player = host.player;
    KVRenderActionMovieClip* mainRoot = player.GetLevelClip(0);
    KVRef<KVRenderActionMovieClip> clip = player.CreateMovieClip(mainRoot, nullptr, player.GetMovie(0));
    clip->SetDepth(9);
    mainRoot->GetChildren().Insert(clip.get());
    player.AddToExecutionList(clip.get());
    player.LoadMovieNum(KVString(u"a.swf"), 2);
    player.GetURL(KVString(u"a.swf"), KVString(), clip.get(), 0x40);
    host.Frames(2);
    // Each load of the movie ran its first frame once.
    EXPECT_EQ(host.Take(), (Lines{"loaded", "loaded"}));
    KVActionRef level(player.GetLevelClip(2));
    ASSERT_NE(level.get(), nullptr);
    for (KVRenderActionMovieClip* loaded : {player.GetLevelClip(2), clip.get()}) {
        GiveProperties(*loaded);
        EXPECT_EQ(Shown(*loaded), "30 50 false 45 mine handler ");
    }

    player.GetURLIntoLevel(KVString(u"a.swf"), 2);
    player.GetURL(KVString(u"a.swf"), KVString(), clip.get(), 0x40);
    EXPECT_TRUE(player.GetLevelClip(2)->HasDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading));
    host.Frames(1);
    ASSERT_EQ(player.GetLevelClip(2), level.get());
    for (KVRenderActionMovieClip* reloaded : {player.GetLevelClip(2), clip.get()}) {
        EXPECT_FALSE(reloaded->IsRemoved());
        EXPECT_FALSE(reloaded->HasDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading));
        EXPECT_EQ(Shown(*reloaded), "30 50 true 45 none none ");
        KVRenderActionObject url;
        ASSERT_TRUE(reloaded->GetMember(KVString(u"_url"), url));
        EXPECT_NE(url.ToString(8).ToUtf8().find("a.swf"), std::string::npos);
    }
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"loaded", "loaded"}));

    // A movie that cannot be read leaves the same root empty.
    GiveProperties(*player.GetLevelClip(2));
    player.LoadMovieNum(KVString(u"missing.swf"), 2);
    ASSERT_EQ(player.GetLevelClip(2), level.get());
    EXPECT_EQ(player.GetLevelClip(2)->GetFrameCount(), 1);
    EXPECT_EQ(Shown(*player.GetLevelClip(2)), "30 50 true 45 none none ");

    GiveProperties(*mainRoot);
    KVActionRef oldMain(mainRoot);
    player.LoadMovieNum(KVString(u"a.swf"), 0);
    ASSERT_NE(player.GetLevelClip(0), oldMain.get());
    EXPECT_TRUE(static_cast<KVRenderActionMovieClip*>(oldMain.get())->IsRemoved());
    EXPECT_EQ(Shown(*player.GetLevelClip(0)), "0 100 true 0 none none ");
}

TEST_F(PlayerLevelLoadingTest, UnreadableMovieLeavesAnEmptyLevelAndRefusedPathsChangeNothing)
{
    KVRenderer& player = host.player;
    player.LoadMovieNum(KVString(u"a.swf"), 3);
    KVRenderActionObject* loaded = player.GetLevel(3);
    ASSERT_NE(loaded, nullptr);

    // Outside the base folder: refused, level 3 keeps its movie and is shown again.
    player.GetURLIntoLevel(KVString(u"../a.swf"), 3);
    host.Frames(1);
    EXPECT_EQ(player.GetLevel(3), loaded);
    EXPECT_FALSE(player.GetLevelClip(3)->HasDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading));
    EXPECT_EQ(player.GetLevelClip(3)->GetFrameCount(), 1);

    // A file that is not there into an empty level: an empty root stands there.
    player.LoadMovieNum(KVString(u"missing.swf"), 4);
    KVRenderActionMovieClip* empty = player.GetLevelClip(4);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetFrameCount(), 1);
    EXPECT_EQ(empty->GetChildren().GetCount(), 0);
}

TEST_F(PlayerLevelLoadingTest, LoadingIntoLevelZeroRemovesEveryInterval)
{
    KVRenderer& player = host.player;
    KVActionIntervalRequest request;
    request.period = 1000;
    player.NewInterval(std::move(request));
    ASSERT_EQ(player.GetIntervalCount(), 1u);
    player.LoadMovieNum(KVString(u"a.swf"), 0);
    EXPECT_EQ(player.GetIntervalCount(), 0u);
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"loaded"});
}

TEST_F(PlayerLevelLoadingTest, HostsBuildEmptyMoviesInLevels)
{
    KVRenderer& player = host.player;
    KVRenderDictionary* dictionary = nullptr;
    KVRenderSpriteDef* sprite = nullptr;
    KVRenderActionMovieClip* clip = nullptr;
    player.LoadMovieIntoLevel(4, 24 << 8, &dictionary, &sprite, &clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(player.GetLevelClip(4), clip);
    EXPECT_EQ(dictionary->Lookup(KVRenderDictionary::kRootId), sprite);
    EXPECT_EQ(clip->GetSprite(), sprite);
    EXPECT_EQ(sprite->GetFrameRate(), 24u << 8);
    // The main movie stays below it.
    EXPECT_NE(player.GetLevelClip(0), nullptr);
    player.LoadMovieIntoLevel(0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(player.GetLevelClip(0)->GetChildren().GetCount(), 0);
}

TEST_F(PlayerLevelLoadingTest, BytesLoadedAndTotalAreTheLengthOfTheClipsMovie)
{
    TestMovie counted(1);
    const kvtools::As2CompiledScript script = CompileScriptSource(
        8, "trace(getBytesLoaded() + ' ' + getBytesTotal() + ' ' + createEmptyMovieClip('e', 1).getBytesTotal());");
    auto* block = new KVRenderDoAction();
    block->EnableUndo();
    block->SetActionBytes(script.frameActions.data(), static_cast<uint32_t>(script.frameActions.size()));
    counted.root->GetFrame(0)->AddTag(block);
    const std::filesystem::path file = folder / "b.swf";
    KVRenderSWFFilter writer;
    writer.SaveFile(KVString::FromUtf8(file.string()), counted.GetDictionary(), 0xFFFFFFFF, KVRect(0, 0, 2000, 2000),
                    kTestFrameRate, false, false);
    const std::string size = std::to_string(std::filesystem::file_size(file));
    host.player.LoadMovieNum(KVString(u"b.swf"), 2);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{size + " " + size + " 0"}));
    // A movie the host handed over was read whole, whatever its length.
    EXPECT_EQ(host.player.GetMovieBytes(host.player.GetMovie(0)), 1u);
}

// An empty URL unloads: the level root or clip stays, shows no frame, is shown again, keeps its
// own members and the unloaded movie's version; an empty level gets such a root too.
TEST_F(PlayerLevelLoadingTest, UnloadingLeavesAnEmptyRootOfTheLevelsOrTheParentsVersion)
{
    KVRenderer& player = host.player;
    const int olderVersion = player.GetMovieVersion() == 5 ? 6 : 5;
    KVRenderActionMovieClip* mainRoot = player.GetLevelClip(0);
    ASSERT_NE(mainRoot, nullptr);
    KVRef<KVRenderActionMovieClip> clip = player.CreateMovieClip(mainRoot, nullptr, player.GetMovie(0));
    clip->SetDepth(9);
    mainRoot->GetChildren().Insert(clip.get());
    player.LoadMovieNum(KVString(u"a.swf"), 2);
    player.GetURL(KVString(u"a.swf"), KVString(), clip.get(), 0x40);
    host.Frames(1);
    KVRenderActionMovieClip* level = player.GetLevelClip(2);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(clip->GetFrameCount(), 1);
    for (KVRenderActionMovieClip* loaded : {level, clip.get()}) {
        player.SetMovieVersion(loaded->GetDictionary(), olderVersion);
        loaded->SetMember(KVString(u"mine"), KVRenderActionObject(KVString(u"kept")), 0);
        loaded->SetPropertyByIndex(7, KVRenderActionObject(false));
    }

    player.GetURLIntoLevel(KVString(), 2);
    player.GetURL(KVString(), KVString(), clip.get(), 0x40);
    player.GetURLIntoLevel(KVString(), 7);
    host.Frames(2);
    ASSERT_EQ(player.GetLevelClip(2), level);
    for (KVRenderActionMovieClip* unloaded : {level, clip.get()}) {
        EXPECT_EQ(unloaded->GetFrameCount(), 0);
        EXPECT_EQ(unloaded->GetChildren().GetCount(), 0);
        // A level keeps the unloaded movie's version; a clip takes its parent's.
        EXPECT_EQ(player.GetMovieVersion(unloaded->GetDictionary()),
                  unloaded == level ? olderVersion : player.GetMovieVersion());
        EXPECT_EQ(player.GetMovieBytes(unloaded->GetDictionary()), 0u);
        KVRenderActionObject value;
        ASSERT_TRUE(unloaded->GetMember(KVString(u"mine"), value));
        EXPECT_EQ(value.ToString(8).ToUtf8(), "kept");
        EXPECT_TRUE(unloaded->IsVisible());
    }
    KVRenderActionObject url, mainUrl;
    ASSERT_TRUE(level->GetMember(KVString(u"_url"), url));
    EXPECT_EQ(url.ToString(8).ToUtf8(), "");
    ASSERT_TRUE(clip->GetMember(KVString(u"_url"), url));
    ASSERT_TRUE(mainRoot->GetMember(KVString(u"_url"), mainUrl));
    EXPECT_EQ(url.ToString(8).ToUtf8(), mainUrl.ToString(8).ToUtf8());

    KVRenderActionMovieClip* placed = player.GetLevelClip(7);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetFrameCount(), 0);
    EXPECT_EQ(player.GetMovieVersion(placed->GetDictionary()), player.GetMovieVersion());
}

} // namespace
} // namespace kvtest
