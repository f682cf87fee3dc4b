// KVActionData: undoable sound and link settings, their stored form and their script.
#include "presentation/actions/KVActionData.h"

#include <algorithm>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/script/KVPresentationDefinition.h"

KV_IMPLEMENT_SERIAL(KVActionData, KVNamedUndoObject, 1122, kKVSchemaVersionable | 4)

KVActionData::KVActionData(const KVActionData& other)
    : KVNamedUndoObject(other),
      m_balance(other.m_balance),
      m_loopCount(other.m_loopCount),
      m_looping(other.m_looping),
      m_soundName(other.m_soundName),
      m_volume(other.m_volume),
      m_flags(other.m_flags & (kSoundOption | kLinkOption)),
      m_containerName(other.m_containerName),
      m_link(other.m_link)
{
}

void KVActionData::UpdateChangedBit()
{
    if (!IsUndoing() && !IsRedoing())
        m_flags = (m_flags | kChanged) & ~kStoredCopy;
    else if (m_applyingUndo)
        m_flags = (m_flags | kChanged) & ~kStoredCopy;
    else
        m_flags &= ~kChanged;
}

void KVActionData::SetContainerName(const KVString& name)
{
    if (m_containerName == name)
        return;
    RecordStringChange(m_containerName, kKVDataContainerName);
    m_containerName = name;
    NotifyChange(kKVDataContainerName, KVChangeArgOf(&m_containerName));
}

void KVActionData::SetContainerURL(const KVString& link)
{
    if (m_link == link)
        return;
    RecordStringChange(m_link, PairCode(kKVDataURLChanged, kKVDataURLUnchanged));
    m_link = link;
    UpdateChangedBit();
    NotifyChange(kKVDataURL, 0);
}

void KVActionData::SetSoundName(const KVString& name)
{
    if (m_soundName == name)
        return;
    RecordStringChange(m_soundName, PairCode(kKVDataSoundNameChanged, kKVDataSoundNameUnchanged), u"Change Sound Name");
    m_soundName = name;
    UpdateChangedBit();
    NotifyChange(kKVDataSoundName, 0);
}

void KVActionData::SetSoundLoops(uint32_t loops)
{
    if (m_loopCount == loops)
        return;
    RecordDWordChange(m_loopCount, PairCode(kKVDataSoundLoopsChanged, kKVDataSoundLoopsUnchanged), u"Change Sound Loops");
    m_loopCount = loops;
    UpdateChangedBit();
    NotifyChange(kKVDataSoundLoops, 0);
}

void KVActionData::SetSoundLoopFlag(uint8_t looping)
{
    if (m_looping == looping)
        return;
    RecordByteChange(m_looping, PairCode(kKVDataSoundLoopFlagChanged, kKVDataSoundLoopFlagUnchanged),
                     u"Change Sound Loops");
    m_looping = looping;
    UpdateChangedBit();
    NotifyChange(kKVDataSoundLoopFlag, 0);
}

void KVActionData::SetSoundBalance(int32_t balance)
{
    balance = std::clamp(balance, -100, 100);
    if (m_balance == balance)
        return;
    RecordLongChange(m_balance, PairCode(kKVDataSoundBalanceChanged, kKVDataSoundBalanceUnchanged),
                     u"Change Sound Balance");
    m_balance = balance;
    UpdateChangedBit();
    NotifyChange(kKVDataSoundBalance, 0);
}

void KVActionData::SetSoundVolume(int32_t volume)
{
    volume = std::clamp(volume, 0, 100);
    if (m_volume == volume)
        return;
    RecordLongChange(m_volume, PairCode(kKVDataSoundVolumeChanged, kKVDataSoundVolumeUnchanged),
                     u"Change Sound Volume");
    m_volume = volume;
    UpdateChangedBit();
    NotifyChange(kKVDataSoundVolume, 0);
}

void KVActionData::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kKVDataContainerName:
        SetContainerName(KVString(record.GetText()));
        break;
    case kKVDataURLChanged:
    case kKVDataURLUnchanged:
        ReplayPair(record, kKVDataURLChanged, [&] { SetContainerURL(KVString(record.GetText())); });
        break;
    case kKVDataSoundNameChanged:
    case kKVDataSoundNameUnchanged:
        ReplayPair(record, kKVDataSoundNameChanged, [&] { SetSoundName(KVString(record.GetText())); });
        break;
    case kKVDataSoundLoopsChanged:
    case kKVDataSoundLoopsUnchanged:
        ReplayPair(record, kKVDataSoundLoopsChanged, [&] { SetSoundLoops(record.GetDWord()); });
        break;
    case kKVDataSoundLoopFlagChanged:
    case kKVDataSoundLoopFlagUnchanged:
        ReplayPair(record, kKVDataSoundLoopFlagChanged, [&] { SetSoundLoopFlag(record.GetByte()); });
        break;
    case kKVDataSoundBalanceChanged:
    case kKVDataSoundBalanceUnchanged:
        ReplayPair(record, kKVDataSoundBalanceChanged, [&] { SetSoundBalance(record.GetLong()); });
        break;
    case kKVDataSoundVolumeChanged:
    case kKVDataSoundVolumeUnchanged:
        ReplayPair(record, kKVDataSoundVolumeChanged, [&] { SetSoundVolume(record.GetLong()); });
        break;
    default:
        KVNamedUndoObject::ApplyUndo(record);
        break;
    }
}

