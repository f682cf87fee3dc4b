// KVRenderActionTextField: the exchange of formatted runs (text, background, border and one
// complete format per run) with the authoring side.
#include "script/textfield/KVRenderActionTextField.h"

#include "script/text/KVRenderActionTextFormatBlock.h"
#include "script/textfield/KVTextFieldRecords.h"

using namespace kvtextfield;

namespace {

// One block per run of records sharing a format object, over the records the filter accepts;
// indexes count from the first accepted character.
template <class Filter>
void AddBlocks(const KVRenderCharacterRecordList& records, KVRenderActionTextFormatBlockList& list, bool dropFonts,
               Filter accept)
{
    const KVRenderActionObject* runFormat = nullptr;
    KVRenderActionTextFormatBlock* block = nullptr;
    int32_t index = 0;
    for (const Node* node = records.GetHead(); node && !IsEndMarker(node); node = node->next) {
        if (IsSoftBreak(node) || !accept(node))
            continue;
        const KVRenderActionObject* format = node->record.GetTextFormat();
        if (!block || format != runFormat) {
            block = list.AddTail();
            block->m_begin = index;
            if (format)
                block->SetFormat(*static_cast<const KVRenderActionTextFormat*>(format));
            if (dropFonts)
                block->GetFormat().DetachFontDef(false);
            block->GetFormat().MakeStandalone();
            runFormat = format;
        }
        ++index;
        block->m_end = index;
    }
}

uint32_t WordOf(const KVRenderActionObject& value)
{
    return value.Dereference()->ToBoolean(8) ? 1 : 0;
}

} // namespace

void KVRenderActionTextField::GetFormattedText(KVRenderActionTextFormatBlockList& list, bool dropFonts)
{
    ShareEqualFormats();
    UpdateTextFromRecords();
    list.m_text = m_values[kText].GetStringPayload();
    // The field's own background, not the one it shows while a host edits it.
    const bool hostEditing = (m_state & kStateHostEditing) != 0;
    const bool background = hostEditing ? m_savedBackground : m_values[kBackground].Dereference()->ToBoolean(8);
    list.m_background = background ? 1 : 0;
    list.m_backgroundColor = hostEditing ? m_savedBackgroundWord : m_backgroundWord;
    list.m_border = static_cast<uint8_t>(WordOf(m_values[kBorder]));
    list.m_borderColor = m_borderWord;
    AddBlocks(m_records, list, dropFonts, [](const Node*) { return true; });
}

void KVRenderActionTextField::GetSelectionRuns(KVRenderActionTextFormatBlockList& list, bool dropFonts)
{
    if (m_selectionEnd - m_selectionStart <= 0)
        return;
    ShareEqualFormats();
    KVString text;
    GetSelectedText(text);
    list.m_text = text;
    AddBlocks(m_records, list, dropFonts,
              [](const Node* node) { return (node->record.m_flags & kRecordSelected) != 0; });
}

void KVRenderActionTextField::SetFormattedText(const KVRenderActionTextFormatBlockList& list)
{
    KVActionRef keep(this);
    m_values[kText].SetString(list.m_text);
    if (list.m_text.IsEmpty()) {
        Refresh(kChangeText);
        return;
    }
    m_backgroundWord = list.m_backgroundColor;
    m_values[kBackgroundColor].SetNumber(static_cast<double>(list.m_backgroundColor >> 8));
    m_values[kBackground].SetBoolean(list.m_background != 0);
    m_borderWord = list.m_borderColor;
    m_values[kBorderColor].SetNumber(static_cast<double>(list.m_borderColor >> 8));
    m_values[kBorder].SetBoolean(list.m_border != 0);
    Refresh(kChangeText);
    for (const KVRenderActionTextFormatBlock& block : list.GetRuns()) {
        // The run's format is copied into the player: it may get a font resolved.
        KVRef<KVRenderActionTextFormat> format = NewFormat(GetOwner(), &block.GetFormat());
        if (format)
            SetTextFormat(format.get(), block.m_begin, block.m_end);
    }
    Refresh(kChangeLayout);
}

void KVRenderActionTextField::ReplaceSelectionWithRuns(const KVRenderActionTextFormatBlockList& list)
{
    if (list.m_text.IsEmpty())
        return;
    KVActionRef keep(this);
    // The runs land where the text goes: the selection's start, or the caret.
    const int32_t at = GetSelectionStart();
    ReplaceSelection(list.m_text);
    for (const KVRenderActionTextFormatBlock& block : list.GetRuns()) {
        KVRef<KVRenderActionTextFormat> format = NewFormat(GetOwner(), &block.GetFormat());
        if (!format)
            continue;
        const int32_t end = block.m_end < 0 ? list.m_text.GetLength() : block.m_end;
        SetTextFormat(format.get(), at + block.m_begin, at + end);
    }
    UpdateTextFromRecords();
    NotifyHost();
    Refresh(kChangeLayout);
}
