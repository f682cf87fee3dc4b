// Buttons driven through the player's pointer and key events: clips inside the states, exact hit
// areas, drags over menu and other buttons, key-press conditions and the transition sounds.
#include <gtest/gtest.h>

#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "player/core/KVRendererSound.h"
#include "script/button/KVRenderActionButton.h"
#include "script/library/KVRenderActionSelection.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "tests/engine/media/SoundPlayerSupport.h"
#include "tests/engine/player/ButtonTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// A sprite whose first frame traces its own path and whose second frame traces the text.
void AddPathSprite(TestMovie& movie, int32_t id, const std::string& second)
{
    KVRenderSpriteDef* sprite = movie.NewSprite(id, 2);
    ActionAssembler path;
    path.Push({Str("this")}).Op("GetVariable").Op("Trace");
    TestMovie::Script(sprite, 0, path);
    TestMovie::Trace(sprite, 1, second);
    ActionAssembler stop;
    stop.Op("Stop");
    TestMovie::Script(sprite, 1, stop);
}

KVRenderActionButton* ButtonAt(KVRenderer& player, int32_t depth)
{
    KVRenderActionMovieClip* root = player.GetLevelClip(0);
    return root ? dynamic_cast<KVRenderActionButton*>(
                      root->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(depth)))
                : nullptr;
}

TEST(PlayerButtonStatesTest, StateChildrenAreRunningClipsKeptAcrossStatesThatShowThem)
{
    TestMovie movie(1);
    movie.NewSquare(1, 160);
    AddPathSprite(movie, 10, "face frame 2");
    AddPathSprite(movie, 11, "pressed frame 2");
    KVRenderButtonDef* button = NewButtonDef(movie, 3);
    AddButtonRecord(*button, KVRenderButtonRecord::kUp | KVRenderButtonRecord::kOver, 10, 1);
    AddButtonRecord(*button, KVRenderButtonRecord::kDown, 11, 1);
    AddButtonRecord(*button, KVRenderButtonRecord::kHitTest, 1, 1);
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"_level0.btn.instance1"});
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"face frame 2"});

    KVRenderActionButton* btn = ButtonAt(host.player, 1);
    ASSERT_NE(btn, nullptr);
    KVRenderActionDisplayObject* face = btn->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(1));
    ASSERT_NE(face, nullptr);
    KVActionRef holdFace(face);
    face->SetMember(KVString(u"mark"), KVRenderActionObject(7));

    // Over shows the same clip: the object, its members and its playhead stay.
    host.player.MouseEvent(24, 14, 3);
    EXPECT_EQ(btn->GetState(), KVRenderActionButton::kStateOver);
    EXPECT_EQ(btn->GetChildren().FindDepth(face->GetDepth()), face);
    KVRenderActionObject mark;
    ASSERT_TRUE(face->GetMember(KVString(u"mark"), mark));
    EXPECT_EQ(mark.Dereference()->ToNumber(8), 7);
    EXPECT_TRUE(host.Take().empty());

    // Down shows another clip: the face goes, the new clip starts at its first frame.
    host.player.MouseEvent(24, 14, 4);
    EXPECT_TRUE(face->IsRemoved());
    EXPECT_EQ(host.Take(), Lines{"_level0.btn.instance2"});
    host.Frames(1);
    EXPECT_EQ(host.Take(), Lines{"pressed frame 2"});
    KVRenderActionObject child;
    ASSERT_TRUE(btn->GetMember(KVString(u"instance2"), child));
    EXPECT_NE(child.Dereference(), face);

    host.player.MouseEvent(24, 14, 5);
    EXPECT_EQ(host.Take(), Lines{"_level0.btn.instance3"});
    EXPECT_FALSE(btn->GetMember(KVString(u"instance2"), child));
}

