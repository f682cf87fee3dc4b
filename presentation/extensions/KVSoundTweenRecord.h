// The state of one Sound object's tween: what it animates, from where, by how much, along which
// equation, and the callbacks' name and context.
#pragma once

#include <array>
#include <cstdint>

#include "core/string/KVString.h"
#include "presentation/extensions/KVEasingFunction.h"
#include "script/value/KVRenderActionObject.h"

class KVRenderActionContext;

struct KVSoundTweenRecord {
    // The six channels, in the order of their start and change values.
    enum Channel { kVolume, kPan, kLL, kLR, kRR, kRL, kChannelCount };
    using Channels = std::array<double, kChannelCount>;
    static constexpr size_t kMaxNameLength = 255;

    int32_t intervalId = 0;          // the driving interval; 0 while no tween runs
    int64_t startTime = 0;           // the player's time (ms) at the start
    KVRenderActionObject targets;    // the first argument of "KVTween", handed to "OnTweenStop"
    Channels start{};
    Channels change{}; // 0: the channel is not animated
    double duration = 0;             // ms
    double stepPeriod = 0;           // ms between steps
    double elapsed = 0;              // ms, as of the last step
    double a = 0;                    // amplitude or overshoot
    double p = 0;                    // period
    KVEasingFunction equation = nullptr;
    KVString name;                   // at most kMaxNameLength characters
    KVRenderActionContext* context = nullptr; // where the callbacks run; null until a tween starts
};
