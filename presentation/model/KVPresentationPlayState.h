// What a presentation keeps while a player shows it: clocks, the stop broadcast, the stop picker,
// the variables handed to actors and the stops' script objects.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "script/interpreter/KVActionRuntime.h"

class KVPresentationPlaybackPoint;
class KVPresentationPointAction;

struct KVPresentationPlayState {
    uint64_t actionClock = 0;       // player ms when the current stop's actions started
    uint64_t finishTime = 0;        // player ms when they all reported; 0 when cleared
    bool finished = false;
    uint16_t broadcastCode = 0;     // 0 until the first stop was announced
    double frozenTime = 0;          // the clock while a scene is built
    KVActionRef picker;             // the theme's stop picker "mPPPicker"
    KVPresentationPlaybackPoint* playStart = nullptr;
    // The variables objects handed to actors, one per performed action; the engine matches
    // reports by identity with them.
    std::map<const KVPresentationPointAction*, KVActionRef> variables;
    // The stops' script objects while playing.
    std::map<const KVPresentationPlaybackPoint*, KVActionRef> stopObjects;
    // Add-actor calls of a scene being built, made once the actor's construction has finished.
    struct DeferredAdd {
        KVActionRef clip;
        KVPresentationPointAction* action = nullptr;
        bool jump = false;
    };
    std::vector<DeferredAdd> deferredAdds;
    // Stop broadcast ports: 0 sends nothing (nothing sets them unless a host configures them).
    uint16_t broadcastPort = 0;
    uint16_t broadcastPort2 = 0;
};
