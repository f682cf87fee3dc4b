// KVRenderTextFieldDef: the DefineEditText record in both formats, its setters and hooks.
#include "swf/tags/KVRenderTextFieldDef.h"

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/model/KVRenderControlTag.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontSideTags.h"
#include "swf/tags/KVTagStrings.h"

KV_IMPLEMENT_SERIAL(KVRenderTextFieldDef, KVRenderDefinition, kTagDefineEditText, kKVTagSchema)

KVRenderTextFieldDef::KVRenderTextFieldDef()
{
    SetKind(kTagDefineEditText);
}

KVRenderTextFieldDef::~KVRenderTextFieldDef() = default;

// ---- the record ----

void KVRenderTextFieldDef::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        if (SerializeMarkedHeader(ar))
            ar.WriteObject(m_csmSettings.get());
        WriteSWFRectRecord(ar, GetBoundsRect());
        WriteBody(ar);
        return;
    }
    if (SerializeMarkedHeader(ar))
        SetCSMSettings(ReadSideTagObject<KVRenderTextCSMSettings>(ar));
    KVRect bounds;
    ReadSWFRectRecord(ar, bounds);
    SetBounds(bounds);
    ReadBody(ar);
}

void KVRenderTextFieldDef::ReadBody(KVArchive& ar)
{
    const bool alpha = ar.GetAlpha();
    ar.SetAlpha(true);
    // A font class name is never expected, whatever the flag says.
    m_editFlags = ar.ReadWord();
    if (m_editFlags & kHasFont) {
        m_fontId = ar.ReadWord();
        m_fontHeight = ar.ReadWord();
    }
    if (m_editFlags & kHasTextColor)
        m_textColor = ar.ReadColor();
    if (m_editFlags & kHasMaxLength)
        m_maxLength = ar.ReadWord();
    if (m_editFlags & kHasLayout) {
        m_align = ar.ReadByte();
        m_leftMargin = ar.ReadWord();
        m_rightMargin = ar.ReadWord();
        m_indent = ar.ReadWord();
        m_leading = static_cast<int16_t>(ar.ReadWord());
    }
    ar.SetAlpha(alpha);
    m_variableName = ReadTagUtf8String(ar);
    if (m_editFlags & kHasText)
        m_initialText = ReadTagUtf8String(ar);
}

void KVRenderTextFieldDef::WriteBody(KVArchive& ar) const
{
    uint16_t flags = m_editFlags;
    if (GetDictionary() && (GetDictionary()->GetFlags() & KVRenderDictionary::kLockText))
        flags |= kLockedTextFlags;
    ar.WriteWord(flags);
    if (flags & kHasFont) {
        ar.WriteWord(static_cast<uint16_t>(m_fontId));
        ar.WriteWord(m_fontHeight);
    }
    if (flags & kHasTextColor) {
        const bool alpha = ar.GetAlpha();
        ar.SetAlpha(true);
        ar.WriteColor(m_textColor);
        ar.SetAlpha(alpha);
    }
    if (flags & kHasMaxLength)
        ar.WriteWord(m_maxLength);
    if (flags & kHasLayout) {
        ar.WriteByte(static_cast<uint8_t>(m_align));
        ar.WriteWord(m_leftMargin);
        ar.WriteWord(m_rightMargin);
        ar.WriteWord(m_indent);
        ar.WriteWord(static_cast<uint16_t>(m_leading));
    }
    WriteTagUtf8String(ar, m_variableName);
    if (flags & kHasText)
        WriteTagUtf8String(ar, m_initialText);
}

// ---- setters and undo ----

template <class T>
void KVRenderTextFieldDef::SetRecorded(T& field, T value, KVChangeCode code)
{
    if (field == value)
        return;
    RecordLongChange(static_cast<int32_t>(field), code, nullptr, true);
    field = value;
    NotifyChange(code, 0);
}

void KVRenderTextFieldDef::SetAlign(uint32_t align)
{
    SetRecorded(m_align, align, kTextFieldAlignChanged);
}

void KVRenderTextFieldDef::SetEditFlags(uint16_t flags)
{
    SetRecorded(m_editFlags, flags, kTextFieldEditFlagsChanged);
}

void KVRenderTextFieldDef::SetFontHeight(uint16_t height)
{
    SetRecorded(m_fontHeight, height, kTextFieldFontHeightChanged);
}

void KVRenderTextFieldDef::SetFontId(int32_t id)
{
    SetRecorded(m_fontId, id, kTextFieldFontIdChanged);
}

void KVRenderTextFieldDef::SetIndent(uint16_t indent)
{
    SetRecorded(m_indent, indent, kTextFieldIndentChanged);
}

void KVRenderTextFieldDef::SetLeading(int32_t leading)
{
    SetRecorded(m_leading, leading, kTextFieldLeadingChanged);
}

