// The player's Sound extension: a tween of a Sound's volume, pan and transform along an easing
// equation, stepped by an interval on the player's clock, with start, step and stop callbacks.
#pragma once

#include "presentation/extensions/KVSoundTweenRecord.h"
#include "script/sound/KVRenderActionSound.h"

class KVRenderActionContext;

class KVRenderActionSoundEx : public KVRenderActionSound {
public:
    static constexpr double kStepPeriod = 9.0;

    // The "allocator" of Sound and "__KVSound": a Sound of the calling player linked to
    // Sound.prototype, with the default transform.
    static void Allocate(KVRenderActionContext& context, int argumentCount);
    // Puts "KVTween", "KVTweenLoop" and "KVTweenStop" on an object.
    static void RegisterMethods(KVRenderActionObject& target);

    const KVSoundTweenRecord& GetTween() const { return m_tween; }

    // "KVTween"(targets, name, equation, ease, duration in s, a, p, finish)
    void BeginTween(KVRenderActionContext& context, int argumentCount);
    // Records the start time and starts the interval, or stops at once when nothing changes.
    void StartTween(KVRenderActionContext& context);
    // "KVTweenLoop": one step; past the duration the tween stops.
    void StepTween(KVRenderActionContext& context);
    // "KVTweenStop": cancels the interval, applies the end values, clears the record and calls
    // "OnTweenStop". Idle, it does nothing.
    void StopTween(KVRenderActionContext& context);

    // Releases the targets the record holds (the runtime breaks cycles this way).
    void Clear() override;

private:
    // The six channels as the Sound stands now.
    KVSoundTweenRecord::Channels ReadChannels(KVRenderActionContext& context);
    // Sets the animated channels to values (truncated), the transform when any of its four moves.
    void ApplyChannels(KVRenderActionContext& context, const KVSoundTweenRecord::Channels& values);
    double GetPlayerTime();

    KVSoundTweenRecord m_tween;
};
