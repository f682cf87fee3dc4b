// KVRenderStartSound: the sound id and SOUNDINFO, written back with the flags as read.
#include "swf/model/KVRenderStartSound.h"

#include <algorithm>

#include "core/file/KVArchive.h"
#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

KV_IMPLEMENT_SERIAL(KVRenderStartSound, KVRenderControlTag, kTagStartSound, kKVTagSchema)

void KVRenderStartSound::Serialize(KVArchive& ar)
{
    if (ar.IsStoring())
        ar.WriteWord(static_cast<uint16_t>(m_soundId));
    else
        m_soundId = ar.ReadWord();
    SerializeSoundInfo(ar);
}

void KVRenderStartSound::SerializeSoundInfo(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteByte(m_flags);
        if (m_flags & kHasInPoint)
            ar.WriteDWord(m_inPoint);
        if (m_flags & kHasOutPoint)
            ar.WriteDWord(m_outPoint);
        if (m_flags & kHasLoops)
            ar.WriteWord(static_cast<uint16_t>(m_loopCount));
        if (m_flags & kHasEnvelope) {
            ar.WriteByte(static_cast<uint8_t>(m_envelopeCount));
            for (int32_t i = 0; i < m_envelopeCount; ++i) {
                const KVRenderSoundEnvelopePoint& point = m_envelope[static_cast<size_t>(i)];
                ar.WriteDWord(point.position);
                ar.WriteWord(point.leftLevel);
                ar.WriteWord(point.rightLevel);
            }
        }
        return;
    }
    m_flags = ar.ReadByte();
    if (m_flags & kHasInPoint)
        m_inPoint = ar.ReadDWord();
    if (m_flags & kHasOutPoint)
        m_outPoint = ar.ReadDWord();
    if (m_flags & kHasLoops)
        m_loopCount = ar.ReadWord();
    m_envelopeCount = 0;
    if (m_flags & kHasEnvelope) {
        // The record holds up to 255 points; the first eight are kept, the rest read past.
        int count = ar.ReadByte();
        for (int i = 0; i < count; ++i) {
            KVRenderSoundEnvelopePoint point;
            point.position = ar.ReadDWord();
            point.leftLevel = ar.ReadWord();
            point.rightLevel = ar.ReadWord();
            if (i < kMaxEnvelopePoints)
                m_envelope[static_cast<size_t>(m_envelopeCount++)] = point;
        }
    }
}

void KVRenderStartSound::CopyFrom(const KVRenderStartSound& other)
{
    SetCode(other.GetCode());
    m_soundId = other.m_soundId;
    m_loopCount = other.m_loopCount;
    m_inPoint = other.m_inPoint;
    m_outPoint = other.m_outPoint;
    m_flags = other.m_flags;
    m_envelopeCount = other.m_envelopeCount;
    m_envelope = other.m_envelope;
}

void KVRenderStartSound::Assign(const KVRenderStartSound& other)
{
    if (&other != this)
        CopyFrom(other);
}

void KVRenderStartSound::SetEnvelope(const KVRenderSoundEnvelopePoint* points, int32_t count)
{
    m_envelopeCount = std::clamp(count, 0, kMaxEnvelopePoints);
    for (int32_t i = 0; i < m_envelopeCount; ++i)
        m_envelope[static_cast<size_t>(i)] = points[i];
}

KVRenderControlTag* KVRenderStartSound::Clone() const
{
    auto* copy = new KVRenderStartSound(*this);
    copy->EnableUndo();
    return copy;
}

bool KVRenderStartSound::Execute(KVRenderActionMovieClip* clip, int32_t, bool seeking)
{
    // Frames passed over by a goto start no sounds.
    if (clip && !seeking && clip->GetPlayer())
        clip->GetPlayer()->GetSound().PlayStartSound(clip, *this);
    return true;
}

void KVRenderStartSound::RemapCharacterIds(const KVRenderIdMap& idMap)
{
    m_soundId = RemapId(idMap, m_soundId);
}

void KVRenderStartSound::CollectDependencies(KVRenderDictionary*, KVRenderIdList& ids)
{
    ids.Push(m_soundId);
}
