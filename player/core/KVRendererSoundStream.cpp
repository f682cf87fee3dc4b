// KVRendererSoundStream: starting, feeding and stopping a clip's stream record.
#include "player/core/KVRendererSoundStream.h"

#include <algorithm>

#include "media/sound/KVRenderSoundInstance.h"
#include "media/sound/KVRenderSoundMixer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"
#include "swf/tags/KVRenderSoundStreamHead.h"

KVRendererSoundStream::KVRendererSoundStream(KVRenderActionMovieClip* clip, const KVRenderSoundStreamHead& head)
    : m_clip(clip), m_sprite(clip->GetSprite()),
      m_mp3(head.IsMP3())
{
    auto* format = new KVRenderSoundDef(0, nullptr, head.m_streamFormat & 0xFF, head.m_streamSampleCount,
                                        head.m_latencySeek);
    format->EnableUndo();
    m_format = KVRef<KVRenderSoundDef>(format);
}

KVRendererSoundStream::~KVRendererSoundStream()
{
    Stop();
}

bool KVRendererSoundStream::Start(KVRenderSoundMixer& mixer, int32_t frame)
{
    Stop();
    auto* record = new KVRenderSoundInstance();
    record->AddRef();
    record->SetSoundDef(m_format.get());
    record->SetOwner(m_clip.get());
    record->SetStreamClip(this);
    record->m_firstBlock = true;
    record->m_startFrame = frame;
    record->m_samplesPerFrame = static_cast<int32_t>(m_format->m_sampleCount);
    m_nextFrame.store(frame);
    m_clipFrame.store(frame);
    if (!mixer.StartSound(record)) {
        record->Release();
        return false;
    }
    m_record = record;
    return true;
}

bool KVRendererSoundStream::GetPlayedFrame(int32_t& frame) const
{
    if (!m_record || m_record->IsStopped() || m_record->m_samplesPerFrame <= 0)
        return false;
    frame = std::max(m_record->GetPlayPosition(), m_record->m_startFrame);
    return true;
}

void KVRendererSoundStream::Stop()
{
    KVRenderSoundInstance* record = std::exchange(m_record, nullptr);
    if (!record)
        return;
    record->Stop();
    record->SetStreamClip(nullptr);
    record->Release();
}

bool KVRendererSoundStream::OnStreamBlockNeeded(KVRenderSoundInstance& record)
{
    int32_t frame = m_nextFrame.load();
    if (!m_sprite || frame < 0 || frame >= m_sprite->GetFrameCount())
        return false;
    m_nextFrame.store(frame + 1);
    KVRenderFrame* record_frame = m_sprite->GetFrame(frame);
    auto* block = record_frame ? dynamic_cast<KVRenderSoundStreamBlock*>(record_frame->GetSoundStreamBlock()) : nullptr;
    if (!block || !block->GetData())
        return false;
    int32_t samples = m_mp3 ? block->m_sampleCount : static_cast<int32_t>(m_format->m_sampleCount);
    int32_t seek = m_mp3 ? static_cast<int16_t>(block->m_seekSamples) : 0;
    record.HandStreamBlock(block->GetData(), block->GetLength(), samples, seek, m_mp3);
    return true;
}

void KVRendererSoundStream::ReleaseStreamSound(KVRenderSoundInstance& record)
{
    if (m_record == &record)
        Stop();
}
