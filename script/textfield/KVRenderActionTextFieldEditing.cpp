// KVRenderActionTextField: replacing the selection ("replaceSel"), and the editing session a host
// (the stage editor) runs on a field: begin, notifications of the caret's format, end.
#include "script/textfield/KVRenderActionTextField.h"

#include <algorithm>

#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/textfield/KVTextFieldRecords.h"

using namespace kvtextfield;

namespace {

KVRenderActionSelection* SelectionOf(KVRenderActionTextField& field)
{
    KVActionRuntime* runtime = field.GetOwner();
    return runtime ? KVRenderActionSelection::Find(*runtime) : nullptr;
}

} // namespace

void KVRenderActionTextField::DeleteSelectionForInsert()
{
    DeleteSelectedRecords();
    if (m_records.IsEmpty()) {
        Node* end = m_records.Append();
        end->record.m_code = KVRenderCharacterRecord::kEndMarkerCode;
        MeasureRecord(end->record, true);
        end->record.SetTextFormat(nullptr);
    }
    if (!m_current)
        m_current = m_records.GetTail();
    while (IsSoftBreak(m_current) && m_current->next)
        m_current = m_current->next;
}

void KVRenderActionTextField::ReplaceSelection(const KVString& text)
{
    KVActionRef keep(this);
    DeleteSelectionForInsert();
    InsertTextBefore(m_current, text);
    m_lines.clear();
    UpdateTextFromRecords();
    NotifyHost();
    // Laid out at once: the caret, hit tests and scrolling read the lines.
    Refresh(kChangeLayout);
    Relayout(true);
    WriteVariableFromRecords();
}

void KVRenderActionTextField::InsertTextBefore(Node* before, const KVString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        Node* node = before ? m_records.InsertBefore(before) : m_records.InsertAfter(nullptr);
        SetWrittenCharacter(node, text[i]);
        MeasureRecord(node->record, true);
    }
}

void KVRenderActionTextField::ReplaceText(int32_t begin, int32_t end, const KVString& text)
{
    KVActionRef keep(this);
    const int32_t count = std::max(CharacterCount(m_records), 0);
    begin = std::clamp(begin, 0, count);
    end = std::min(end, count);
    if (end < begin)
        return;
    Node* node = NodeAtCharacter(m_records, begin);
    for (int32_t left = end - begin; node && left > 0 && !IsEndMarker(node);) {
        Node* next = node->next;
        if (!IsSoftBreak(node)) {
            if (m_current == node)
                m_current = next;
            m_records.Remove(node);
            --left;
        }
        node = next;
    }
    if (m_records.IsEmpty() && !text.IsEmpty()) {
        node = m_records.Append();
        node->record.m_code = KVRenderCharacterRecord::kEndMarkerCode;
        MeasureRecord(node->record, true);
        node->record.SetTextFormat(nullptr);
    }
    InsertTextBefore(node, text);
    if (!m_current)
        m_current = m_records.GetTail();
    // The lines point at records that may be gone: the layout rebuilds them.
    m_lines.clear();
    UpdateSelectionMarks();
    UpdateTextFromRecords();
    Refresh(kChangeLayout);
    Relayout(true);
}

void KVRenderActionTextField::DeleteSelection()
{
    KVActionRef keep(this);
    DeleteSelectedRecords();
    UpdateTextFromRecords();
    NotifyHost();
    // Laid out at once: the caret, hit tests and scrolling read the lines.
    Refresh(kChangeLayout);
    Relayout(true);
    WriteVariableFromRecords();
}

void KVRenderActionTextField::NotifyHost()
{
    const Node* node = m_current ? m_current : m_records.GetHead();
    const KVRenderActionTextFormat* source = RecordFormat(node);
    if (!source)
        source = &m_defaultFormat;
    if (m_newFormat) {
        KVRef<KVRenderActionTextFormat> copy = NewFormat(GetOwner(), source);
        if (copy)
            SetNewTextFormat(copy.get(), true, true);
    }
    if (m_hostCallback && !(m_state & kStatePointerSelecting))
        m_hostCallback(m_hostContext, m_newFormat);
}

void KVRenderActionTextField::BeginEditing(KVTextFieldHostCallback callback, void* context)
{
    KVActionRef keep(this);
    m_state |= kStateHostEditing;
    m_hostCallback = callback;
    m_hostContext = context;
    m_caretVisible = true;
    if (GetAutoSizeMode() < 0) {
        static constexpr const char16_t* kModes[] = {u"left", u"right", u"center", u"left"};
        // Marked first: the sizing this write starts already knows it is the host's.
        m_autoSizeForced = true;
        WriteProperty(kAutoSize, KVRenderActionObject(kModes[m_alignCode & 3]));
    }
    if (KVRenderActionSelection* selection = SelectionOf(*this))
        selection->SetFocus(this);
    m_savedBackground = m_values[kBackground].Dereference()->ToBoolean(8);
    m_values[kBackground].SetBoolean(true);
    m_savedBackgroundWord = m_backgroundWord;
    m_backgroundWord = (m_backgroundWord & 0xFF) | 0xFFFFFF00;
    Relayout(false);
    Invalidate();
}

void KVRenderActionTextField::EndEditing()
{
    KVActionRef keep(this);
    m_state &= ~kStateHostEditing;
    if (m_selectionEnd - m_selectionStart > 0)
        if (Node* node = NodeAtCharacter(m_records, m_selectionStart))
            m_current = node;
    m_selectionStart = m_selectionEnd = m_anchor = m_pointer = -1;
    UpdateSelectionMarks();
    if (KVRenderActionSelection* selection = SelectionOf(*this); selection && selection->GetFocus() == this)
        selection->SetFocus(nullptr);
    m_current = m_records.GetHead();
    if (m_autoSizeForced) {
        m_autoSizeForced = false;
        m_values[kAutoSize].SetUndefined();
        Refresh(kChangeAutoSize);
    }
    m_values[kBackground].SetBoolean(m_savedBackground);
    m_backgroundWord = m_savedBackgroundWord;
    m_hostCallback = nullptr;
    m_hostContext = nullptr;
    m_caretVisible = false;
    Invalidate();
}

bool KVRenderActionTextField::SetText(const KVString& text)
{
    const KVRenderActionObject& current = m_values[kText];
    if (current.IsString() && current.GetStringPayload() == text)
        return false;
    m_values[kText].SetString(text);
    Refresh(kChangeText);
    return true;
}

void KVRenderActionTextField::GetText(KVString& text)
{
    UpdateTextFromRecords();
    text = m_values[kText].GetStringPayload();
}

void KVRenderActionTextField::MakeInputField()
{
    WriteProperty(kType, KVRenderActionObject(KVString(u"input")));
}

void KVRenderActionTextField::MakeSelectable()
{
    WriteProperty(kSelectable, KVRenderActionObject(true));
}
