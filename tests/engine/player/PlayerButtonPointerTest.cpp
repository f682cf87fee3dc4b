// The pointer around buttons and clips acting as buttons: a dragged clip keeps the pointer while
// it stays under it and reports where it was dropped, the pointer modes of authoring windows, suppressed sound starts, key conditions that
// share a record with a transition, and clips inside buttons reaching the button as their parent.
#include <gtest/gtest.h>

#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "player/core/KVRendererSound.h"
#include "script/button/KVMouseTarget.h"
#include "script/button/KVRenderActionButton.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "tests/engine/media/SoundPlayerSupport.h"
#include "tests/engine/player/ButtonTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// The display object at a dotted path of instance names below the root, or null.
KVRenderActionDisplayObject* At(KVRenderer& player, const std::string& path)
{
    KVRenderActionObject* object = player.GetLevelClip(0);
    size_t start = 0;
    while (object && start <= path.size()) {
        const size_t dot = std::min(path.find('.', start), path.size());
        auto* clip = dynamic_cast<KVRenderActionMovieClip*>(object);
        object = clip ? clip->GetChildByName(KVString::FromUtf8(path.substr(start, dot - start))) : nullptr;
        start = dot + 1;
    }
    return dynamic_cast<KVRenderActionDisplayObject*>(object);
}

// A 1-frame sprite showing the square (character 1).
void AddSquareSprite(TestMovie& movie, int32_t id)
{
    KVRenderSpriteDef* sprite = movie.NewSprite(id, 1);
    TestMovie::Place(sprite, 0, 1, 1, "");
}

TEST(PlayerButtonPointerTest, ADraggedClipKeepsThePointerWhileUnderItAndHitTestsLookThroughIt)
{
    // "drag" at 0..8 x 10..18 px over nothing; "below" at 24..32 x 16..24 px.
    for (bool pinned : {true, false}) {
        TestMovie movie(1);
        movie.NewSquare(1, 160);
        AddSquareSprite(movie, 10);
        TestMovie::Place(movie.root, 0, 10, 1, "below", 480, 320);
        TestMovie::Place(movie.root, 0, 10, 2, "drag", 0, 200);
        ActionAssembler script;
        ActionAssembler press;
        press.Trace(Str("press"));
        if (pinned)
            press.Push({Int(10), Int(0), Int(10), Int(0), Bool(false), Int(5)});
        else
            press.Push({Int(0)});
        press.Push({Str("this")}).Op("GetVariable").Push({Str("startDrag")}).Op("CallMethod").Op("Pop");
        script.Push({Str("drag")}).Op("GetVariable").Push({Str("onPress")}).DefineFunction("", {}, press).Op("SetMember");
        ActionAssembler release;
        release.Trace(Str("release"));
        release.Push({Str("this")}).Op("GetVariable").Push({Str("_droptarget")}).Op("GetMember").Op("Trace");
        release.Push({Int(0), Str("this")}).Op("GetVariable").Push({Str("stopDrag")}).Op("CallMethod").Op("Pop");
        script.Push({Str("drag")}).Op("GetVariable").Push({Str("onRelease")}).DefineFunction("", {}, release).Op("SetMember");
        AddTracedHandler(script, "drag", "onDragOut", "dragOut");
        AddTracedHandler(script, "drag", "onReleaseOutside", "releaseOutside");
        AddTracedHandler(script, "drag", "onRollOut", "rollOut");
        AddTracedHandler(script, "below", "onRollOver", "below over");
        TestMovie::Script(movie.root, 0, script);
        RecordingPlayer host;
        host.Load(movie);
        host.Frames(1);

        // What the hit test finds at the pointer's last spot (30, 20 px): a child of which clip.
        auto hitParent = [&]() {
            KVRenderActionDisplayObject* hit = host.player.HitTest(600, 400);
            return hit && hit->GetParent() ? hit->GetParent()->GetName().ToUtf8() : std::string("none");
        };
        struct Step {
            int32_t x, y;
            int kind;
            Lines pinnedTraces, freeTraces;
        };
        const Step steps[] = {
            {4, 14, 3, {}, {}},
            {4, 14, 4, {"press"}, {"press"}},
            // Left behind, the clip loses the pointer; the clip below hears nothing while a drag
            // runs. Following, it keeps the pointer.
            {30, 20, 3, {"dragOut"}, {}},
            // Released away from the pinned clip, which drags on; the free one is dropped on the
            // clip under the pointer.
            {30, 20, 5, {"releaseOutside", "below over"}, {"release", "/below"}},
        };
        for (const Step& step : steps) {
            host.player.MouseEvent(step.x, step.y, step.kind);
            EXPECT_EQ(host.Take(), pinned ? step.pinnedTraces : step.freeTraces)
                << (pinned ? "pinned " : "free ") << step.x << " kind " << step.kind;
            if (step.kind == 3 && step.x == 30) {
                EXPECT_EQ(hitParent(), "below") << "the dragged clip is looked through";
            }
        }
        EXPECT_EQ(hitParent(), pinned ? "below" : "drag") << "after the drag";
        KVRenderActionDisplayObject* drag = At(host.player, "drag");
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->GetMatrix().tx, pinned ? 0 : 520);
        EXPECT_EQ(drag->GetMatrix().ty, pinned ? 200 : 320) << "a one-point constraint pins the clip there";
        host.player.MouseEvent(15, 2, 3);
        EXPECT_EQ(host.Take(), pinned ? Lines{} : Lines{"rollOut"}) << (pinned ? "pinned" : "free");
        // The player may go while a drag is under way.
        host.player.MouseEvent(drag->GetMatrix().tx / 20 + 4, drag->GetMatrix().ty / 20 + 4, 4);
        EXPECT_EQ(host.Take(), Lines{"press"}) << (pinned ? "pinned" : "free");
    }
}