TEST(PlayerButtonStatesTest, TheHitAreaIsTheHitShapesFillNotItsBounds)
{
    struct Case {
        int32_t x, y;
        Lines traces;
    };
    const Case cases[] = {
        {27, 11, {}},        // inside the bounds, outside the fill
        {21, 17, {"over"}},  // on the fill
        {26, 12, {"out"}},
        {30, 20, {}},        // outside the bounds
    };
    // The hit state is the triangle itself, or a sprite showing it.
    for (bool inSprite : {false, true}) {
        TestMovie movie(1);
        movie.NewSquare(1, 160);
        // A right triangle over the square's lower-left half.
        auto* triangle = new KVRenderShapeDef(2, KVRect(0, 0, 160, 160), movie.GetDictionary());
        triangle->EnableUndo();
        triangle->BeginFill(0x00FF00FF);
        triangle->MoveTo(KVPoint(0, 0));
        triangle->LineTo(KVPoint(0, 160));
        triangle->LineTo(KVPoint(160, 160));
        triangle->LineTo(KVPoint(0, 0));
        triangle->RefreshStyleState();
        movie.GetDictionary()->SetAt(2, triangle);
        KVRenderSpriteDef* holder = movie.NewSprite(5, 1);
        TestMovie::Place(holder, 0, 2, 1, "");
        KVRenderButtonDef* button = NewButtonDef(movie, 3);
        AddButtonRecord(*button, KVRenderButtonRecord::kUp, 1, 1);
        AddButtonRecord(*button, KVRenderButtonRecord::kHitTest, inSprite ? 5 : 2, 1);
        AddTracedCondition(*button, KVRenderActionButton::kIdleToOverUp, "over");
        AddTracedCondition(*button, KVRenderActionButton::kOverUpToIdle, "out");
        TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
        RecordingPlayer host;
        host.Load(movie);
        host.Frames(1);
        for (const Case& c : cases) {
            host.player.MouseEvent(c.x, c.y, 3);
            EXPECT_EQ(host.Take(), c.traces) << (inSprite ? "sprite " : "shape ") << c.x << "," << c.y;
        }
    }
}

// Two buttons side by side, A at x 0..8 px and B at 20..28 px, each tracing its transitions.
void BuildMenuMovie(TestMovie& movie, bool menu)
{
    movie.NewSquare(1, 160);
    struct Named {
        uint16_t condition;
        const char* name;
    };
    const Named conditions[] = {
        {KVRenderActionButton::kIdleToOverUp, "IdleToOverUp"},
        {KVRenderActionButton::kOverUpToIdle, "OverUpToIdle"},
        {KVRenderActionButton::kOverUpToOverDown, "OverUpToOverDown"},
        {KVRenderActionButton::kOverDownToOverUp, "OverDownToOverUp"},
        {KVRenderActionButton::kOverDownToOutDown, "OverDownToOutDown"},
        {KVRenderActionButton::kOutDownToOverDown, "OutDownToOverDown"},
        {KVRenderActionButton::kOutDownToIdle, "OutDownToIdle"},
        {KVRenderActionButton::kIdleToOverDown, "IdleToOverDown"},
        {KVRenderActionButton::kOverDownToIdle, "OverDownToIdle"},
    };
    for (int id : {3, 4}) {
        KVRenderButtonDef* button = NewButtonDef(movie, id);
        button->m_trackAsMenu = menu;
        AddButtonRecord(*button, KVRenderButtonRecord::kUp | KVRenderButtonRecord::kHitTest, 1, 1);
        for (const Named& c : conditions)
            AddTracedCondition(*button, c.condition, std::string(id == 3 ? "A " : "B ") + c.name);
    }
    TestMovie::Place(movie.root, 0, 3, 1, "a", 0, 200);
    TestMovie::Place(movie.root, 0, 4, 2, "b", 400, 200);
}

