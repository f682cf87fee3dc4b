// A scripted movie draws through the rasterizer (checked against a small golden image) and answers
// to the pointer and the keyboard.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "tests/engine/player/PlayerGolden.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// Root: a red square shape at (5, 5) px, a clip "pad" holding a green square at (20, 10) px whose
// onPress and onRelease trace, and a script that draws a blue bar with the drawing API.
void BuildScene(TestMovie& movie)
{
    movie.NewSquare(1, 200, 0xFF0000FF);
    movie.NewSquare(2, 160, 0x00C000FF);
    KVRenderSpriteDef* pad = movie.NewSprite(3, 1);
    TestMovie::Place(pad, 0, 2, 1, "");
    TestMovie::Place(movie.root, 0, 1, 1, "red", 100, 100);
    KVRenderPlaceObject* placed = TestMovie::Place(movie.root, 0, 3, 2, "pad", 400, 200);
    ActionAssembler keyDown;
    keyDown.Trace(Str("pad keyDown"));
    std::vector<uint8_t> keyBytes = keyDown.Bytes();
    placed->GetClipActions().GetSlot(6).SetActionBytes(keyBytes.data(), static_cast<uint32_t>(keyBytes.size()));
    placed->m_flags |= KVRenderPlaceObject::kHasClipActions;

    ActionAssembler press;
    press.Trace(Str("press"));
    ActionAssembler release;
    release.Trace(Str("release"));
    ActionAssembler script;
    script.Push({Str("pad")}).Op("GetVariable").Push({Str("onPress")}).DefineFunction("", {}, press).Op("SetMember");
    script.Push({Str("pad")}).Op("GetVariable").Push({Str("onRelease")}).DefineFunction("", {}, release).Op("SetMember");
    // beginFill(0x0000FF, 100); moveTo(0, 24); lineTo(40, 24); lineTo(40, 28); lineTo(0, 28); endFill()
    auto call = [&](const char* method, std::initializer_list<PushEntry> reversedArguments) {
        script.Push(reversedArguments).Push({Int(static_cast<int32_t>(reversedArguments.size()))});
        script.Push({Str("_root")}).Op("GetVariable").Push({Str(method)}).Op("CallMethod").Op("Pop");
    };
    call("beginFill", {Int(100), Int(0x0000FF)});
    call("moveTo", {Int(24), Int(0)});
    call("lineTo", {Int(24), Int(40)});
    call("lineTo", {Int(28), Int(40)});
    call("lineTo", {Int(28), Int(0)});
    call("endFill", {});
    TestMovie::Script(movie.root, 0, script);
}

// The scene loaded in a player that has played its first frame.
struct SceneHost {
    SceneHost()
        : movie(1)
    {
        BuildScene(movie);
        host.Load(movie);
        host.Frames(1);
    }
    TestMovie movie;
    RecordingPlayer host;
};