void KVActionData::ResetValues()
{
    SetSoundBalance(0);
    SetSoundLoops(1);
    SetSoundLoopFlag(1);
    SetSoundVolume(100);
    SetSoundName(KVString());
    SetContainerURL(KVString());
    // The setters mark a change; a reset data holds no value of the user's.
    m_flags &= ~kChanged;
}

void KVActionData::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(4);
        KVNamedUndoObject::Serialize(ar);
        ar.WriteString(m_containerName);
        uint32_t flags = m_flags;
        if (ar.GetMode() & KVArchive::modeUser1)
            flags |= kStoredCopy;
        ar.WriteDWord(flags);
        ar.WriteDWord(static_cast<uint32_t>(m_balance));
        ar.WriteDWord(m_loopCount);
        ar.WriteByte(m_looping);
        ar.WriteString(m_soundName);
        ar.WriteDWord(static_cast<uint32_t>(m_volume));
        ar.WriteString(m_link);
        return;
    }
    uint32_t version = ar.ReadDWord();
    if (version < 1 || version > 4)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVNamedUndoObject::Serialize(ar);
    m_containerName = ar.ReadString();
    if (version >= 2)
        m_flags = ar.ReadDWord();
    if (version >= 3) {
        m_balance = static_cast<int32_t>(ar.ReadDWord());
        m_loopCount = ar.ReadDWord();
        m_looping = ar.ReadByte();
        m_soundName = ar.ReadString();
        m_volume = static_cast<int32_t>(ar.ReadDWord());
    }
    if (version >= 4)
        m_link = ar.ReadString();
}

bool KVActionData::HasSoundOrLink() const
{
    return (HasSoundOption() && !m_soundName.IsEmpty()) || (HasLinkOption() && !m_link.IsEmpty());
}

void KVActionData::CollectSoundConstants(KVPresentationDefinition& definition) const
{
    if (HasSoundOrLink())
        definition.AddConstant(GetName());
    if (HasSoundOption()) {
        for (const char16_t* name : {u"KVSoundName", u"KVSoundVolume", u"KVSoundPan", u"KVSoundLoops"})
            definition.AddConstant(KVString(name));
        definition.AddConstant(m_soundName);
    }
    if (HasLinkOption()) {
        definition.AddConstant(KVString(u"KVURLContainer"));
        definition.AddConstant(m_link);
    }
}

void KVActionData::CollectConstants(KVPresentationDefinition& definition) const
{
    CollectSoundConstants(definition);
}

namespace {

// r6[name].member = value
void SetContainerMember(KVPresentationDefinition& definition, const KVString& name, const char16_t* member,
                        const KVPushValue& value)
{
    definition.PushValues(true, true, {KVPushValue::Register(6), KVPushValue::Constant(name)});
    definition.WriteAction(KVPresentationDefinition::kActionGetMember);
    definition.PushValues(true, true, {KVPushValue::Constant(KVString(member)), value});
    definition.WriteAction(KVPresentationDefinition::kActionSetMember);
}

} // namespace

void KVActionData::WriteSoundScript(KVPresentationDefinition& definition) const
{
    const KVString name = GetName();
    if (HasSoundOption() && !m_soundName.IsEmpty()) {
        SetContainerMember(definition, name, u"KVSoundName", KVPushValue::Constant(m_soundName));
        if (m_volume >= 0 && m_volume <= 100)
            SetContainerMember(definition, name, u"KVSoundVolume", KVPushValue::Integer(m_volume));
        if (m_balance >= -100 && m_balance <= 100)
            SetContainerMember(definition, name, u"KVSoundPan", KVPushValue::Integer(m_balance));
        double loops = m_looping ? 2147483647.0 : static_cast<double>(m_loopCount);
        SetContainerMember(definition, name, u"KVSoundLoops", KVPushValue::Double(loops));
    }
    if (HasLinkOption() && !m_link.IsEmpty())
        SetContainerMember(definition, name, u"KVURLContainer", KVPushValue::Constant(m_link));
}

void KVActionData::WriteScript(KVPresentationDefinition& definition) const
{
    WriteSoundScript(definition);
}
