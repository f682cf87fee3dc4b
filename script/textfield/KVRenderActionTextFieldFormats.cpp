// KVRenderActionTextField: records from the plain text and back, the format for new text, and
// reading and applying formats over character ranges and paragraphs.
#include "script/textfield/KVRenderActionTextField.h"

#include <vector>

#include "script/textfield/KVTextFieldRecords.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"

using namespace kvtextfield;

namespace {

using F = KVRenderActionTextFormat::Property;

bool FormatBool(const KVRenderActionTextFormat& format, F property)
{
    return format.Get(property).Dereference()->ToBoolean(8);
}

const KVString* FontName(const KVRenderActionTextFormat& format)
{
    const KVRenderActionObject* font = format.Get(F::kFont).Dereference();
    return font->IsString() ? &font->GetStringPayload() : nullptr;
}

// True when a format's font is the empty text: such a format names no font, and applied by a
// script it leaves every character's font as it was (markup naming an empty face still sets it).
bool NamesEmptyFont(const KVRenderActionTextFormat& format)
{
    const KVString* name = FontName(format);
    return name && name->IsEmpty();
}

// The format a script's format applies: itself, or a copy without its empty font name.
const KVRenderActionTextFormat& AppliedValues(KVActionRuntime* owner, const KVRenderActionTextFormat& format,
                                              KVRef<KVRenderActionTextFormat>& unnamed)
{
    if (!NamesEmptyFont(format) || !(unnamed = NewFormat(owner, &format)))
        return format;
    unnamed->DetachFontDef(false);
    unnamed->SetRaw(F::kFont, KVRenderActionObject());
    return *unnamed;
}

} // namespace

void KVRenderActionTextField::RebuildFromText()
{
    KVRenderActionObject& text = m_values[kText];
    if (!text.IsString())
        text.SetString(text.Dereference()->ToString(Version()));
    // Scripts that set the text keep the caret and the selection where they were, so the
    // position survives "text = ..." between two replaceSel calls.
    const int32_t caret = CharacterIndexOf(m_records, m_current);
    const int32_t selectionStart = m_selectionStart;
    const int32_t selectionEnd = m_selectionEnd;

    if (m_newFormat && m_newFormat != &m_defaultFormat)
        m_defaultFormat.ApplyDefined(*m_newFormat);
    SetNewTextFormat(&m_defaultFormat, false, true);

    m_lines.clear();
    m_records.RemoveAll();
    m_current = nullptr;
    m_selectionStart = m_selectionEnd = m_anchor = m_pointer = -1;
    m_state &= ~(kStatePointerSelecting | kStateKeySelecting);

    const KVString value = text.GetStringPayload();
    for (int i = 0; i < value.GetLength(); ++i) {
        Node* node = m_records.Append();
        SetWrittenCharacter(node, value[i]);
        MeasureRecord(node->record, true);
    }
    Node* end = m_records.Append();
    end->record.m_code = KVRenderCharacterRecord::kEndMarkerCode;
    MeasureRecord(end->record, true);
    end->record.SetTextFormat(nullptr);

    m_current = caret > 0 ? NodeAtCharacter(m_records, caret) : m_records.GetHead();
    if (HasDisplayFlag(kFocused) && selectionEnd - selectionStart > 0) {
        m_selectionStart = selectionStart;
        m_selectionEnd = selectionEnd;
        UpdateSelectionMarks();
    }
}

void KVRenderActionTextField::UpdateTextFromRecords()
{
    std::u16string text;
    for (const Node* node = m_records.GetHead(); node; node = node->next) {
        if (IsSoftBreak(node) || IsEndMarker(node))
            continue;
        text.push_back(TextCharacterOf(node));
    }
    m_values[kText].SetString(KVString(text.c_str(), static_cast<int>(text.size())));
    m_values[kLength].SetInteger(static_cast<int32_t>(text.size()));
}

