// KVActionSoundData: a sound actor's settings, their stored forms and their script.
#include "presentation/actions/KVActionSoundData.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/script/KVPresentationDefinition.h"

KV_IMPLEMENT_SERIAL(KVActionSoundData, KVActionData, 1124, kKVSchemaVersionable | 2)

KVActionSoundData::KVActionSoundData()
{
    m_flags = kSoundOption;
}

void KVActionSoundData::SetEffectDuration(uint32_t milliseconds)
{
    if (m_effectDuration == milliseconds)
        return;
    RecordDWordChange(m_effectDuration, kKVDataEffectDuration, u"Change Effect Duration");
    m_effectDuration = milliseconds;
    NotifyChange(kKVDataEffectDuration, 0);
}

void KVActionSoundData::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kKVDataEffectDuration)
        SetEffectDuration(record.GetDWord());
    else
        KVActionData::ApplyUndo(record);
}

void KVActionSoundData::ResetValues()
{
    KVActionData::ResetValues();
    SetEffectDuration(2000);
}

KVActionData* KVActionSoundData::Clone() const
{
    auto* copy = new KVActionSoundData(*this);
    copy->EnableUndo();
    return copy;
}

void KVActionSoundData::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(2);
        KVActionData::Serialize(ar);
        ar.WriteDWord(m_effectDuration);
        return;
    }
    uint32_t version = ar.ReadDWord();
    if (version < 1 || version > 2)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVActionData::Serialize(ar);
    if (version == 1) {
        // The first form kept the sound settings after the base part.
        m_balance = static_cast<int32_t>(ar.ReadDWord());
        m_effectDuration = ar.ReadDWord();
        m_loopCount = ar.ReadDWord();
        m_looping = ar.ReadByte();
        m_soundName = ar.ReadString();
        m_volume = static_cast<int32_t>(ar.ReadDWord());
        m_flags |= kSoundOption;
        return;
    }
    m_effectDuration = ar.ReadDWord();
}

void KVActionSoundData::CollectConstants(KVPresentationDefinition& definition) const
{
    CollectSoundConstants(definition);
    // The sound members are written whatever the options say.
    for (const char16_t* name : {u"KVSoundName", u"KVSoundVolume", u"KVSoundPan", u"KVSoundLoops",
                                 u"KVSoundEffectDuration"})
        definition.AddConstant(KVString(name));
    definition.AddConstant(GetSoundName());
}

void KVActionSoundData::WriteScript(KVPresentationDefinition& definition) const
{
    definition.SetRegisterMember(6, KVString(u"KVSoundName"), KVPushValue::Constant(GetSoundName()));
    definition.SetRegisterMember(6, KVString(u"KVSoundEffectDuration"), KVPushValue::Double(m_effectDuration / 1000.0));
    if (m_volume >= 0 && m_volume <= 100)
        definition.SetRegisterMember(6, KVString(u"KVSoundVolume"), KVPushValue::Integer(m_volume));
    if (m_balance >= -100 && m_balance <= 100)
        definition.SetRegisterMember(6, KVString(u"KVSoundPan"), KVPushValue::Integer(m_balance));
    double loops = m_looping ? 2147483647.0 : static_cast<double>(m_loopCount);
    definition.SetRegisterMember(6, KVString(u"KVSoundLoops"), KVPushValue::Double(loops));
}
