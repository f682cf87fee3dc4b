// KVActionGeneralData: the media of a container, its stored form and its script.
#include "presentation/actions/KVActionGeneralData.h"

#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/script/KVPresentationDefinition.h"

KV_IMPLEMENT_SERIAL(KVActionGeneralData, KVActionData, 1123, kKVSchemaVersionable | 2)

KVActionGeneralData::KVActionGeneralData(const KVActionGeneralData& other) : KVActionData(other), m_media(other.m_media)
{
}

void KVActionGeneralData::SetMedia(const KVString& media)
{
    if (m_media == media)
        return;
    RecordStringChange(m_media, PairCode(kKVDataMediaChanged, kKVDataMediaUnchanged), u"Change Actor General Media");
    m_media = media;
    UpdateChangedBit();
    NotifyChange(kKVDataMedia, 0);
}

void KVActionGeneralData::SetMediaRect(const KVRect& rect)
{
    if (m_mediaRect == rect)
        return;
    RecordRectChange(m_mediaRect, kKVDataMediaRect);
    m_mediaRect = rect;
    NotifyChange(kKVDataMedia, 0);
}

void KVActionGeneralData::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kKVDataMediaChanged:
    case kKVDataMediaUnchanged:
        ReplayPair(record, kKVDataMediaChanged, [&] { SetMedia(KVString(record.GetText())); });
        break;
    case kKVDataMediaRect:
        SetMediaRect(record.GetRect());
        break;
    default:
        KVActionData::ApplyUndo(record);
        break;
    }
}

void KVActionGeneralData::ResetValues()
{
    RecordStringChange(m_media, PairCode(kKVDataMediaChanged, kKVDataMediaUnchanged), u"Change Actor General Media");
    m_media.Empty();
    KVActionData::ResetValues();
    NotifyChange(kKVDataMedia, 0);
}

KVActionData* KVActionGeneralData::Clone() const
{
    auto* copy = new KVActionGeneralData(*this);
    copy->EnableUndo();
    return copy;
}

void KVActionGeneralData::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(2);
        KVActionData::Serialize(ar);
        ar.WriteString(m_media);
        WriteSWFRect(ar, m_mediaRect);
        ar.FlushBits();
        return;
    }
    uint32_t version = ar.ReadDWord();
    if (version < 1 || version > 2)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVActionData::Serialize(ar);
    m_media = ar.ReadString();
    if (version >= 2) {
        ReadSWFRect(ar, m_mediaRect);
        ar.ResetBits();
    }
}

void KVActionGeneralData::CollectConstants(KVPresentationDefinition& definition) const
{
    CollectSoundConstants(definition);
    for (const char16_t* name : {u"String", u"KVMediaWidth", u"KVMediaHeight", u"KVMediaXMin", u"KVMediaYMin",
                                 u"KVMediaXMax", u"KVMediaYMax"})
        definition.AddConstant(KVString(name));
    definition.AddConstant(GetName());
    definition.AddConstant(m_media);
}

void KVActionGeneralData::WriteScript(KVPresentationDefinition& definition) const
{
    const KVString name = GetName();
    if (!m_media.IsEmpty() || HasSoundOrLink()) {
        // r6[name] = new String(media)
        definition.PushValues(true, true,
                              {KVPushValue::Register(6), KVPushValue::Constant(name), KVPushValue::Constant(m_media),
                               KVPushValue::Integer(1), KVPushValue::Constant(KVString(u"String"))});
        definition.WriteAction(KVPresentationDefinition::kActionNewObject);
        definition.WriteAction(KVPresentationDefinition::kActionSetMember);
    }
    if (!m_media.IsEmpty()) {
        // A plain string where nothing rides on the container: a sound or a link set on a
        // primitive would be lost, so then the String object stays.
        if (!HasSoundOrLink())
            definition.SetRegisterMember(6, name, KVPushValue::Constant(m_media));
        const KVRect& r = m_mediaRect;
        const double width = (static_cast<double>(r.right) - r.left) / 20.0;
        const double height = (static_cast<double>(r.bottom) - r.top) / 20.0;
        definition.SetRegisterMember(6, KVString(u"KVMediaWidth"), KVPushValue::Double(width));
        definition.SetRegisterMember(6, KVString(u"KVMediaHeight"), KVPushValue::Double(height));
        definition.SetRegisterMember(6, KVString(u"KVMediaXMin"), KVPushValue::Double(r.left / 20.0));
        definition.SetRegisterMember(6, KVString(u"KVMediaYMin"), KVPushValue::Double(r.top / 20.0));
        definition.SetRegisterMember(6, KVString(u"KVMediaXMax"), KVPushValue::Double(r.right / 20.0));
        definition.SetRegisterMember(6, KVString(u"KVMediaYMax"), KVPushValue::Double(r.bottom / 20.0));
    }
    WriteSoundScript(definition);
}