void KVRenderActionTextField::ResolveFont(KVRenderActionTextFormat& format, const KVString& name) const
{
    const bool bold = FormatBool(format, F::kBold);
    const bool italic = FormatBool(format, F::kItalic);
    KVRenderFontDef* font = FindFont(name, bold, italic);
    format.SetFontDef(font);
    const bool named = (m_dictionary && m_dictionary->FindFont(name, bold, italic)) ||
                       (font && font->GetFontName() == name);
    if (font && !named)
        format.SetRaw(F::kFont, KVRenderActionObject(name));
}

KVActionRef KVRenderActionTextField::CreateTextFormat()
{
    // A field made by script has no format for new text until it gets one: the default format
    // stands in.
    const KVRenderActionTextFormat* source = m_newFormat ? m_newFormat : &m_defaultFormat;
    return KVActionRef(NewFormat(GetOwner(), source).get());
}

void KVRenderActionTextField::SetNewTextFormat(KVRenderActionTextFormat* format, bool copy, bool resolveFont)
{
    RetainTextFormat(format);
    KVRenderActionTextFormat* old = m_newFormat;
    if (format && format->IsHeap() && copy) {
        // What the given format leaves undefined stays as new text had it.
        KVRef<KVRenderActionTextFormat> made = NewFormat(GetOwner(), old ? old : &m_defaultFormat);
        if (made) {
            KVRef<KVRenderActionTextFormat> unnamed;
            made->ApplyDefined(AppliedValues(GetOwner(), *format, unnamed));
            m_newFormat = made.Detach();
        } else {
            RetainTextFormat(format);
            m_newFormat = format;
        }
    } else {
        RetainTextFormat(format);
        m_newFormat = format;
        if (format && format->IsHeap() && !format->GetOwner())
            format->SetOwner(GetOwner());
    }
    ReleaseTextFormat(old);

    if (resolveFont && m_newFormat) {
        if (const KVString* name = FontName(*m_newFormat))
            ResolveFont(*m_newFormat, KVString(*name));
        if (!m_newFormat->GetFontDef() && m_newFormat != &m_defaultFormat)
            m_newFormat->SetFontDef(m_defaultFormat.GetFontDef());
    }
    ReleaseTextFormat(format);
}

KVActionRef KVRenderActionTextField::GetTextFormat(int32_t begin, int32_t end)
{
    if (begin < 0)
        begin = 0;
    if (end < 0)
        end = CharacterCount(m_records);
    KVRef<KVRenderActionTextFormat> result;
    int32_t index = 0;
    for (const Node* node = m_records.GetHead(); node && index < end; node = node->next) {
        if (IsSoftBreak(node))
            continue;
        const KVRenderActionTextFormat* format = RecordFormat(node);
        if (index >= begin && format) {
            if (!result)
                result = NewFormat(GetOwner(), format);
            else
                result->KeepCommon(*format);
        }
        ++index;
    }
    // A range without characters has no format in common: every value reads null.
    if (!result)
        result = NewFormat(GetOwner(), nullptr);
    return KVActionRef(result.get());
}

namespace {

// Gives every record from first up to (not including) stop that the filter accepts a copy of its
// format with the given values applied; records that shared a format share the new copy.
template <class Filter>
void ApplyToRecords(KVRenderActionTextField& field, const KVRenderActionTextFormat& format, Node* first, Node* stop,
                    Filter accept)
{
    KVRenderActionObject* lastSource = nullptr;
    KVRef<KVRenderActionTextFormat> lastCopy;
    for (Node* node = first; node && node != stop; node = node->next) {
        if (IsSoftBreak(node) || IsEndMarker(node) || !accept(node))
            continue;
        KVRenderActionObject* source = node->record.GetTextFormat();
        if (!lastCopy || source != lastSource) {
            const KVRenderActionTextFormat* base =
                source ? static_cast<KVRenderActionTextFormat*>(source) : &field.GetDefaultFormat();
            lastCopy = NewFormat(field.GetOwner(), base);
            if (!lastCopy)
                return;
            lastCopy->ApplyDefined(format);
            lastSource = source;
        }
        node->record.SetTextFormat(lastCopy.get());
        field.MeasureRecord(node->record, false);
    }
}

} // namespace

