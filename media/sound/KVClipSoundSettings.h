// The sound settings a movie clip gives its own sounds and those of its descendants: a volume
// and a stereo transform, of which the pan is one form.
#pragma once

#include <cstdint>

struct KVClipSoundSettings {
    int32_t volume = 100;
    int32_t ll = 100; // left input to left output
    int32_t lr = 0;   // right input to left output
    int32_t rr = 100; // right input to right output
    int32_t rl = 0;   // left input to right output

    bool IsDefault() const { return volume == 100 && ll == 100 && lr == 0 && rr == 100 && rl == 0; }
    // A pan to the right turns the left channel down, to the left the right one.
    void SetPan(int32_t pan)
    {
        ll = pan > 0 ? 100 - pan : 100;
        rr = pan < 0 ? 100 + pan : 100;
        lr = 0;
        rl = 0;
    }
    // The pan a transform reads as: the left channel's cut first, else the right one's, each
    // taken by its magnitude (a channel turned past silence reads as turned back up).
    int32_t GetPan() const
    {
        auto magnitude = [](int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v); };
        return static_cast<int32_t>(ll != 100 ? 100 - magnitude(ll) : magnitude(rr) - 100);
    }
};
