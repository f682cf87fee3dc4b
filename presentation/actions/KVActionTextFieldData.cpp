// KVActionTextFieldData: the formatted text of a container, its stored form and its script.
#include "presentation/actions/KVActionTextFieldData.h"

#include <memory>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/script/KVPresentationDefinition.h"
#include "presentation/script/KVScriptTextFormat.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"

KV_IMPLEMENT_SERIAL(KVActionTextFieldData, KVActionData, 1125, kKVSchemaVersionable | 2)

namespace {

bool IsTextRecord(uint32_t code)
{
    return code == kKVDataTextChanged || code == kKVDataTextUnchanged;
}

} // namespace

KVActionTextFieldData::KVActionTextFieldData(const KVActionTextFieldData& other)
    : KVActionData(other), m_text(other.m_text)
{
}

void KVActionTextFieldData::RecordText(const char16_t* undoName)
{
    auto saved = std::make_unique<KVRenderActionTextFormatBlockList>(m_text);
    if (RecordPointerChange(saved.get(), PairCode(kKVDataTextChanged, kKVDataTextUnchanged), undoName))
        saved.release();
}

void KVActionTextFieldData::SetText(const KVRenderActionTextFormatBlockList& text)
{
    RecordText(u"Change Actor Text");
    if (&text != &m_text)
        m_text = text;
    // Outside undo and redo a text change leaves the changed bit alone.
    if (IsUndoing() || IsRedoing())
        UpdateChangedBit();
    NotifyChange(kKVDataText, 0);
}

void KVActionTextFieldData::SetFieldFlags(uint32_t flags)
{
    if (m_fieldFlags == flags)
        return;
    RecordDWordChange(m_fieldFlags, kKVDataFieldFlags);
    m_fieldFlags = flags;
    NotifyChange(kKVDataFieldFlags, 0);
}

void KVActionTextFieldData::FreeUndoData(KVUndoData& record)
{
    if (IsTextRecord(record.m_changeCode) && record.m_valueType == KVUndoValueType::pointer)
        delete static_cast<KVRenderActionTextFormatBlockList*>(record.TakePointer());
    KVActionData::FreeUndoData(record);
}

void KVActionTextFieldData::ApplyUndo(KVUndoData& record)
{
    if (IsTextRecord(record.m_changeCode)) {
        std::unique_ptr<KVRenderActionTextFormatBlockList> saved(
            static_cast<KVRenderActionTextFormatBlockList*>(record.TakePointer()));
        if (saved)
            ReplayPair(record, kKVDataTextChanged, [&] { SetText(*saved); });
        return;
    }
    if (record.m_changeCode == kKVDataFieldFlags) {
        SetFieldFlags(record.GetDWord());
        return;
    }
    KVActionData::ApplyUndo(record);
}

void KVActionTextFieldData::ResetValues()
{
    RecordText(u"Change Actor Text");
    KVActionData::ResetValues();
    m_text = KVRenderActionTextFormatBlockList();
    NotifyChange(kKVDataText, 0);
}

KVActionData* KVActionTextFieldData::Clone() const
{
    auto* copy = new KVActionTextFieldData(*this);
    copy->EnableUndo();
    return copy;
}

void KVActionTextFieldData::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(2);
        KVActionData::Serialize(ar);
        m_text.Serialize(ar);
        ar.WriteDWord(m_fieldFlags);
        return;
    }
    uint32_t version = ar.ReadDWord();
    if (version < 1 || version > 2)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVActionData::Serialize(ar);
    m_text.Serialize(ar);
    if (version >= 2)
        m_fieldFlags = ar.ReadDWord();
    // Each run finds its font in the dictionary the loader attached.
    if (auto* dictionary = dynamic_cast<KVRenderDictionary*>(ar.GetContext())) {
        for (KVRenderActionTextFormatBlock& run : m_text.GetRuns()) {
            KVRenderActionTextFormat& format = run.GetFormat();
            const KVRenderActionObject* font = format.Get(KVRenderActionTextFormat::kFont).Dereference();
            if (!font || !font->IsString())
                continue;
            bool bold = format.Get(KVRenderActionTextFormat::kBold).AsBoolean(8);
            bool italic = format.Get(KVRenderActionTextFormat::kItalic).AsBoolean(8);
            if (KVRenderFontDef* definition = dictionary->FindFont(font->GetStringPayload(), bold, italic))
                format.SetFontDef(definition);
        }
    }
}

