// KVRenderSoundMixer: starting and stopping sounds, the playing and finished lists, the buffers
// and the opening of the output on demand.
#include "media/sound/KVRenderSoundMixer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/sound/KVRenderSoundInstance.h"
#include "media/sound/KVSoundFormat.h"
#include "media/sound/KVSoundOwner.h"
#include "media/sound/KVSoundStreamClip.h"
#include "swf/tags/KVRenderSoundDef.h"

KVRenderSoundMixer::KVRenderSoundMixer() = default;

KVRenderSoundMixer::~KVRenderSoundMixer()
{
    // The subclass has shut the device down; only records can be left here.
    DropFinished();
}

template <class Visit>
void KVRenderSoundMixer::ForEachLinked(Visit visit)
{
    for (KVRenderSoundInstance* r = m_playing; r; r = r->m_next)
        visit(*r);
}

void KVRenderSoundMixer::Reset()
{
    m_bufferCount = kInitialBuffers;
    m_playingCount = 0;
    m_playing = nullptr;
    m_finished = nullptr;
    m_framesPerBuffer = 0;
    m_bufferSize = 0;
    for (auto& buffer : m_buffers)
        buffer.reset();
    m_nextScratch = 0;
    for (auto& block : m_scratch)
        block.reset();
    m_muted = false;
    Initialize();
}

const uint8_t* KVRenderSoundMixer::GetBuffer(int32_t index) const
{
    if (index < 0 || index >= kMaxBuffers)
        return nullptr;
    return reinterpret_cast<const uint8_t*>(m_buffers[static_cast<size_t>(index)].get());
}

bool KVRenderSoundMixer::StartSound(KVRenderSoundInstance* record)
{
    if (!record || record->m_mixer)
        return false;
    {
        Guard guard(*this);
        if (m_playingCount >= kMaxPlaying)
            return false;
    }
    KVRenderSoundDef* definition = record->m_definition;
    if (definition) {
        record->m_decoder = CreateSoundDecompressor(definition->m_format & kvsound::kCompressionMask);
        if (!record->m_decoder)
            return false;
    }
    if (record->m_streamClip) {
        record->m_contributed.fill(0);
    } else if (definition) {
        const KVRenderStartSound& info = record->m_soundInfo;
        if (info.GetFlags() & KVRenderStartSound::kSyncStop) {
            StopDefinition(definition);
            return false;
        }
        if ((info.GetFlags() & KVRenderStartSound::kSyncNoMultiple) && IsDefinitionPlaying(definition))
            return false;
        int32_t shift = kvsound::RateShift(definition->m_format);
        record->m_currentSample = static_cast<int32_t>(info.GetInPoint() >> shift);
        record->m_endSample = static_cast<int32_t>(
            std::min<uint32_t>(info.GetOutPoint() >> shift, std::min<uint32_t>(definition->m_sampleCount, INT32_MAX)));
        record->m_envelopePosition = 0;
        if (record->m_currentSample >= record->m_endSample)
            return false;
        record->m_decoder->Init(SoundSourceOf(*definition), true, static_cast<int32_t>(definition->m_seekSamples));
        record->m_decoder->Decode(nullptr, record->m_currentSample);
    }
    record->m_hasPreviousFrame = false;

    Guard guard(*this);
    RemoveStopped();
    if (m_playingCount >= kMaxPlaying)
        return false;
    record->AddRef();
    record->m_mixer = this;
    record->m_stopped = false;
    bool wasEmpty = m_playing == nullptr;
    KVRenderSoundInstance** tail = &m_playing;
    while (*tail)
        tail = &(*tail)->m_next;
    *tail = record;
    record->m_next = nullptr;
    // Counted as soon as it is linked, so that a removal below keeps the count right.
    ++m_playingCount;
    record->ComputeMixMatrix();
    if (!IsOpen()) {
        OpenOutput();
        if (!IsOpen()) {
            // No output: every sound is dropped, and the caller hears that this one did not start.
            StopAll();
            return false;
        }
        if (m_paused)
            PauseOutput();
    } else if (wasEmpty && !m_paused) {
        ResumeOutput();
    }
    return true;
}

void KVRenderSoundMixer::SetPaused(bool paused)
{
    Guard guard(*this);
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (!IsOpen())
        return;
    if (paused)
        PauseOutput();
    else if (m_playing)
        ResumeOutput();
}

void KVRenderSoundMixer::StopSounds(KVRenderActionObject* owner, int32_t soundId)
{
    Guard guard(*this);
    ForEachLinked([&](KVRenderSoundInstance& r) {
        bool matches = soundId < 0 || r.m_soundInfo.GetSoundId() == soundId;
        if (!owner) {
            if (soundId < 0) {
                r.m_stopped = true;
                if (r.m_streamClip)
                    r.m_streamClip->OnStreamSoundsStopped();
            } else if (!r.m_owner && matches) {
                r.m_stopped = true;
            }
        } else if (r.m_owner == owner && !kvsound::IsButtonOwner(owner) && matches) {
            // A record already stopped stays stopped whatever its id.
            r.m_stopped = true;
        }
    });
    RemoveStopped();
}