void KVRenderTextFieldDef::SetLeftMargin(uint16_t margin)
{
    SetRecorded(m_leftMargin, margin, kTextFieldLeftMarginChanged);
}

void KVRenderTextFieldDef::SetRightMargin(uint16_t margin)
{
    SetRecorded(m_rightMargin, margin, kTextFieldRightMarginChanged);
}

void KVRenderTextFieldDef::SetLetterSpacing(int32_t spacing)
{
    SetRecorded(m_letterSpacing, spacing, kTextFieldLetterSpacingChanged);
}

void KVRenderTextFieldDef::SetTextColor(const uint32_t* color)
{
    if (!color || *color == m_textColor)
        return;
    RecordDWordChange(m_textColor, kTextFieldTextColorChanged, nullptr, true);
    m_textColor = *color;
    NotifyChange(kTextFieldTextColorChanged, 0);
}

void KVRenderTextFieldDef::SetInitialText(const KVString& text)
{
    if (text == m_initialText)
        return;
    RecordStringChange(m_initialText.GetString(), kTextFieldInitialTextChanged, nullptr, true);
    m_initialText = text;
    NotifyChange(kTextFieldInitialTextChanged, 0);
}

void KVRenderTextFieldDef::ApplyUndo(KVUndoData& record)
{
    const int32_t value = record.GetLong();
    switch (record.m_changeCode) {
    case kTextFieldAlignChanged: SetAlign(static_cast<uint32_t>(value)); break;
    case kTextFieldEditFlagsChanged: SetEditFlags(static_cast<uint16_t>(value)); break;
    case kTextFieldFontHeightChanged: SetFontHeight(static_cast<uint16_t>(value)); break;
    case kTextFieldFontIdChanged: SetFontId(value); break;
    case kTextFieldIndentChanged: SetIndent(static_cast<uint16_t>(value)); break;
    case kTextFieldLeadingChanged: SetLeading(value); break;
    case kTextFieldLeftMarginChanged: SetLeftMargin(static_cast<uint16_t>(value)); break;
    case kTextFieldRightMarginChanged: SetRightMargin(static_cast<uint16_t>(value)); break;
    case kTextFieldLetterSpacingChanged: SetLetterSpacing(value); break;
    case kTextFieldTextColorChanged: {
        const uint32_t color = record.GetDWord();
        SetTextColor(&color);
        break;
    }
    case kTextFieldInitialTextChanged:
        if (record.m_valueType == KVUndoValueType::text)
            SetInitialText(KVString(record.GetText()));
        break;
    default: break;
    }
}

// ---- side settings and hooks ----

void KVRenderTextFieldDef::SetCSMSettings(KVRenderTextCSMSettings* settings)
{
    m_csmSettings.reset(settings);
    AdoptSide(m_csmSettings.get());
}

void KVRenderTextFieldDef::ClearMarks()
{
    KVRenderDefinition::ClearMarks();
    ClearSideMarks(m_csmSettings.get());
}

KVRenderDefinition* KVRenderTextFieldDef::Clone() const
{
    auto* copy = new KVRenderTextFieldDef;
    copy->EnableUndo();
    copy->CopyFrom(*this);
    copy->m_align = m_align;
    copy->m_editFlags = m_editFlags;
    copy->m_fontId = m_fontId;
    copy->m_fontHeight = m_fontHeight;
    copy->m_indent = m_indent;
    copy->m_initialText = m_initialText;
    copy->m_leading = m_leading;
    copy->m_leftMargin = m_leftMargin;
    copy->m_rightMargin = m_rightMargin;
    copy->m_maxLength = m_maxLength;
    copy->m_textColor = m_textColor;
    copy->m_variableName = m_variableName;
    if (m_csmSettings)
        copy->SetCSMSettings(static_cast<KVRenderTextCSMSettings*>(m_csmSettings->Clone()));
    return copy;
}

void KVRenderTextFieldDef::ApplyIdRemap(const KVRenderIdMap& idMap)
{
    if (!HasDefinitionFlag(kRenumbered))
        return;
    KVRenderDefinition::ApplyIdRemap(idMap);
    RemapSide(m_csmSettings.get(), idMap);
    if (m_fontId != kNoFont)
        m_fontId = RemapId(idMap, m_fontId);
}

void KVRenderTextFieldDef::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter)
{
    if (HasDefinitionFlag(kWritten) || HasDefinitionFlag(kCollected) || !GetDictionary())
        return;
    if (m_csmSettings) {
        m_csmSettings->SetCharacterId(GetCharacterId());
        list.Push(m_csmSettings.get());
    }
    KVRenderDefinition::CollectDependencies(list, nameFilter);
    if (m_fontId != kNoFont) {
        if (KVRenderDefinition* font = LookupCharacter(m_fontId))
            font->CollectDependencies(list, nameFilter);
    }
}
