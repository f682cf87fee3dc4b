// One playing sound: its sound info, owner, definition, decoder, stereo settings with their 8.8
// mixing matrix, and the state of a clip's streamed sound.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "media/codec/KVSoundDecompressor.h"
#include "swf/model/KVRenderSoundTransform.h"
#include "swf/model/KVRenderStartSound.h"

class KVRenderActionMovieClip;
class KVRenderActionObject;
class KVRenderSoundDef;
class KVRenderSoundMixer;
class KVSoundStreamClip;

class KVRenderSoundInstance {
public:
    using CompletionCallback = void (*)(KVRenderSoundInstance* record, uintptr_t argument);
    static constexpr int kBufferSlots = 64;

    // Reference count 0: the creator adds its own reference.
    KVRenderSoundInstance();
    KVRenderSoundInstance(const KVRenderSoundInstance&) = delete;
    KVRenderSoundInstance& operator=(const KVRenderSoundInstance&) = delete;

    uint32_t AddRef();
    // Destroys the record at 0. Returns the new count.
    uint32_t Release();

    void SetSoundDef(KVRenderSoundDef* definition);
    KVRenderSoundDef* GetSoundDef() const { return m_definition; }
    void SetOwner(KVRenderActionObject* owner);
    KVRenderActionObject* GetOwner() const { return m_owner; }
    // Note the order: the third argument is rr, the fourth rl.
    void SetTransform(int32_t ll, int32_t lr, int32_t rr, int32_t rl);
    void SetPan(int32_t pan);        // clamped to -100..100
    void SetVolume(int32_t volume);  // a percentage, not clamped
    // Only when none is set yet; the callback holds a reference until it has run.
    void SetCompletionCallback(CompletionCallback callback, uintptr_t argument);
    void Stop();
    bool IsStopped() const { return m_stopped; }
    bool IsLinked() const { return m_mixer != nullptr; }
    // A stream ahead of its clip: its play position is past the clip's current frame.
    bool IsFinished() const;
    void ComputeMixMatrix();
    // The 8.8 matrix of a volume, pan and transform: the channel mix first, then the levels.
    static KVRenderSoundTransform SettingsMatrix(int32_t volume, int32_t pan, int32_t ll, int32_t lr, int32_t rr,
                                                 int32_t rl);
    const KVRenderSoundTransform& GetMixMatrix() const { return m_matrix; }

    // Makes the record a stream of that clip (null: an event sound).
    void SetStreamClip(KVSoundStreamClip* clip) { m_streamClip = clip; }
    KVSoundStreamClip* GetStreamClip() const { return m_streamClip; }
    // The clip's next-block callback hands its block over: the bytes (borrowed until the next
    // block), the samples they hold and the MP3 seek. The decoder starts on them.
    void HandStreamBlock(const uint8_t* data, uint32_t length, int32_t sampleCount, int32_t seekSamples, bool mp3);
    int32_t GetPlayPosition() const { return m_playPosition.load(); }
    int32_t GetPlayedSamples() const { return m_playedSamples; }
    int32_t GetCurrentSample() const { return m_currentSample; }
    int32_t GetEndSample() const { return m_endSample; }

    // The StartSound record: sound id and SOUNDINFO (in and out points, loops, envelope, sync).
    KVRenderStartSound m_soundInfo;
    // The clip whose StartSound tag made the record (not counted).
    KVRenderActionMovieClip* m_originatingClip = nullptr;

    // Stream state kept by the clip.
    bool m_firstBlock = false;
    int32_t m_blockFrameIndex = -1;
    int32_t m_startFrame = -1;
    int32_t m_samplesPerFrame = 0;
    const uint8_t* m_savedData = nullptr;
    uint16_t m_savedLength = 0;
    uint32_t m_savedSampleCount = 0;
    uint32_t m_savedSeek = 0;

private:
    friend class KVRenderSoundMixer;
    ~KVRenderSoundInstance();

    // The 8.8 matrix of this record's own settings, before any owner's.
    KVRenderSoundTransform OwnMatrix() const;
    // Its own matrix concatenated with the settings of its owner and the owner's ancestors, and
    // with those of the records of the ancestors and the global records, each once.
    void ComputeLinkedMatrix();

    KVRenderSoundMixer* m_mixer = nullptr;
    KVRenderSoundInstance* m_next = nullptr;
    std::atomic<uint32_t> m_refCount{0};
    bool m_stopped = false;
    KVSoundStreamClip* m_streamClip = nullptr;

    std::array<uint32_t, kBufferSlots> m_contributed{};
    int32_t m_playedSamples = 0;
    std::atomic<int32_t> m_playPosition{0};
    int32_t m_blockSamplesLeft = 0;
    int32_t m_seekSamples = 0;
    bool m_mp3BlockPending = false;
    bool m_fadePending = true;
    bool m_silence = false;
    bool m_noData = false;
    KVSoundSource m_streamSource;

    uint32_t m_envelopePosition = 0;
    int32_t m_currentSample = 0;
    int32_t m_endSample = 0;
    bool m_hasPreviousFrame = false;
    std::array<uint8_t, 4> m_previousFrame{};
    std::unique_ptr<KVSoundDecompressor> m_decoder;

    int32_t m_ll = 100;
    int32_t m_lr = 0;
    int32_t m_rl = 0;
    int32_t m_rr = 100;
    int32_t m_pan = 0;
    int32_t m_volume = 100;
    KVRenderSoundTransform m_matrix;

    KVRenderActionObject* m_owner = nullptr;
    KVRenderSoundDef* m_definition = nullptr;
    CompletionCallback m_callback = nullptr;
    uintptr_t m_callbackArgument = 0;
    bool m_releaseStreamLater = false;
    // The finished list has its own link: a record restarted before the list is run can be on
    // both lists.
    KVRenderSoundInstance* m_nextFinished = nullptr;
    bool m_onFinishedList = false;
};