void KVRenderSoundMixer::StopAll()
{
    Guard guard(*this);
    ForEachLinked([](KVRenderSoundInstance& r) { r.m_stopped = true; });
    RemoveStopped();
    if (!IsOpen())
        return;
    ResetOutput();
    for (int32_t i = 0; i < kMaxBuffers; ++i) {
        if (!m_buffers[static_cast<size_t>(i)])
            continue;
        FillSilence(i);
        WriteBuffer(m_records[static_cast<size_t>(i)]);
    }
    m_bufferCount = kInitialBuffers;
}

void KVRenderSoundMixer::StopDefinition(const KVRenderSoundDef* definition)
{
    Guard guard(*this);
    ForEachLinked([&](KVRenderSoundInstance& r) {
        if (r.m_definition == definition)
            r.m_stopped = true;
    });
    RemoveStopped();
}

bool KVRenderSoundMixer::IsDefinitionPlaying(const KVRenderSoundDef* definition)
{
    Guard guard(*this);
    for (KVRenderSoundInstance* r = m_playing; r; r = r->m_next) {
        if (r->m_definition == definition && !r->m_stopped)
            return true;
    }
    return false;
}

void KVRenderSoundMixer::ApplyTransform(KVRenderActionObject* owner, int32_t volume)
{
    Guard guard(*this);
    ForEachLinked([&](KVRenderSoundInstance& r) {
        if (kvsound::IsButtonOwner(r.m_owner))
            return;
        if (owner && (!r.m_owner || (r.m_owner != owner && !kvsound::OwnerLiesBelow(r.m_owner, owner))))
            return;
        r.SetVolume(volume);
    });
}

void KVRenderSoundMixer::SetOwnerSettings(OwnerSettings settings)
{
    Guard guard(*this);
    m_ownerSettings = std::move(settings);
}

void KVRenderSoundMixer::RefreshOwnerSettings(KVRenderActionObject* owner)
{
    Guard guard(*this);
    ForEachLinked([&](KVRenderSoundInstance& r) {
        if (r.m_owner && !kvsound::IsButtonOwner(r.m_owner) &&
            (r.m_owner == owner || kvsound::OwnerLiesBelow(r.m_owner, owner)))
            r.ComputeMixMatrix();
    });
}

void KVRenderSoundMixer::RemoveStopped()
{
    Guard guard(*this);
    KVRenderSoundInstance** link = &m_playing;
    while (*link) {
        KVRenderSoundInstance* r = *link;
        if (!r->m_stopped) {
            link = &r->m_next;
            continue;
        }
        *link = r->m_next;
        r->m_stopped = false;
        r->m_next = nullptr;
        r->m_mixer = nullptr;
        --m_playingCount;
        // The clip's stream callback already runs here on the mixer thread; other threads' model
        // objects (owner, definition) are let go on the UI thread, through the finished list.
        if (r->m_streamClip) {
            if (m_mixing)
                r->m_releaseStreamLater = true;
            else
                r->m_streamClip->ReleaseStreamSound(*r);
        }
        if (r->m_onFinishedList) {
            // Already waiting there with a reference of the list's: this one is not needed.
            r->Release();
            continue;
        }
        r->m_onFinishedList = true;
        KVRenderSoundInstance** tail = &m_finished;
        while (*tail)
            tail = &(*tail)->m_nextFinished;
        *tail = r;
    }
}

void KVRenderSoundMixer::Unlink(KVRenderSoundInstance* record)
{
    Guard guard(*this);
    for (KVRenderSoundInstance** link = &m_playing; *link; link = &(*link)->m_next) {
        if (*link == record) {
            *link = record->m_next;
            --m_playingCount;
            break;
        }
    }
    record->m_next = nullptr;
    record->m_mixer = nullptr;
}

void KVRenderSoundMixer::RunFinishedCallbacks()
{
    // Taken out under the lock: a record restarted meanwhile may join the list again.
    std::vector<KVRenderSoundInstance*> finished;
    {
        Guard guard(*this);
        for (KVRenderSoundInstance* r = std::exchange(m_finished, nullptr); r;) {
            finished.push_back(r);
            r->m_onFinishedList = false;
            r = std::exchange(r->m_nextFinished, nullptr);
        }
    }
    for (KVRenderSoundInstance* r : finished) {
        if (std::exchange(r->m_releaseStreamLater, false) && r->m_streamClip)
            r->m_streamClip->ReleaseStreamSound(*r);
        if (auto callback = std::exchange(r->m_callback, nullptr)) {
            callback(r, r->m_callbackArgument);
            r->Release();  // the callback's reference
        }
        r->Release();      // the list's reference
    }
}