TEST(PlayerRenderInputTest, AScriptedMovieDrawsItsSceneLikeTheGoldenImage)
{
    TestMovie movie(1);
    BuildScene(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.player.SetBackgroundColor(0xF0F0F0FF, true);
    host.Frames(1);
    KVRect drawn = host.player.RedrawAll();
    EXPECT_EQ(drawn, KVRect(0, 0, 40, 30));

    kvtest::ExpectMatchesPlayerGolden(host.player.GetRasterizer().GetOutput(), "scripted_scene.png");
}

TEST(PlayerRenderInputTest, PointerPressAndReleaseReachTheClipUnderThePointer)
{
    SceneHost scene;
    RecordingPlayer& host = scene.host;
    KVRenderer& player = host.player;
    // Over the red shape: no clip with handlers there.
    player.MouseEvent(7, 7, 4);
    player.MouseEvent(7, 7, 5);
    EXPECT_TRUE(host.Take().empty());
    // Over the pad's square at (20..28, 10..18) px.
    EXPECT_TRUE(player.MouseEvent(24, 14, 3));
    player.MouseEvent(24, 14, 4);
    player.MouseEvent(24, 14, 5);
    EXPECT_EQ(host.Take(), (Lines{"press", "release"}));
    EXPECT_EQ(player.GetMouseX(), 24 * 20);
    EXPECT_EQ(player.GetMouseY(), 14 * 20);
}

// A clip whose "enabled" is false stays the object under the pointer (no hand, nothing below it
// reached) but runs none of its pointer handlers; turning it back on while the pointer is over it
// makes the next press count without a new roll-over.
TEST(PlayerRenderInputTest, ADisabledClipTakesThePointerButRunsNoHandlers)
{
    struct Case {
        const char* name;
        KVRenderActionObject enabled;
        bool answers;
    };
    const Case cases[] = {
        {"false", KVRenderActionObject(false), false}, {"0", KVRenderActionObject(int32_t{0}), false},
        {"empty text", KVRenderActionObject(u""), false}, {"undefined", KVRenderActionObject(), true},
        {"true", KVRenderActionObject(true), true},     {"1", KVRenderActionObject(int32_t{1}), true},
    };
    for (const Case& c : cases) {
        SceneHost scene;
        RecordingPlayer& host = scene.host;
        KVRenderer& player = host.player;
        KVRenderActionDisplayObject* pad =
            player.GetLevelClip(0)->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(2));
        ASSERT_NE(pad, nullptr);
        pad->SetMember(KVString(u"enabled"), c.enabled);
        EXPECT_EQ(player.MouseEvent(24, 14, 3), c.answers) << c.name;
        player.MouseEvent(24, 14, 4);
        player.MouseEvent(24, 14, 5);
        EXPECT_EQ(host.Take(), (c.answers ? Lines{"press", "release"} : Lines{})) << c.name;
        pad->SetMember(KVString(u"enabled"), KVRenderActionObject(true));
        player.MouseEvent(24, 14, 4);
        player.MouseEvent(24, 14, 5);
        EXPECT_EQ(host.Take(), (Lines{"press", "release"})) << c.name;
    }
}

TEST(PlayerRenderInputTest, KeysReachClipEventsAndTheKeyState)
{
    TestMovie movie(1);
    BuildScene(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderer& player = host.player;
    EXPECT_TRUE(player.KeyEvent(65, u'A', 6));
    EXPECT_EQ(host.Take(), Lines{"pad keyDown"});
    bool down = false, toggled = true;
    EXPECT_TRUE(player.GetKeyState(65, down, toggled));
    EXPECT_TRUE(down);
    player.KeyEvent(65, u'A', 7);
    EXPECT_TRUE(player.GetKeyState(65, down, toggled));
    EXPECT_FALSE(down);
    EXPECT_EQ(player.GetLastKeyCode(), 65);
}

// Key and Mouse are event sources: objects added with addListener hear the player's events, and
// scripts see the broadcastMessage the player sends them through.
TEST(PlayerRenderInputTest, KeyAndMouseListenersHearThePlayersEvents)
{
    TestMovie movie(1);
    ActionAssembler script;
    for (const char* source : {"Key", "Mouse"}) {
        const std::string name = std::string("listener") + source;
        const char* event = source == std::string("Key") ? "onKeyDown" : "onMouseDown";
        ActionAssembler body;
        body.Trace(Str(std::string(source) + " heard"));
        script.Push({Str(name)}).Push({Int(0)}).Op("InitObject").Op("SetVariable");
        script.Push({Str(name)}).Op("GetVariable").Push({Str(event)}).DefineFunction("", {}, body).Op("SetMember");
        script.Push({Str(name)}).Op("GetVariable").Push({Int(1)});
        script.Push({Str(source)}).Op("GetVariable").Push({Str("addListener")}).Op("CallMethod").Op("Pop");
    }
    ActionAssembler typeOf;
    typeOf.Push({Str("Key")}).Op("GetVariable").Push({Str("broadcastMessage")}).Op("GetMember").Op("TypeOf").Op("Trace");
    TestMovie::Script(movie.root, 0, script);
    TestMovie::Script(movie.root, 0, typeOf);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"function"});
    host.player.KeyEvent(65, u'A', 6);
    host.player.MouseEvent(5, 5, 4);
    EXPECT_EQ(host.Take(), (Lines{"Key heard", "Mouse heard"}));
}

} // namespace
} // namespace kvtest