void KVRenderActionTextField::SetTextFormat(KVRenderActionTextFormat* format, int32_t begin, int32_t end)
{
    if (!format)
        return;
    // A format that names no font leaves every character's own font alone.
    if (!format->GetFontDef() && !NamesEmptyFont(*format)) {
        if (const KVString* name = FontName(*format))
            ResolveFont(*format, KVString(*name));
    }
    if (begin < 0)
        begin = 0;
    if (end < 0)
        end = CharacterCount(m_records);
    if (CharacterCount(m_records) > 0 && begin < end) {
        int32_t index = 0;
        KVRef<KVRenderActionTextFormat> unnamed;
        ApplyToRecords(*this, AppliedValues(GetOwner(), *format, unnamed), m_records.GetHead(), nullptr, [&](Node*) {
            const bool inside = index >= begin && index < end;
            ++index;
            return inside;
        });
    }
    m_changes |= kChangeLayout;
    Relayout(true);
}

void KVRenderActionTextField::ResetTextFormat()
{
    SetNewTextFormat(&m_defaultFormat, true, true);
    SetTextFormat(&m_defaultFormat, 0, -1);
}

void KVRenderActionTextField::ApplyFormatToRun(KVRenderActionTextFormat* format, Node* first, Node* end,
                                               bool relayout)
{
    if (!format)
        return;
    ApplyToRecords(*this, *format, first, end, [](Node*) { return true; });
    m_changes |= kChangeLayout;
    if (relayout)
        Relayout(true);
    if (m_hostCallback && m_current) {
        KVRenderActionTextFormat* current = RecordFormat(m_current);
        if (current) {
            SetNewTextFormat(current, true, false);
            m_hostCallback(m_hostContext, RecordFormat(m_current));
        } else {
            m_hostCallback(m_hostContext, nullptr);
        }
    }
}

namespace {

// The paragraph around a record: its first record and the record after its end.
void ParagraphOf(Node* node, Node*& first, Node*& stop)
{
    first = node;
    while (first->prev && !IsParagraphEnd(first->prev))
        first = first->prev;
    Node* last = node;
    while (!IsParagraphEnd(last) && !IsEndMarker(last) && last->next)
        last = last->next;
    stop = last->next;
}

} // namespace

void KVRenderActionTextField::ApplyParagraphFormat(KVRenderActionTextFormat* format)
{
    if (!format || m_records.IsEmpty())
        return;
    Node* first = nullptr;
    Node* stop = nullptr;
    if (m_selectionEnd - m_selectionStart > 0) {
        // Each paragraph that holds a selected record, once.
        std::vector<std::pair<Node*, Node*>> paragraphs;
        for (Node* node = m_records.GetHead(); node; node = node->next) {
            if (!(node->record.m_flags & kRecordSelected))
                continue;
            ParagraphOf(node, first, stop);
            if (paragraphs.empty() || paragraphs.back().first != first)
                paragraphs.emplace_back(first, stop);
        }
        KVTextFieldHostCallback callback = m_hostCallback;
        m_hostCallback = nullptr;
        for (auto& [from, to] : paragraphs)
            ApplyFormatToRun(format, from, to, false);
        m_hostCallback = callback;
        ApplyFormatToRun(format, nullptr, nullptr, true);
        return;
    }
    ParagraphOf(m_current ? m_current : m_records.GetHead(), first, stop);
    ApplyFormatToRun(format, first, stop, true);
}

void KVRenderActionTextField::ShareEqualFormats()
{
    // One representative per group of equal formats; a record takes the first equal one met.
    std::vector<KVRenderActionTextFormat*> kept;
    for (Node* node = m_records.GetHead(); node; node = node->next) {
        KVRenderActionTextFormat* format = RecordFormat(node);
        if (!format || (format->GetMarkWord() & 1))
            continue;
        KVRenderActionTextFormat* equal = nullptr;
        for (KVRenderActionTextFormat* candidate : kept)
            if (candidate->IsEqual(*format)) {
                equal = candidate;
                break;
            }
        if (equal) {
            node->record.SetTextFormat(equal);
        } else {
            format->SetMarkWord(format->GetMarkWord() | 1);
            kept.push_back(format);
        }
    }
    for (KVRenderActionTextFormat* format : kept)
        format->SetMarkWord(format->GetMarkWord() & ~1u);
}
