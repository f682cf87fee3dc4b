// A player with the script extensions installed, running a movie compiled from a script, whose
// traces and globals the tests read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/core/KVRenderer.h"
#include "swf/model/KVRenderDictionary.h"

namespace kvtest {

class ExtensionTestPlayer {
public:
    // Installs the extensions, compiles the script as frame 1 of a one-frame movie and runs it
    // (the first tick, at time 0).
    explicit ExtensionTestPlayer(const std::string& script, int swfVersion = 8);

    // A tick of the player at that many milliseconds after its start.
    void TickAt(uint64_t milliseconds);
    // The traces so far, taken.
    std::vector<std::string> Take();
    // A member of _global (undefined when absent), references followed.
    KVRenderActionObject Global(const char* name);
    double Number(const char* name) { return Global(name).GetNumberPayload(); }
    // Calls a function the script left on _global, without arguments.
    void Call(const char* name);

    std::vector<std::string> traces;
    KVRenderer player{0};

private:
    KVRef<KVRenderDictionary> m_movie;
};

// Runs a script in a fresh player and answers its traces.
std::vector<std::string> RunExtensionScript(const std::string& script, int swfVersion = 8);

} // namespace kvtest
