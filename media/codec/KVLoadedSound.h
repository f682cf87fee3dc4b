// A sound file a script fetched (MP3): its frames as a sound definition in a dictionary of its own,
// which lives as long as a Sound or a playing sound uses the definition.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/undo/KVRef.h"

class KVRenderDictionary;
class KVRenderSoundDef;

struct KVLoadedSound {
    KVRef<KVRenderDictionary> dictionary; // null when the bytes hold no sound this player plays
    KVRenderSoundDef* sound = nullptr;
    // Milliseconds, to the nearest.
    double duration = 0;
};

// MPEG layer III frames, after an ID3 tag if there is one, at 11025, 22050 or 44100 samples a
// second: the rates a sound definition can state. Anything else holds no sound.
KVLoadedSound ReadLoadedSound(std::string_view bytes);
