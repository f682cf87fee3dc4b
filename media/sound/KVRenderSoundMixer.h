// The sound mixer of a player: the playing and finished lists, the mixing buffers, and the mixing
// of up to 8 sounds into 8- or 16-bit PCM. The device side is fifteen operations a subclass
// implements (a sound device, or memory for offline rendering).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "swf/model/KVRenderSoundTransform.h"

class KVRenderActionObject;
class KVRenderSoundDef;
class KVRenderSoundInstance;

struct KVMixerBufferRecord {
    uint8_t* buffer = nullptr;
    int32_t index = 0;
};

class KVRenderSoundMixer {
public:
    static constexpr int32_t kMaxBuffers = 64;
    static constexpr int32_t kInitialBuffers = 8;
    static constexpr int32_t kMaxPlaying = 8;
    static constexpr int32_t kScratchBlocks = 8;
    static constexpr int32_t kScratchBlockBytes = 4096;

    KVRenderSoundMixer();
    KVRenderSoundMixer(const KVRenderSoundMixer&) = delete;
    KVRenderSoundMixer& operator=(const KVRenderSoundMixer&) = delete;
    virtual ~KVRenderSoundMixer();

    // Player construction: defaults, mute off, then Initialize.
    void Reset();
    // False when refused (8 playing, no decoder, sync-stop, sync-no-multiple already playing, in
    // point not before the end, no output device); the caller then releases its reference.
    bool StartSound(KVRenderSoundInstance* record);
    // Owner null: every sound (soundId < 0) or every ownerless sound of that id. Owner given:
    // that owner's sounds, unless it is a button.
    void StopSounds(KVRenderActionObject* owner, int32_t soundId);
    void StopAll();
    void StopDefinition(const KVRenderSoundDef* definition);
    bool IsDefinitionPlaying(const KVRenderSoundDef* definition);
    // Sets the volume of the owner's sounds and of its descendants' (all sounds for null).
    void ApplyTransform(KVRenderActionObject* owner, int32_t volume);
    // The settings a display object gives its own sounds and those below it, as an 8.8 mixing
    // matrix; false when it gives none. Asked on the UI thread under the mixer lock.
    using OwnerSettings = std::function<bool(KVRenderActionObject* owner, KVRenderSoundTransform& matrix)>;
    void SetOwnerSettings(OwnerSettings settings);
    // Recomputes the matrices of the sounds of owner and of those below it after its settings changed.
    void RefreshOwnerSettings(KVRenderActionObject* owner);
    void RemoveStopped();
    // UI thread: completion callbacks of finished sounds, and the release of every dropped record.
    void RunFinishedCallbacks();
    // A stream ahead of its clip makes a frame due.
    bool HasFinishedSounds();
    // The device finished buffer bufferIndex: its contributions count as played.
    void AdvancePlayedSamples(int32_t bufferIndex);
    // Fills mixing buffer bufferIndex (under the lock); false when nothing is linked.
    bool MixSounds(int32_t bufferIndex);
    // Player teardown: stops everything, closes the output, frees the buffers.
    void Shutdown();

    // While paused the output holds: the playing sounds keep their place, and a sound started
    // meanwhile waits for the output to resume with the rest.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }
    // While set, buffers are filled with silence instead of the playing sounds.
    bool IsMuted() const { return m_muted; }
    void SetMuted(bool muted) { m_muted = muted; }
    // The SWF sound format byte of the output, chosen when the device opens.
    uint32_t GetOutputFormat() const { return m_outputFormat; }
    int32_t GetPlayingCount() const { return m_playingCount; }
    int32_t GetBufferCount() const { return m_bufferCount; }
    int32_t GetFramesPerBuffer() const { return m_framesPerBuffer; }
    int32_t GetBufferSize() const { return m_bufferSize; }
    const uint8_t* GetBuffer(int32_t index) const;

    // The device operations.
    virtual void Initialize() = 0;
    virtual void Terminate() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual bool FillBuffer(KVMixerBufferRecord& record) = 0;
    virtual void GetDeviceFormat(uint32_t& format) = 0;
    virtual bool Open(uint32_t format) = 0;
    virtual void StartMixerThread() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    virtual void PrepareBuffers() = 0;
    virtual bool PauseOutput() = 0;
    virtual bool ResumeOutput() = 0;
    virtual void ResetOutput() = 0;
    virtual void WriteBuffer(KVMixerBufferRecord& record) = 0;

protected:
    class Guard {
    public:
        explicit Guard(KVRenderSoundMixer& mixer) : m_mixer(mixer) { m_mixer.Lock(); }
        ~Guard() { m_mixer.Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        KVRenderSoundMixer& m_mixer;
    };

    // Opens the device on demand and queues every buffer as silence.
    void OpenOutput();
    void AllocateBuffers();
    // Mixer thread, on underrun: one buffer more, up to 64.
    void AddBuffer();
    void FillSilence(int32_t bufferIndex);
    KVMixerBufferRecord& GetBufferRecord(int32_t index) { return m_records[static_cast<size_t>(index)]; }

private:
    friend class KVRenderSoundInstance;

    template <class Visit>
    void ForEachLinked(Visit visit);
    void Unlink(KVRenderSoundInstance* record);
    // Drops every finished record without calling back (teardown).
    void DropFinished();
    uint8_t* TakeScratchBlock();
    void MixRecord(KVRenderSoundInstance& record, uint8_t* block, int32_t bufferIndex);
    void DecodeStream(KVRenderSoundInstance& record, uint8_t* block, int32_t frames, int32_t bufferIndex);
    void DecodeEvent(KVRenderSoundInstance& record, uint8_t* block, int32_t frames);
    void SumBlocks(uint8_t* const* blocks, int32_t count, int32_t bufferIndex);

    uint32_t m_outputFormat = 0;
    int32_t m_playingCount = 0;
    KVRenderSoundInstance* m_playing = nullptr;
    KVRenderSoundInstance* m_finished = nullptr;
    int32_t m_bufferCount = kInitialBuffers;
    int32_t m_framesPerBuffer = 0;
    int32_t m_bufferSize = 0;
    std::array<std::unique_ptr<int16_t[]>, kMaxBuffers> m_buffers;
    int32_t m_scratchBlockSize = kScratchBlockBytes;
    int32_t m_nextScratch = 0;
    std::array<std::unique_ptr<int16_t[]>, kScratchBlocks> m_scratch;
    std::array<KVMixerBufferRecord, kMaxBuffers> m_records{};
    OwnerSettings m_ownerSettings;
    bool m_muted = false;
    bool m_paused = false;
    bool m_mixing = false;  // inside MixSounds, on the mixer thread
};
