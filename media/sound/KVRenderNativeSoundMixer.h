// The sound mixer on the platform sound output: 64 buffer headers, a recursive lock, three events
// and one mixer thread that refills the buffers the device has finished.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

#include "media/sound/KVMixerEvent.h"
#include "media/sound/KVRenderSoundMixer.h"
#include "platform/audio/AudioOutput.h"

class KVRenderNativeSoundMixer : public KVRenderSoundMixer {
public:
    KVRenderNativeSoundMixer();
    ~KVRenderNativeSoundMixer() override;

    // The output format for what the device reports: 22050 Hz 16-bit stereo when it can, else
    // 11025 Hz, in mono without stereo support and in 8 bits without 16-bit support.
    static uint32_t ChooseOutputFormat(const kvp::AudioCaps& caps);

    void Initialize() override;
    void Terminate() override;
    void Lock() override;
    void Unlock() override;
    bool FillBuffer(KVMixerBufferRecord& record) override;
    void GetDeviceFormat(uint32_t& format) override;
    bool Open(uint32_t format) override;
    void StartMixerThread() override;
    void Close() override;
    bool IsOpen() override;
    void PrepareBuffers() override;
    bool PauseOutput() override;
    bool ResumeOutput() override;
    void ResetOutput() override;
    void WriteBuffer(KVMixerBufferRecord& record) override;

    // The driver playing the sound ("dummy" without a sound device); empty while closed.
    const char* GetDriverName() const { return m_device.GetDriverName(); }

private:
    // Device thread: notes the finished buffer and wakes the mixer thread. The played-sample
    // counters are advanced by the mixer thread, under the lock.
    static void WaveOutCallback(void* context, kvp::AudioBuffer& header);
    static void MixerThreadProc(KVRenderNativeSoundMixer* mixer);
    void MixerThreadLoop();
    void TakeFinishedBuffers();

    kvp::AudioOutput m_device;
    std::array<kvp::AudioBuffer, kMaxBuffers> m_headers;
    std::recursive_mutex m_lock;
    std::thread m_thread;
    KVMixerEvent m_bufferDone{false, false};
    KVMixerEvent m_running{true, true};
    KVMixerEvent m_quit{false, false};
    std::atomic<bool> m_open{false};
    std::atomic<uint64_t> m_finishedBuffers{0};
    bool m_terminated = true;
};
