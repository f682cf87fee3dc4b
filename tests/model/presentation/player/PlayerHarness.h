// A presentation player with the sample theme loaded, driven by explicit times.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "presentation/player/KVPresentationRenderer.h"
#include "swf/model/KVRenderDictionary.h"

class KVPresentation;

namespace kvtest {

struct PlayerHarness {
    std::unique_ptr<KVPresentationRenderer> player;
    KVRef<KVRenderDictionary> theme;
    std::vector<std::string> traces;
    uint64_t now = 1000;
    bool loaded = false;

    PlayerHarness();
    ~PlayerHarness();
    // Ticks every 10 ms until `ms` have passed.
    void Run(uint64_t ms);
    // Key down and up.
    void Key(uint16_t code, uint16_t character);
    // The actor clips on the presentation clip, by instance name in depth order.
    std::string Actors();
};

} // namespace kvtest