TEST(PlayerButtonStatesTest, ButtonsPassedOverWhileHeldHearTheDragWhetherMenusOrNot)
{
    struct Step {
        int32_t x;
        int kind;
        Lines heard;
    };
    const Step steps[] = {
        {4, 3, {"A IdleToOverUp"}},
        {4, 4, {"A OverUpToOverDown"}},
        {24, 3, {"A OverDownToOutDown", "B OutDownToOverDown"}},
        {4, 3, {"A OutDownToOverDown", "B OverDownToOutDown"}},
        {24, 3, {"A OverDownToOutDown", "B OutDownToOverDown"}},
        {24, 5, {"A OutDownToIdle", "B IdleToOverUp"}},
        {14, 3, {"B OverUpToIdle"}},
        // Pressed outside every button: the button reached hears the drag, then rolls over.
        {14, 4, {}},
        {4, 3, {"A OutDownToOverDown"}},
        {4, 5, {"A IdleToOverUp"}},
    };
    for (bool menu : {true, false}) {
        TestMovie movie(1);
        BuildMenuMovie(movie, menu);
        RecordingPlayer host;
        host.Load(movie);
        host.Frames(1);
        for (const Step& step : steps) {
            host.player.MouseEvent(step.x, 14, step.kind);
            EXPECT_EQ(host.Take(), step.heard) << (menu ? "menu" : "normal") << " at " << step.x << " kind " << step.kind;
        }
        // The definition's flag answers, and the button then holds it as its own value.
        KVRenderActionButton* button = ButtonAt(host.player, 1);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->IsTrackAsMenu(), menu);
        KVRenderActionObject value;
        ASSERT_TRUE(button->GetMember(KVString(u"trackAsMenu"), value));
        EXPECT_EQ(value.Dereference()->ToBoolean(8), menu);
    }
}

TEST(PlayerButtonStatesTest, KeyPressConditionsRunOnKeyDownByCharacterOrNamedKey)
{
    struct Key {
        uint16_t code, character, pressCode;
    };
    const Key keys[] = {
        {65, 97, 97}, {65, 65, 65}, {37, 0, 1}, {13, 13, 13}, {27, 0, 19}, {9, 0, 18}, {112, 0, 0}, {16, 0, 0},
    };
    for (const Key& key : keys)
        EXPECT_EQ(KVRenderActionButton::KeyPressCode(key.code, key.character), key.pressCode) << key.code;

    TestMovie movie(1);
    KVRenderButtonDef* button = NewSquareButton(movie);
    AddTracedCondition(*button, static_cast<uint16_t>(97 << 9), "key a");
    AddTracedCondition(*button, static_cast<uint16_t>(1 << 9), "key left");
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
    ActionAssembler script;
    AddTracedHandler(script, "btn", "onRelease", "onRelease");
    TestMovie::Script(movie.root, 0, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.Take();

    struct Event {
        uint16_t code, character;
        int kind;
        Lines traces;
    };
    const Event events[] = {
        {65, 97, 6, {"key a"}},
        {65, 97, 7, {}},
        {65, 65, 6, {}},  // "A" is another code than "a"
        {37, 0, 6, {"key left"}},
        {39, 0, 6, {}},
    };
    for (const Event& e : events) {
        host.player.KeyEvent(e.code, e.character, e.kind);
        EXPECT_EQ(host.Take(), e.traces) << e.code << " kind " << e.kind;
    }

    // With the focus, Enter and Space release the button.
    KVRenderActionSelection* selection = KVRenderActionSelection::Find(host.player.GetRuntime());
    ASSERT_NE(selection, nullptr);
    selection->SetFocus(ButtonAt(host.player, 1));
    const Event focused[] = {
        {13, 13, 6, {"onRelease"}}, {13, 13, 7, {}}, {32, 32, 6, {"onRelease"}}, {32, 32, 7, {}}, {65, 97, 6, {"key a"}},
    };
    for (const Event& e : focused) {
        host.player.KeyEvent(e.code, e.character, e.kind);
        EXPECT_EQ(host.Take(), e.traces) << "focused " << e.code << " kind " << e.kind;
    }
}

TEST(PlayerButtonStatesTest, TransitionSoundsPlayThroughTheMixer)
{
    TestMovie movie(8);
    AddToneSound(movie, kToneId, u"tone");
    KVRenderButtonDef* button = NewSquareButton(movie);
    AttachTransitionSounds(*button, kToneId, {KVRenderActionButton::kSoundIdleToOverUp});
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);

    RecordingPlayer host;
    KVRenderOfflineSoundMixer& mixer = host.player.GetSound().UseOfflineMixer(kOutputFormat);
    host.Load(movie);
    host.Frames(2);
    KVRenderActionButton* btn = ButtonAt(host.player, 1);
    ASSERT_NE(btn, nullptr);
    EXPECT_FALSE(btn->PlayButtonSound(KVRenderActionButton::kSoundOverUpToOverDown));
    EXPECT_FALSE(btn->PlayButtonSound(4));
    EXPECT_EQ(mixer.GetPlayingCount(), 0);
    const size_t silentFrames = mixer.GetOutput().size() / 4;
    host.player.MouseEvent(24, 14, 3);
    EXPECT_EQ(mixer.GetPlayingCount(), 1);
    host.Frames(3);
    EXPECT_EQ(mixer.GetPlayingCount(), 0);
    std::vector<int16_t> out = Samples16(mixer.GetOutput());
    ASSERT_GE(out.size(), 2 * (silentFrames + kToneFrames));
    for (size_t i = 0; i < silentFrames; ++i)
        ASSERT_EQ(out[2 * i], 0) << i;
    // The tone follows, sample for sample, from where the mixer stood when the pointer entered.
    size_t start = silentFrames;
    while (start < out.size() / 2 && out[2 * start] == 0)
        ++start;
    ASSERT_LT(start + kToneFrames, out.size() / 2);
    for (int32_t i = 0; i < kToneFrames; ++i) {
        ASSERT_EQ(out[2 * (start + static_cast<size_t>(i))], ToneSample(i)) << i;
        ASSERT_EQ(out[2 * (start + static_cast<size_t>(i)) + 1], ToneSample(i)) << i;
    }
}

