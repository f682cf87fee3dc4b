// kvp::AudioOutput: a queue of buffers drained by SDL's audio callback; SDL is started once per
// process and falls back to its dummy driver when no output device exists.
#include "platform/audio/AudioOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace kvp {

namespace {

// SDL's audio subsystem is process-wide: one count of users, and the choice between the real
// driver and the dummy made when the first user arrives.
class AudioSystem {
public:
    static AudioSystem& Instance()
    {
        static AudioSystem system;
        return system;
    }

    bool Acquire()
    {
        std::lock_guard lock(m_mutex);
        if (m_users > 0) {
            ++m_users;
            return true;
        }
        if (!Start())
            return false;
        ++m_users;
        return true;
    }

    void Release()
    {
        std::lock_guard lock(m_mutex);
        if (m_users > 0 && --m_users == 0)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The only user failed to open a device on the real driver: go over to the dummy.
    bool FallBackToDummy()
    {
        std::lock_guard lock(m_mutex);
        if (m_users != 1 || m_dummy)
            return false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return StartDummy();
    }

private:
    bool Start()
    {
        // Left to itself the audio start takes over SIGINT and SIGTERM and turns them into quit
        // events nobody reads: a kill or a logout would leave the program running.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A driver that initialises but lists no output device would fail (and complain on the
        // console) when opened: take the dummy at once.
        if (!m_dummy && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            const char* driver = SDL_GetCurrentAudioDriver();
            bool dummy = driver && std::strcmp(driver, "dummy") == 0;
            if (dummy || SDL_GetNumAudioDevices(0) != 0) {
                m_dummy = dummy;
                return true;
            }
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return StartDummy();
    }

    bool StartDummy()
    {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        m_dummy = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        return m_dummy;
    }

    std::mutex m_mutex;
    int m_users = 0;
    bool m_dummy = false;
};

SDL_AudioDeviceID OpenDevice(const AudioFormat& format, void* self, SDL_AudioCallback callback)
{
    SDL_AudioSpec want{};
    want.freq = format.rate;
    want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    // About one mixing quantum per callback.
    want.samples = static_cast<Uint16>(std::clamp(format.rate / 43, 256, 1024) & ~255);
    want.callback = callback;
    want.userdata = self;
    SDL_AudioSpec have{};
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

} // namespace

AudioOutput::~AudioOutput()
{
    Close();
}

AudioCaps AudioOutput::QueryCaps()
{
    // SDL converts whatever we give it to what the hardware takes.
    return {true, true};
}

bool AudioOutput::Open(const AudioFormat& format, DoneProc done, void* context)
{
    if (m_device != 0)
        return true;
    if (format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16) || format.rate <= 0)
        return false;
    AudioSystem& system = AudioSystem::Instance();
    if (!system.Acquire())
        return false;
    m_done = done;
    m_context = context;
    m_silence = format.bits == 8 ? 0x80 : 0;
    SDL_AudioDeviceID device = OpenDevice(format, this, &AudioOutput::Callback);
    if (device == 0 && system.FallBackToDummy())
        device = OpenDevice(format, this, &AudioOutput::Callback);
    if (device == 0) {
        system.Release();
        return false;
    }
    m_device = device;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioOutput::Close()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    {
        std::lock_guard lock(m_mutex);
        for (AudioBuffer* buffer : m_queue)
            buffer->flags.store((buffer->flags.load() & ~AudioBuffer::kQueued) | AudioBuffer::kDone);
        m_queue.clear();
    }
    AudioSystem::Instance().Release();
}

const char* AudioOutput::GetDriverName() const
{
    return m_device != 0 ? SDL_GetCurrentAudioDriver() : "";
}

void AudioOutput::Prepare(AudioBuffer& buffer)
{
    buffer.flags.store((buffer.flags.load() & ~AudioBuffer::kDone) | AudioBuffer::kPrepared);
}

bool AudioOutput::Unprepare(AudioBuffer& buffer)
{
    if (buffer.flags.load() & AudioBuffer::kQueued)
        return false;
    buffer.flags.store(buffer.flags.load() & ~AudioBuffer::kPrepared);
    return true;
}

void AudioOutput::Write(AudioBuffer& buffer)
{
    if (!(buffer.flags.load() & AudioBuffer::kPrepared) || (buffer.flags.load() & AudioBuffer::kQueued))
        return;
    std::lock_guard lock(m_mutex);
    buffer.played = 0;
    buffer.flags.store((buffer.flags.load() & ~AudioBuffer::kDone) | AudioBuffer::kQueued);
    m_queue.push_back(&buffer);
}

void AudioOutput::Reset()
{
    std::lock_guard lock(m_mutex);
    for (AudioBuffer* buffer : m_queue) {
        buffer->flags.store((buffer->flags.load() & ~AudioBuffer::kQueued) | AudioBuffer::kDone);
        if (m_done)
            m_done(m_context, *buffer);
    }
    m_queue.clear();
}

void AudioOutput::Callback(void* self, uint8_t* stream, int length)
{
    static_cast<AudioOutput*>(self)->Fill(stream, length);
}

void AudioOutput::Fill(uint8_t* stream, int length)
{
    size_t offset = 0;
    size_t total = static_cast<size_t>(std::max(length, 0));
    std::lock_guard lock(m_mutex);
    while (offset < total && !m_queue.empty()) {
        AudioBuffer* buffer = m_queue.front();
        size_t n = std::min<size_t>(total - offset, buffer->length - buffer->played);
        if (n > 0 && buffer->data)
            std::memcpy(stream + offset, buffer->data + buffer->played, n);
        else if (n > 0)
            std::memset(stream + offset, m_silence, n);
        offset += n;
        buffer->played += static_cast<uint32_t>(n);
        if (buffer->played >= buffer->length) {
            m_queue.pop_front();
            // Reported while the queue is held, so a buffer is never queued again before its
            // report has gone out.
            buffer->flags.store((buffer->flags.load() & ~AudioBuffer::kQueued) | AudioBuffer::kDone);
            if (m_done)
                m_done(m_context, *buffer);
        }
    }
    // The device ran dry: silence until buffers come again.
    if (offset < total)
        std::memset(stream + offset, m_silence, total - offset);
}

} // namespace kvp
