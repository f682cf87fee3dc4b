// KVRenderSoundStreamHead and the current stream head.
#include "swf/tags/KVRenderSoundStreamHead.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVRenderSoundStreamHead, KVRenderControlTag, kTagSoundStreamHead, kKVTagSchemaShortHeader)

namespace {

KVRenderSoundStreamHead* g_currentHead = nullptr;

} // namespace

KVRenderSoundStreamHead* GetCurrentSoundStreamHead()
{
    return g_currentHead;
}

void SetCurrentSoundStreamHead(KVRenderSoundStreamHead* head)
{
    g_currentHead = head;
}

KVRenderSoundStreamHead::KVRenderSoundStreamHead(const KVRenderSoundStreamHead& other)
    : KVRenderControlTag(other), m_streamFormat(other.m_streamFormat), m_playbackFormat(other.m_playbackFormat),
      m_streamSampleCount(other.m_streamSampleCount), m_latencySeek(other.m_latencySeek)
{
}

KVRenderSoundStreamHead::~KVRenderSoundStreamHead()
{
    // A dropped head (one outside any frame, a movie released) must not steer later blocks.
    if (g_currentHead == this)
        g_currentHead = nullptr;
}

void KVRenderSoundStreamHead::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteByte(static_cast<uint8_t>(m_playbackFormat));
        ar.WriteByte(static_cast<uint8_t>(m_streamFormat));
        ar.WriteWord(static_cast<uint16_t>(m_streamSampleCount));
        if (IsMP3())
            ar.WriteWord(static_cast<uint16_t>(m_latencySeek));
    } else {
        const KVTagStackItem* item = ar.GetCurrentTag();
        SetCode(item ? static_cast<uint16_t>(item->m_id) : static_cast<uint16_t>(kTagNone));
        m_playbackFormat = ar.ReadByte();
        m_streamFormat = ar.ReadByte();
        m_streamSampleCount = ar.ReadWord();
        m_latencySeek = IsMP3() ? ar.ReadWord() : 0;
    }
    SetCurrentSoundStreamHead(this);
}

KVRenderControlTag* KVRenderSoundStreamHead::Clone() const
{
    auto* copy = new KVRenderSoundStreamHead(*this);
    copy->EnableUndo();
    return copy;
}

bool KVRenderSoundStreamHead::Execute(KVRenderActionMovieClip*, int32_t, bool)
{
    return true;
}
