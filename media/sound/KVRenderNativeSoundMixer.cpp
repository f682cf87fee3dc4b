// KVRenderNativeSoundMixer: the device operations and the mixer thread.
#include "media/sound/KVRenderNativeSoundMixer.h"

#include "media/sound/KVSoundFormat.h"

KVRenderNativeSoundMixer::KVRenderNativeSoundMixer() = default;

KVRenderNativeSoundMixer::~KVRenderNativeSoundMixer()
{
    if (!m_terminated)
        Shutdown();
}

uint32_t KVRenderNativeSoundMixer::ChooseOutputFormat(const kvp::AudioCaps& caps)
{
    uint32_t format = 0x0B;  // 22050 Hz, 16-bit, stereo
    if (!caps.mono22k16)
        format = 0x07;       // 11025 Hz, 16-bit, stereo
    if (!caps.stereo22k16)
        format &= ~kvsound::kStereo;
    if (!caps.mono22k16)
        format &= ~kvsound::k16Bit;
    return format;
}

void KVRenderNativeSoundMixer::Initialize()
{
    for (auto& header : m_headers) {
        header.data = nullptr;
        header.length = 0;
        header.user = 0;
        header.flags.store(0);
        header.played = 0;
    }
    m_open = false;
    m_bufferDone.Reset();
    m_running.Set();
    m_quit.Reset();
    m_finishedBuffers = 0;
    m_terminated = false;
}

void KVRenderNativeSoundMixer::Terminate()
{
    m_terminated = true;
}

void KVRenderNativeSoundMixer::Lock()
{
    m_lock.lock();
}

void KVRenderNativeSoundMixer::Unlock()
{
    m_lock.unlock();
}

bool KVRenderNativeSoundMixer::FillBuffer(KVMixerBufferRecord& record)
{
    m_device.Unprepare(m_headers[static_cast<size_t>(record.index)]);
    if (!MixSounds(record.index))
        return false;
    WriteBuffer(record);
    return true;
}

void KVRenderNativeSoundMixer::GetDeviceFormat(uint32_t& format)
{
    format = ChooseOutputFormat(kvp::AudioOutput::QueryCaps());
}

bool KVRenderNativeSoundMixer::Open(uint32_t format)
{
    if (m_open)
        return true;
    kvp::AudioFormat pcm;
    pcm.channels = kvsound::Channels(format);
    pcm.rate = kvsound::Rate(format);
    pcm.bits = kvsound::Is16Bit(format) ? 16 : 8;
    m_open = m_device.Open(pcm, &KVRenderNativeSoundMixer::WaveOutCallback, this);
    return m_open;
}

void KVRenderNativeSoundMixer::StartMixerThread()
{
    m_quit.Reset();
    if (m_thread.joinable())
        return;
    // std::thread has no priority; the thread sleeps on events and mixes about 23 ms per pass.
    m_thread = std::thread(&KVRenderNativeSoundMixer::MixerThreadProc, this);
}

void KVRenderNativeSoundMixer::Close()
{
    if (!m_open)
        return;
    // The thread is ended before the lock is taken, so it never waits on a lock Close holds.
    m_quit.Set();
    m_bufferDone.Set();
    m_running.Set();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_lock);
    if (m_open) {
        m_open = false;
        m_device.Reset();
        m_device.Close();
        m_finishedBuffers = 0;
    }
}

bool KVRenderNativeSoundMixer::IsOpen()
{
    return m_open;
}

void KVRenderNativeSoundMixer::PrepareBuffers()
{
    for (int32_t i = 0; i < kMaxBuffers; ++i) {
        kvp::AudioBuffer& header = m_headers[static_cast<size_t>(i)];
        header.data = GetBufferRecord(i).buffer;
        header.length = static_cast<uint32_t>(GetBufferSize());
        header.user = static_cast<uintptr_t>(i);
    }
}

bool KVRenderNativeSoundMixer::PauseOutput()
{
    m_running.Reset();
    return true;
}

bool KVRenderNativeSoundMixer::ResumeOutput()
{
    ResetOutput();
    m_bufferDone.Set();
    m_running.Set();
    return true;
}

void KVRenderNativeSoundMixer::ResetOutput()
{
    if (!m_open)
        return;
    std::lock_guard lock(m_lock);
    m_device.Reset();
    for (int32_t i = 0; i < GetBufferCount(); ++i)
        m_device.Unprepare(m_headers[static_cast<size_t>(i)]);
}

void KVRenderNativeSoundMixer::WriteBuffer(KVMixerBufferRecord& record)
{
    kvp::AudioBuffer& header = m_headers[static_cast<size_t>(record.index)];
    if (!header.data)
        return;
    m_device.Prepare(header);
    m_device.Write(header);
}

void KVRenderNativeSoundMixer::WaveOutCallback(void* context, kvp::AudioBuffer& header)
{
    auto* mixer = static_cast<KVRenderNativeSoundMixer*>(context);
    if (header.user < static_cast<uintptr_t>(kMaxBuffers))
        mixer->m_finishedBuffers.fetch_or(uint64_t{1} << header.user);
    mixer->m_bufferDone.Set();
}

void KVRenderNativeSoundMixer::TakeFinishedBuffers()
{
    uint64_t finished = m_finishedBuffers.exchange(0);
    for (int32_t i = 0; finished != 0; ++i, finished >>= 1) {
        if (finished & 1)
            AdvancePlayedSamples(i);
    }
}

void KVRenderNativeSoundMixer::MixerThreadProc(KVRenderNativeSoundMixer* mixer)
{
    mixer->MixerThreadLoop();
}

void KVRenderNativeSoundMixer::MixerThreadLoop()
{
    for (;;) {
        m_bufferDone.Wait();
        m_running.Wait();
        if (m_quit.Test())
            return;
        std::lock_guard lock(m_lock);
        TakeFinishedBuffers();
        int32_t count = GetBufferCount();
        int32_t free = 0;
        for (int32_t i = 0; i < count; ++i) {
            kvp::AudioBuffer& header = m_headers[static_cast<size_t>(i)];
            if (!header.IsFree() || !GetBufferRecord(i).buffer)
                continue;
            if (!FillBuffer(GetBufferRecord(i)))
                break;
            ++free;
        }
        // The device nearly ran dry: one more buffer of about 23 ms in the queue.
        if (free > count - 2)
            AddBuffer();
    }
}
