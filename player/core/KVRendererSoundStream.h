// A clip's streamed sound: the stream record in the mixer, fed one block per frame of the clip's
// timeline from the frame it started on.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/undo/KVRef.h"
#include "media/sound/KVSoundStreamClip.h"
#include "script/value/KVRenderActionObject.h"

class KVRenderActionMovieClip;
class KVRenderSoundDef;
class KVRenderSoundMixer;
class KVRenderSoundStreamHead;
class KVRenderSpriteDef;

class KVRendererSoundStream : public KVSoundStreamClip {
public:
    KVRendererSoundStream(KVRenderActionMovieClip* clip, const KVRenderSoundStreamHead& head);
    KVRendererSoundStream(const KVRendererSoundStream&) = delete;
    KVRendererSoundStream& operator=(const KVRendererSoundStream&) = delete;
    ~KVRendererSoundStream() override;

    // Starts the stream at the clip's frame; false when the mixer refused it.
    bool Start(KVRenderSoundMixer& mixer, int32_t frame);
    void Stop();
    bool IsRunning() const { return m_record != nullptr; }
    // The frame whose block the stream takes next.
    int32_t GetNextFrame() const { return m_nextFrame.load(); }
    void SetClipFrame(int32_t frame) { m_clipFrame.store(frame); }
    // The frame the sound has played up to (start frame + frames of sound played); false while no
    // record runs.
    bool GetPlayedFrame(int32_t& frame) const;

    int32_t GetStreamClipFrame() const override { return m_clipFrame.load(); }
    bool OnStreamBlockNeeded(KVRenderSoundInstance& record) override;
    void ReleaseStreamSound(KVRenderSoundInstance& record) override;
    void OnStreamSoundsStopped() override {}

private:
    KVActionRef m_clip;
    KVRenderSpriteDef* m_sprite = nullptr;
    // The stream's format and samples per frame, as a definition the mixer decodes by; counted, so
    // that a record the mixer still holds keeps it.
    KVRef<KVRenderSoundDef> m_format;
    bool m_mp3 = false;
    KVRenderSoundInstance* m_record = nullptr;
    std::atomic<int32_t> m_nextFrame{0};
    std::atomic<int32_t> m_clipFrame{0};
};
