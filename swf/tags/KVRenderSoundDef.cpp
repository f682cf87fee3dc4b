// KVRenderSoundDef: the sound header fields around sample bytes kept as read.
#include "swf/tags/KVRenderSoundDef.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVRenderSoundDef, KVRenderDefinition, kTagDefineSound, kKVTagSchema)

KVRenderSoundDef::KVRenderSoundDef(int32_t id, KVRenderDictionary* dictionary, uint32_t format,
                                   uint32_t sampleCount, uint32_t seekSamples)
    : m_format(format), m_sampleCount(sampleCount), m_seekSamples(seekSamples)
{
    SetKind(kTagDefineSound);
    SetCharacterId(id);
    SetDictionary(dictionary);
}

void KVRenderSoundDef::Serialize(KVArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(static_cast<uint8_t>(m_format));
        ar.WriteDWord(m_sampleCount);
        if (IsMP3())
            ar.WriteWord(static_cast<uint16_t>(m_seekSamples));
        if (GetTagLength() != 0)
            ar.Write(GetTagData(), GetTagLength());
        return;
    }
    m_format = ar.ReadByte();
    m_sampleCount = ar.ReadDWord();
    m_seekSamples = IsMP3() ? ar.ReadWord() : 0;
    ReadRestAsTagData(ar);
}

KVRenderDefinition* KVRenderSoundDef::Clone() const
{
    auto* copy = new KVRenderSoundDef;
    copy->CopyFrom(*this);
    copy->m_format = m_format;
    copy->m_sampleCount = m_sampleCount;
    copy->m_seekSamples = m_seekSamples;
    return copy;
}
