// What the sound mixer asks of a movie clip that plays a streamed sound; the clip implements it.
#pragma once

#include <cstdint>

class KVRenderSoundInstance;

class KVSoundStreamClip {
public:
    virtual ~KVSoundStreamClip() = default;

    // The clip's current frame, which a stream's play position is compared with.
    virtual int32_t GetStreamClipFrame() const = 0;
    // The next-block callback (mixer thread, under the mixer lock): hands the record its next
    // stream block (KVRenderSoundInstance::HandStreamBlock); false when there was none.
    virtual bool OnStreamBlockNeeded(KVRenderSoundInstance& record) = 0;
    // The mixer dropped the record: the clip releases its reference and forgets it.
    virtual void ReleaseStreamSound(KVRenderSoundInstance& record) = 0;
    // Every sound was stopped (the clip's stream stop flag, bit 3).
    virtual void OnStreamSoundsStopped() = 0;
};