void KVActionTextFieldData::CollectConstants(KVPresentationDefinition& definition) const
{
    CollectSoundConstants(definition);
    for (const char16_t* name :
         {u"Array", u"mText", u"mBackground", u"mBackgroundColor", u"mBorder", u"mBorderColor", u"__KVTextFormat", u"align",
          u"blockIndent", u"bold", u"bullet", u"color", u"font", u"indent", u"italic", u"kerning", u"leading",
          u"leftMargin", u"letterSpacing", u"rightMargin", u"size", u"target", u"underline", u"url", u"mBeginIndex",
          u"mEndIndex"})
        definition.AddConstant(KVString(name));
    if (HasTextContent()) {
        definition.AddConstant(GetName());
        definition.AddConstant(m_text.m_text);
        for (const KVRenderActionTextFormatBlock& run : m_text.GetRuns())
            CollectTextFormatConstants(definition, run.GetFormat());
    }
}

namespace {

// r6[name].member = value
void SetTextMember(KVPresentationDefinition& definition, const KVString& name, const char16_t* member,
                   const KVPushValue& value)
{
    definition.PushValues(true, true, {KVPushValue::Register(6), KVPushValue::Constant(name)});
    definition.WriteAction(KVPresentationDefinition::kActionGetMember);
    definition.PushValues(true, true, {KVPushValue::Constant(KVString(member)), value});
    definition.WriteAction(KVPresentationDefinition::kActionSetMember);
}

} // namespace

void KVActionTextFieldData::WriteScript(KVPresentationDefinition& definition) const
{
    const KVString name = GetName();
    if (HasTextContent() || HasSoundOrLink()) {
        // r6[name] = new Array()
        definition.PushValues(true, true,
                              {KVPushValue::Register(6), KVPushValue::Constant(name), KVPushValue::Double(0.0),
                               KVPushValue::Constant(KVString(u"Array"))});
        definition.WriteAction(KVPresentationDefinition::kActionNewObject);
        definition.WriteAction(KVPresentationDefinition::kActionSetMember);
    }
    if (HasTextContent()) {
        SetTextMember(definition, name, u"mText", KVPushValue::Constant(m_text.m_text));
        SetTextMember(definition, name, u"mBackground", KVPushValue::Boolean(m_text.m_background != 0));
        SetTextMember(definition, name, u"mBackgroundColor",
                      KVPushValue::Integer(static_cast<int32_t>(m_text.m_backgroundColor >> 8)));
        SetTextMember(definition, name, u"mBorder", KVPushValue::Boolean(m_text.m_border != 0));
        SetTextMember(definition, name, u"mBorderColor",
                      KVPushValue::Integer(static_cast<int32_t>(m_text.m_borderColor >> 8)));
        int index = 0;
        for (const KVRenderActionTextFormatBlock& run : m_text.GetRuns()) {
            definition.PushValues(true, true,
                                  {KVPushValue::Double(0.0), KVPushValue::Constant(KVString(u"__KVTextFormat"))});
            definition.WriteAction(KVPresentationDefinition::kActionNewObject);
            definition.StoreRegister(3, true);
            definition.PushValues(true, true, {KVPushValue::Register(6), KVPushValue::Constant(name)});
            definition.WriteAction(KVPresentationDefinition::kActionGetMember);
            definition.PushValues(true, true, {KVPushValue::Double(index), KVPushValue::Register(3)});
            definition.WriteAction(KVPresentationDefinition::kActionSetMember);
            WriteTextFormatMembers(definition, 3, run.GetFormat());
            definition.SetRegisterMember(3, KVString(u"mBeginIndex"), KVPushValue::Integer(run.m_begin));
            definition.SetRegisterMember(3, KVString(u"mEndIndex"), KVPushValue::Integer(run.m_end));
            ++index;
        }
    }
    WriteSoundScript(definition);
}