TEST(PlayerButtonPointerTest, PointerModesChooseWhichObjectsAnswerThePointer)
{
    TestMovie movie(1);
    NewSquareButton(movie);
    AddSquareSprite(movie, 10);
    KVRenderSpriteDef* holder = movie.NewSprite(11, 1);
    TestMovie::Place(holder, 0, 3, 1, "inner");
    KVRenderSpriteDef* part = movie.NewSprite(12, 1);
    TestMovie::Place(part, 0, 1, 1, "");
    part->SetExportName(KVString(u"part"));
    KVRenderSpriteDef* actor = movie.NewSprite(13, 1);
    TestMovie::Place(actor, 0, 12, 1, "part");
    TestMovie::Place(movie.root, 0, 1, 1, "shape");
    TestMovie::Place(movie.root, 0, 3, 2, "btn");
    TestMovie::Place(movie.root, 0, 10, 3, "plain");
    TestMovie::Place(movie.root, 0, 10, 4, "hidden");
    TestMovie::Place(movie.root, 0, 10, 5, "handled");
    TestMovie::Place(movie.root, 0, 11, 6, "design");
    TestMovie::Place(movie.root, 0, 13, 7, "actor");
    ActionAssembler script;
    AddTracedHandler(script, "handled", "onPress", "press");
    script.Push({Str("hidden")}).Op("GetVariable").Push({Str("_visible"), Bool(false)}).Op("SetMember");
    script.Push({Str("design")}).Op("GetVariable").Push({Str("KVDesignElement"), Bool(true)}).Op("SetMember");
    script.Push({Str("actor")}).Op("GetVariable").Push({Str("KVActor"), Bool(true)}).Op("SetMember");
    TestMovie::Script(movie.root, 0, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);

    constexpr uint32_t kAll = KVRenderer::kMouseAllObjects, kDesign = KVRenderer::kMouseDesignElements,
                       kActors = KVRenderer::kMouseActors;
    struct Case {
        uint32_t modes;
        const char* path;
        bool target;
    };
    const Case cases[] = {
        {0, "shape", false}, {0, "btn", true}, {0, "plain", false}, {0, "handled", true},
        {0, "design.inner", true}, {0, "actor.part", false},
        {kAll, "shape", true}, {kAll, "plain", true}, {kAll, "hidden", false}, {kAll, "design", true},
        {kDesign, "btn", false}, {kDesign, "handled", false}, {kDesign, "design.inner", true}, {kDesign, "design", false},
        {kDesign | kAll, "design", true}, {kDesign | kAll, "plain", false},
        {kActors, "actor.part", true}, {kActors, "actor", false}, {kActors, "plain", false}, {kActors, "btn", false},
    };
    for (const Case& c : cases) {
        host.player.SetFlag(kAll | kDesign | kActors, false);
        host.player.SetFlag(c.modes, true);
        KVRenderActionDisplayObject* object = At(host.player, c.path);
        ASSERT_NE(object, nullptr) << c.path;
        EXPECT_EQ(IsMouseTarget(*object), c.target) << "modes " << c.modes << " " << c.path;
    }
    // A hit on a shape goes to the nearest target above it; in the all-objects mode the shape takes it.
    host.player.SetFlag(kAll | kDesign | kActors, false);
    auto* handled = dynamic_cast<KVRenderActionMovieClip*>(At(host.player, "handled"));
    ASSERT_NE(handled, nullptr);
    KVRenderActionDisplayObject* shape =
        handled->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(1));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(FindMouseTarget(shape), handled);
    host.player.SetFlag(kAll, true);
    EXPECT_EQ(FindMouseTarget(shape), shape);
}

