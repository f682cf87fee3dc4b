// SoundStreamHead and SoundStreamHead2: the layout of a timeline's streamed sound, and the one
// process-wide pointer to the head most recently read or written.
#pragma once

#include <cstdint>

#include "swf/model/KVRenderControlTag.h"

class KVRenderSoundStreamHead : public KVRenderControlTag {
    KV_DECLARE_SERIAL(KVRenderSoundStreamHead)
public:
    static constexpr uint8_t kCompressionMask = 0xF0;
    static constexpr uint8_t kCompressionMP3 = 0x20;

    KVRenderSoundStreamHead() : KVRenderControlTag(kTagSoundStreamHead2) {}
    KVRenderSoundStreamHead(const KVRenderSoundStreamHead& other);
    // A head that goes away stops being the current one.
    ~KVRenderSoundStreamHead() override;

    // Reading or writing makes this head the current one.
    void Serialize(KVArchive& ar) override;
    KVRenderControlTag* Clone() const override;
    // The movie clip takes the head when the script runtime plays the frame.
    bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) override;

    bool IsMP3() const { return (m_streamFormat & kCompressionMask) == kCompressionMP3; }

    uint32_t m_streamFormat = 0;       // compression, rate, size and type of the stream
    uint32_t m_playbackFormat = 0;     // rate, size and type of playback
    uint32_t m_streamSampleCount = 0;  // samples per frame
    uint32_t m_latencySeek = 0;        // MP3 streams only
};

// The head whose layout the next stream block takes; null when none. Shared by every reader and
// writer of the process, so movies with streamed sound are read and written one at a time.
KVRenderSoundStreamHead* GetCurrentSoundStreamHead();
void SetCurrentSoundStreamHead(KVRenderSoundStreamHead* head);
