// Sound tweens run by the player's clock: each tick stands for a moment of the player's time, so
// the tests need no real waiting.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "presentation/extensions/KVEasingFunction.h"
#include "presentation/extensions/KVRenderActionSoundEx.h"
#include "tests/model/presentation/extensions/ExtensionTestPlayer.h"

namespace kvtest {
namespace {

// The same line count times: an interval that fell due several times since the last tick runs
// each time (ten calls a tick at most), each step reading the tick's time.
std::vector<std::string> Repeated(const std::string& line, size_t count)
{
    return std::vector<std::string>(count, line);
}

// A global Sound at volume 100 whose callbacks trace the name and the volume, pan or transform.
const std::string kSound =
    "var s = new Sound(); _global.s = s; s.setVolume(100);"
    "function tr(o) { return o.ll + ',' + o.lr + ',' + o.rr + ',' + o.rl; }"
    "s.OnTweenStart = function (n) { trace('start ' + n + ' ' + this.getVolume()); };"
    "s.OnTweenInterval = function (n) { trace('step ' + n + ' ' + this.getVolume() + ' ' + this.getPan()"
    "  + ' ' + tr(this.getTransform())); };"
    "s.OnTweenStop = function (n, t) { trace('stop ' + n + ' ' + this.getVolume() + ' ' + this.getPan()"
    "  + ' ' + tr(this.getTransform()) + ' ' + (t == _global.targets)); };";

TEST(SoundTween, FadesAlongTheEquationEveryStepUntilPastTheDuration)
{
    ExtensionTestPlayer runner(kSound + "_global.targets = {KVSoundVolume: 0};"
                                        "s.KVTween(_global.targets, 'fade', 'Linear', '', 2);");
    EXPECT_EQ(runner.Take(), std::vector<std::string>{"start fade 100"});
    runner.TickAt(5); // the step (every 10 ms at least) is not due yet
    EXPECT_TRUE(runner.Take().empty());
    // 100 - 100 t / 2000, truncated.
    runner.TickAt(100);
    EXPECT_EQ(runner.Take(), Repeated("step fade 95 0 100,0,100,0", 9));
    runner.TickAt(1001);
    EXPECT_EQ(runner.Take(), Repeated("step fade 49 0 100,0,100,0", 10));
    runner.TickAt(2000); // the step at the duration itself still runs
    EXPECT_EQ(runner.Take(), Repeated("step fade 0 0 100,0,100,0", 10));
    runner.TickAt(2010);
    EXPECT_EQ(runner.Take(), std::vector<std::string>{"stop fade 0 0 100,0,100,0 true"});
    runner.TickAt(3000);
    EXPECT_TRUE(runner.Take().empty());
    EXPECT_EQ(runner.player.GetIntervalCount(), 0u);
}

TEST(SoundTween, PanAndOneTransformChannelSetTheWholeTransform)
{
    ExtensionTestPlayer runner(kSound + "_global.targets = {KVSoundPan: 50, KVSoundTransformLL: 0};"
                                        "s.KVTween(_global.targets, 'mix', 'Linear', 'In', 1);");
    runner.TickAt(500);
    runner.TickAt(1500);
    // The pan is a form of the transform: the channel set after it is what the pan reads back.
    std::vector<std::string> expected = Repeated("step mix 100 50 50,0,100,0", 10);
    expected.insert(expected.begin(), "start mix 100");
    expected.push_back("stop mix 100 100 0,0,100,0 true");
    EXPECT_EQ(runner.Take(), expected);
}

// Nothing changes: no start, the stop at once. With finish: the end values at once, only the stop.
TEST(SoundTween, NoChangeOrFinishStopsAtOnce)
{
    ExtensionTestPlayer runner(kSound + "_global.targets = {KVSoundVolume: 100};"
                                        "s.KVTween(_global.targets, 'same', 'Linear', '', 2);"
                                        "_global.targets = {KVSoundVolume: 30};"
                                        "s.KVTween(_global.targets, 'now', 'Quad', 'In', 5,"
                                        "  undefined, undefined, true);");
    EXPECT_EQ(runner.Take(), (std::vector<std::string>{"stop same 100 0 100,0,100,0 true",
                                                       "stop now 30 0 100,0,100,0 true"}));
    EXPECT_EQ(runner.player.GetIntervalCount(), 0u);
}

TEST(SoundTween, ANewTweenFinishesTheRunningOneFirst)
{
    ExtensionTestPlayer runner(kSound + "_global.targets = {KVSoundVolume: 0};"
                                        "s.KVTween(_global.targets, 'fade', 'Linear', '', 2);"
                                        "_global.again = function () {"
                                        "  s.KVTween({KVSoundPan: -100}, 'pan', 'Linear', '', 1); };");
    runner.TickAt(1000);
    runner.Take();
    runner.Call("again");
    EXPECT_EQ(runner.Take(), (std::vector<std::string>{"stop fade 0 0 100,0,100,0 true", "start pan 0"}));
    runner.TickAt(1500);
    EXPECT_EQ(runner.Take(), Repeated("step pan 0 -50 100,0,50,0", 10));
    EXPECT_EQ(runner.player.GetIntervalCount(), 1u);
}

// A missing duration ends the tween at its first step, with the exact end values.
TEST(SoundTween, WithoutDurationTheFirstStepEnds)
{
    ExtensionTestPlayer runner(kSound + "_global.targets = {KVSoundVolume: 40};"
                                        "s.KVTween(_global.targets, 'quick');");
    runner.TickAt(20);
    EXPECT_EQ(runner.Take(), (std::vector<std::string>{"start quick 100", "stop quick 40 0 100,0,100,0 true"}));
}

// The easing parameters reach the equation as they were given (a missing one as NaN).
TEST(SoundTween, StepsFollowTheNamedEquationAndItsParameters)
{
    ExtensionTestPlayer runner("var s = new Sound(); _global.s = s; s.setVolume(100);"
                               "var b = new Sound(); _global.b = b; b.setVolume(100);"
                               "s.KVTween({KVSoundVolume: 0}, 'e', 'elastic', 'OUT', 1, 30);"
                               "b.KVTween({KVSoundVolume: 0}, 'b', 'Back', 'In', 1);"
                               "s.OnTweenInterval = function () { _global.sv = this.getVolume(); };"
                               "b.OnTweenInterval = function () { _global.bv = this.getVolume(); };");
    runner.TickAt(250);
    EXPECT_EQ(runner.Global("sv").AsInteger(8),
              static_cast<int32_t>(EaseOutElastic(250, 100, -100, 1000, 30, kActionNaN)));
    EXPECT_EQ(runner.Global("bv").AsInteger(8),
              static_cast<int32_t>(EaseInBack(250, 100, -100, 1000, kActionNaN, kActionNaN)));
}

TEST(SoundTween, StopOnAnIdleSoundAndOtherThisObjectsDoNothing)
{
    std::vector<std::string> traces = RunExtensionScript(
        kSound + "s.KVTweenStop(); s.KVTweenLoop();"
                 "var o = {KVTween: s.KVTween, OnTweenStop: function () { trace('called'); }};"
                 "o.KVTween({KVSoundVolume: 0}, 'x', 'Linear', '', 0, 0, 0, true); trace(s.getVolume());");
    EXPECT_EQ(traces, std::vector<std::string>{"100"});
}

TEST(SoundTween, ASoundOnAClipTweensTheClipsSettings)
{
    ExtensionTestPlayer runner("var s = new Sound(this); _global.s = s;"
                               "s.OnTweenStop = function (n) { trace(n + ' ' + this.getVolume()); };"
                               "s.KVTween({KVSoundVolume: 20}, 'clip', 'Linear', '', 1);");
    runner.TickAt(500);
    EXPECT_EQ(runner.Global("s").Dereference()->GetType(), kActionSound);
    runner.TickAt(1001);
    EXPECT_EQ(runner.Take(), std::vector<std::string>{"clip 20"});
}

// The record cuts a long name to 255 characters; the class "__KVSound" makes tweening Sounds too.
TEST(SoundTween, KVSoundObjectsTweenAndLongNamesAreCut)
{
    ExtensionTestPlayer runner("var k = new __KVSound(); _global.k = k; trace(typeof k.setVolume);"
                               "var n = ''; for (var i = 0; i < 300; i++) n += 'x';"
                               "k.KVTween({KVSoundVolume: 10}, n, 'Linear', '', 1);");
    EXPECT_EQ(runner.Take(), std::vector<std::string>{"function"});
    auto* sound = dynamic_cast<KVRenderActionSoundEx*>(runner.Global("k").Dereference());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetTween().name.GetLength(), 255);
    EXPECT_NE(sound->GetTween().intervalId, 0);
}

} // namespace
} // namespace kvtest
