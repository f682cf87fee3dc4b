// Sound output in the manner of a wave-out device: buffers are queued, played in order and handed
// back through a callback when done. Stands on SDL2 audio; without a sound device it runs on SDL's
// dummy driver, which consumes buffers at real pace and prints nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

namespace kvp {

struct AudioFormat {
    int32_t rate = 22050;
    int32_t channels = 2;
    int32_t bits = 16;  // 8 (unsigned) or 16 (signed, native order)
};

// What the device says it can play; SDL converts any format we ask for, so both are true on an
// open driver.
struct AudioCaps {
    bool mono22k16 = false;
    bool stereo22k16 = false;
};

// One queued buffer, the counterpart of a wave header. The device sets the flags.
struct AudioBuffer {
    static constexpr uint32_t kPrepared = 0x1;
    static constexpr uint32_t kQueued = 0x2;
    static constexpr uint32_t kDone = 0x4;

    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uintptr_t user = 0;
    std::atomic<uint32_t> flags{0};
    uint32_t played = 0;  // bytes already handed to the device

    bool IsFree() const
    {
        uint32_t f = flags.load();
        return (f & kDone) != 0 || (f & kPrepared) == 0;
    }
};

class AudioOutput {
public:
    // Runs on the device thread (or inside Reset) for each finished buffer while the queue is held:
    // it must not block and must not call back into the output.
    using DoneProc = void (*)(void* context, AudioBuffer& buffer);

    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    static AudioCaps QueryCaps();

    bool Open(const AudioFormat& format, DoneProc done, void* context);
    // Stops the device thread and forgets the queue (no done reports).
    void Close();
    bool IsOpen() const { return m_device != 0; }
    // The driver in use ("dummy" when there is no sound device); empty while closed.
    const char* GetDriverName() const;

    void Prepare(AudioBuffer& buffer);
    // False while the buffer is still queued.
    bool Unprepare(AudioBuffer& buffer);
    // Queues a prepared buffer at the end.
    void Write(AudioBuffer& buffer);
    // Hands every queued buffer back as done, in order.
    void Reset();

private:
    static void Callback(void* self, uint8_t* stream, int length);
    void Fill(uint8_t* stream, int length);

    uint32_t m_device = 0;
    uint8_t m_silence = 0;
    DoneProc m_done = nullptr;
    void* m_context = nullptr;
    std::mutex m_mutex;  // the queue
    std::deque<AudioBuffer*> m_queue;
};

} // namespace kvp
