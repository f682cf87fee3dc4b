// The sound mixer without a device: each buffer is mixed when the caller asks for more time, and
// the output is kept in memory (for golden tests and for writing a run's sound to a file).
#pragma once

#include <mutex>
#include <vector>

#include "media/sound/KVRenderSoundMixer.h"

class KVRenderOfflineSoundMixer : public KVRenderSoundMixer {
public:
    // The output format as an SWF sound format byte (default 22050 Hz, 16-bit, stereo).
    explicit KVRenderOfflineSoundMixer(uint32_t outputFormat = 0x0B);
    ~KVRenderOfflineSoundMixer() override;

    // Mixes `buffers` buffers as a device would play them, one after the other, appending each to
    // the output (silence while nothing plays, or while paused).
    void Render(int32_t buffers);
    // Renders whole buffers until the output covers the given time since the first render.
    void RenderUntil(uint64_t milliseconds);
    const std::vector<uint8_t>& GetOutput() const { return m_output; }
    void ClearOutput() { m_output.clear(); }
    // The number of frames rendered so far.
    uint64_t GetRenderedFrames() const { return m_renderedFrames; }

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

private:
    uint32_t m_format;
    std::recursive_mutex m_lock;
    bool m_open = false;
    bool m_paused = false;
    bool m_terminated = true;
    int32_t m_nextBuffer = 0;
    uint64_t m_renderedFrames = 0;
    std::vector<uint8_t> m_output;
};