void KVRenderSoundMixer::DropFinished()
{
    KVRenderSoundInstance* finished = std::exchange(m_finished, nullptr);
    while (finished) {
        KVRenderSoundInstance* r = std::exchange(finished, finished->m_nextFinished);
        r->m_nextFinished = nullptr;
        r->m_onFinishedList = false;
        if (std::exchange(r->m_releaseStreamLater, false) && r->m_streamClip)
            r->m_streamClip->ReleaseStreamSound(*r);
        if (std::exchange(r->m_callback, nullptr))
            r->Release();
        r->Release();
    }
}

bool KVRenderSoundMixer::HasFinishedSounds()
{
    Guard guard(*this);
    for (KVRenderSoundInstance* r = m_playing; r; r = r->m_next) {
        if (r->IsFinished())
            return true;
    }
    return false;
}

void KVRenderSoundMixer::AdvancePlayedSamples(int32_t bufferIndex)
{
    if (bufferIndex < 0 || bufferIndex >= kMaxBuffers)
        return;
    // Under the lock: the list and the counters change on the other threads.
    Guard guard(*this);
    ForEachLinked([&](KVRenderSoundInstance& r) {
        uint32_t& contributed = r.m_contributed[static_cast<size_t>(bufferIndex)];
        r.m_playedSamples = static_cast<int32_t>(static_cast<uint32_t>(r.m_playedSamples) + contributed);
        contributed = 0;
        if (r.m_samplesPerFrame != 0) {
            // Played samples and samples per frame are both samples of the stream's own rate, so
            // their quotient is a count of frames.
            int64_t frames = static_cast<int64_t>(r.m_playedSamples) / r.m_samplesPerFrame;
            r.m_playPosition.store(static_cast<int32_t>(r.m_startFrame + frames));
        }
    });
}

void KVRenderSoundMixer::Shutdown()
{
    StopAll();
    Close();
    {
        Guard guard(*this);
        for (auto& buffer : m_buffers)
            buffer.reset();
        for (auto& block : m_scratch)
            block.reset();
        for (auto& record : m_records)
            record = {};
        m_framesPerBuffer = 0;
        m_bufferSize = 0;
    }
    // Callbacks would reach a player that is going away: the records are only released.
    DropFinished();
    Terminate();
}

void KVRenderSoundMixer::OpenOutput()
{
    Guard guard(*this);
    if (IsOpen())
        return;
    GetDeviceFormat(m_outputFormat);
    if (!Open(m_outputFormat))
        return;
    AllocateBuffers();
    if (m_buffers[0] && m_buffers[1]) {
        for (int32_t i = 0; i < kMaxBuffers; ++i) {
            if (!m_buffers[static_cast<size_t>(i)])
                continue;
            FillSilence(i);
            WriteBuffer(m_records[static_cast<size_t>(i)]);
        }
        StartMixerThread();
    } else {
        Close();
    }
}

void KVRenderSoundMixer::AllocateBuffers()
{
    int32_t frames = kvsound::kQuantum44 >> kvsound::RateShift(m_outputFormat);
    if (m_buffers[0] && frames == m_framesPerBuffer)
        return;
    for (auto& buffer : m_buffers)
        buffer.reset();
    m_framesPerBuffer = frames;
    m_bufferSize = frames * kvsound::FrameSize(m_outputFormat);
    size_t words = static_cast<size_t>(m_bufferSize + 1) / 2;
    for (int32_t i = 0; i < m_bufferCount; ++i)
        m_buffers[static_cast<size_t>(i)] = std::make_unique<int16_t[]>(words);
    m_scratchBlockSize = kScratchBlockBytes;
    for (int32_t i = 0; i < kMaxBuffers; ++i)
        m_records[static_cast<size_t>(i)] = {reinterpret_cast<uint8_t*>(m_buffers[static_cast<size_t>(i)].get()), i};
    PrepareBuffers();
}

void KVRenderSoundMixer::AddBuffer()
{
    Guard guard(*this);
    if (m_bufferCount < kMaxBuffers && m_bufferSize > 0) {
        auto& buffer = m_buffers[static_cast<size_t>(m_bufferCount)];
        if (!buffer)
            buffer = std::make_unique<int16_t[]>(static_cast<size_t>(m_bufferSize + 1) / 2);
        m_records[static_cast<size_t>(m_bufferCount)] = {reinterpret_cast<uint8_t*>(buffer.get()), m_bufferCount};
        ++m_bufferCount;
    }
    PrepareBuffers();
}

void KVRenderSoundMixer::FillSilence(int32_t bufferIndex)
{
    auto& buffer = m_buffers[static_cast<size_t>(bufferIndex)];
    if (buffer)
        std::memset(buffer.get(), kvsound::SilenceByte(m_outputFormat), static_cast<size_t>(m_bufferSize));
}

uint8_t* KVRenderSoundMixer::TakeScratchBlock()
{
    if (m_nextScratch >= kScratchBlocks)
        return nullptr;
    auto& block = m_scratch[static_cast<size_t>(m_nextScratch++)];
    if (!block)
        block = std::make_unique<int16_t[]>(static_cast<size_t>(kScratchBlockBytes / 2));
    return reinterpret_cast<uint8_t*>(block.get());
}
