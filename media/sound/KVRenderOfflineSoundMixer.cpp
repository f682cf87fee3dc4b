// KVRenderOfflineSoundMixer: buffers mixed on demand in the caller's thread.
#include "media/sound/KVRenderOfflineSoundMixer.h"

#include "media/sound/KVSoundFormat.h"

KVRenderOfflineSoundMixer::KVRenderOfflineSoundMixer(uint32_t outputFormat) : m_format(outputFormat & 0x0F) {}

KVRenderOfflineSoundMixer::~KVRenderOfflineSoundMixer()
{
    if (!m_terminated)
        Shutdown();
}

void KVRenderOfflineSoundMixer::Render(int32_t buffers)
{
    std::lock_guard lock(m_lock);
    for (int32_t i = 0; i < buffers; ++i) {
        int32_t frames = kvsound::kQuantum44 >> kvsound::RateShift(m_format);
        size_t bytes = static_cast<size_t>(frames * kvsound::FrameSize(m_format));
        size_t at = m_output.size();
        m_output.resize(at + bytes, kvsound::SilenceByte(m_format));
        m_renderedFrames += static_cast<uint64_t>(frames);
        if (!m_open || m_paused || GetBufferCount() <= 0)
            continue;
        int32_t index = m_nextBuffer;
        m_nextBuffer = (m_nextBuffer + 1) % GetBufferCount();
        if (MixSounds(index)) {
            const uint8_t* mixed = GetBuffer(index);
            std::copy(mixed, mixed + bytes, m_output.begin() + static_cast<ptrdiff_t>(at));
        }
        // Played at once: the buffer is done as soon as it is written.
        AdvancePlayedSamples(index);
    }
}

void KVRenderOfflineSoundMixer::RenderUntil(uint64_t milliseconds)
{
    uint64_t target = milliseconds * static_cast<uint64_t>(kvsound::Rate(m_format)) / 1000;
    while (m_renderedFrames < target)
        Render(1);
}

void KVRenderOfflineSoundMixer::Initialize()
{
    m_open = false;
    m_paused = false;
    m_nextBuffer = 0;
    m_terminated = false;
}

void KVRenderOfflineSoundMixer::Terminate()
{
    m_terminated = true;
}

void KVRenderOfflineSoundMixer::Lock()
{
    m_lock.lock();
}

void KVRenderOfflineSoundMixer::Unlock()
{
    m_lock.unlock();
}

bool KVRenderOfflineSoundMixer::FillBuffer(KVMixerBufferRecord& record)
{
    return MixSounds(record.index);
}

void KVRenderOfflineSoundMixer::GetDeviceFormat(uint32_t& format)
{
    format = m_format;
}

bool KVRenderOfflineSoundMixer::Open(uint32_t format)
{
    m_open = true;
    return true;
}

void KVRenderOfflineSoundMixer::StartMixerThread() {}

void KVRenderOfflineSoundMixer::Close()
{
    m_open = false;
}

bool KVRenderOfflineSoundMixer::IsOpen()
{
    return m_open;
}

void KVRenderOfflineSoundMixer::PrepareBuffers() {}

bool KVRenderOfflineSoundMixer::PauseOutput()
{
    m_paused = true;
    return true;
}

bool KVRenderOfflineSoundMixer::ResumeOutput()
{
    m_paused = false;
    return true;
}

void KVRenderOfflineSoundMixer::ResetOutput() {}

void KVRenderOfflineSoundMixer::WriteBuffer(KVMixerBufferRecord& record) {}