TEST(PlayerButtonStatesTest, EachTransitionPlaysItsOwnEntry)
{
    TestMovie movie(8);
    AddToneSound(movie, kToneId, u"tone");
    KVRenderButtonDef* button = NewSquareButton(movie);
    AttachTransitionSounds(*button, kToneId,
                           {KVRenderActionButton::kSoundIdleToOverUp, KVRenderActionButton::kSoundOverDownToOverUp});
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
    RecordingPlayer host;
    KVRenderOfflineSoundMixer& mixer = host.player.GetSound().UseOfflineMixer(kOutputFormat);
    host.Load(movie);
    host.Frames(1);
    // Only entering and releasing have entries; no tick passes, so none ends.
    struct Step {
        int32_t x;
        int kind;
        int playing;
    };
    const Step steps[] = {{24, 3, 1}, {24, 4, 1}, {24, 5, 2}, {2, 3, 2}, {24, 3, 3}};
    for (const Step& step : steps) {
        host.player.MouseEvent(step.x, 14, step.kind);
        EXPECT_EQ(mixer.GetPlayingCount(), step.playing) << step.x << " kind " << step.kind;
    }
}

TEST(PlayerButtonStatesTest, OnlyNamedTransitionsTakeHandlersFromPlainPrototypeObjects)
{
    TestMovie movie(1);
    NewSquareButton(movie);
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
    // Button.prototype.onRollOver and Button.prototype.onReleaseOutside.
    ActionAssembler script;
    for (const char* handler : {"onRollOver", "onReleaseOutside"}) {
        ActionAssembler body;
        body.Trace(Str(std::string("prototype ") + handler));
        script.Push({Str("Button")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember");
        script.Push({Str(handler)}).DefineFunction("", {}, body).Op("SetMember");
    }
    TestMovie::Script(movie.root, 0, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.player.MouseEvent(24, 14, 3);
    EXPECT_EQ(host.Take(), Lines{"prototype onRollOver"});
    host.player.MouseEvent(24, 14, 4);
    host.player.MouseEvent(2, 2, 5);
    EXPECT_TRUE(host.Take().empty());
}

} // namespace
} // namespace kvtest