TEST(PlayerButtonPointerTest, SuppressedSoundStartsStartNeitherTimelineNorButtonSounds)
{
    for (bool suppressed : {false, true}) {
        TestMovie movie(4);
        AddToneSound(movie, kToneId, u"tone");
        KVRenderButtonDef* button = NewSquareButton(movie);
        AttachTransitionSounds(*button, kToneId, {KVRenderActionButton::kSoundIdleToOverUp});
        TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
        AddStartSound(movie.root, 1, kToneId);
        RecordingPlayer host;
        KVRenderOfflineSoundMixer& mixer = host.player.GetSound().UseOfflineMixer(kOutputFormat);
        host.player.m_suppressSoundStart = suppressed;
        host.Load(movie);
        host.Frames(2);
        EXPECT_EQ(mixer.GetPlayingCount(), suppressed ? 0 : 1) << "timeline, suppressed " << suppressed;
        host.player.MouseEvent(24, 14, 3);
        EXPECT_EQ(mixer.GetPlayingCount(), suppressed ? 0 : 2) << "button, suppressed " << suppressed;
    }
}

TEST(PlayerButtonPointerTest, AKeyThatSharesARecordWithATransitionRunsItsActions)
{
    TestMovie movie(1);
    KVRenderButtonDef* button = NewSquareButton(movie);
    AddTracedCondition(*button, static_cast<uint16_t>(KVRenderActionButton::kOverDownToOverUp | (97 << 9)),
                       "release or a");
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.player.KeyEvent(65, 97, 6);
    EXPECT_EQ(host.Take(), Lines{"release or a"});
    host.player.MouseEvent(24, 14, 3);
    host.player.MouseEvent(24, 14, 4);
    EXPECT_TRUE(host.Take().empty());
    host.player.MouseEvent(24, 14, 5);
    EXPECT_EQ(host.Take(), Lines{"release or a"});
}

TEST(PlayerButtonPointerTest, AClipInsideAButtonHasTheButtonAsParent)
{
    TestMovie movie(1);
    movie.NewSquare(1, 160);
    KVRenderSpriteDef* face = movie.NewSprite(20, 1);
    ActionAssembler script;
    // The parent by a relative path, then as the preloaded _parent of a function.
    script.Push({Str("../:_name")}).Op("GetVariable").Op("Trace");
    ActionAssembler body;
    body.Push({Reg(1)}).Op("Trace");
    script.DefineFunction2("f", 2, 0x0080, {}, body);
    script.Push({Int(0), Str("f")}).Op("CallFunction").Op("Pop");
    TestMovie::Script(face, 0, script);
    KVRenderButtonDef* button = NewButtonDef(movie, 3);
    AddButtonRecord(*button, KVRenderButtonRecord::kUp, 20, 1);
    AddButtonRecord(*button, KVRenderButtonRecord::kHitTest, 1, 1);
    TestMovie::Place(movie.root, 0, 3, 1, "btn", 400, 200);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), (Lines{"btn", "_level0.btn"}));
}

} // namespace
} // namespace kvtest
