// KVRenderActionTextField: the selection (kept as character indexes, so that it survives the soft
// line breaks every layout rebuilds), its marks on the records, and selecting with the pointer.
#include "script/textfield/KVRenderActionTextField.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "player/core/KVRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/textfield/KVTextFieldRecords.h"

using namespace kvtextfield;

namespace {

constexpr int32_t kDragThreshold = 100;

} // namespace

void KVRenderActionTextField::SetSelection(int32_t begin, int32_t end)
{
    if (begin < 0 && end < 0 && m_selectionEnd - m_selectionStart <= 0)
        return;
    if (begin == m_selectionStart && end == m_selectionEnd)
        return;
    m_selectionStart = begin;
    m_selectionEnd = end;
    UpdateSelectionMarks();
    if (Node* node = NodeAtCharacter(m_records, std::max(begin, 0))) {
        m_current = node;
        ScrollIntoView(node);
        UpdateCaret();
    }
}

void KVRenderActionTextField::SelectAll()
{
    if (m_state & kStatePointerSelecting)
        return;
    m_selectionStart = 0;
    m_selectionEnd = CharacterCount(m_records);
    m_current = m_records.GetHead();
    UpdateSelectionMarks();
}

void KVRenderActionTextField::CollapseSelection(bool toStart)
{
    if (Node* node = NodeAtCharacter(m_records, toStart ? m_selectionStart : m_selectionEnd))
        m_current = node;
    m_state &= ~(kStatePointerSelecting | kStateKeySelecting);
    m_anchor = m_pointer = m_selectionStart = m_selectionEnd = -1;
    UpdateSelectionMarks();
}

void KVRenderActionTextField::DeleteSelectedRecords()
{
    const int32_t start = m_selectionStart;
    const bool held = m_selectionEnd - m_selectionStart > 0;
    m_selectionStart = m_selectionEnd = -1;
    m_state &= ~(kStatePointerSelecting | kStateKeySelecting);
    if (!held)
        return;
    for (Node* node = m_records.GetHead(); node;) {
        Node* next = node->next;
        if ((node->record.m_flags & kRecordSelected) && !IsEndMarker(node))
            m_records.Remove(node);
        else
            node->record.m_flags = static_cast<uint16_t>(node->record.m_flags & ~kRecordSelected);
        node = next;
    }
    // The lines point at records that may be gone: the next layout rebuilds them.
    m_lines.clear();
    m_current = NodeAtCharacter(m_records, std::max(start, 0));
    Invalidate();
}

void KVRenderActionTextField::UpdateSelectionMarks()
{
    // Every selection ends before its end index, so that the marked characters are the ones
    // getEndIndex reports and replaceSel replaces.
    const int32_t last = std::max(CharacterCount(m_records), 0);
    int32_t start = m_selectionStart, end = m_selectionEnd;
    if (start < 0 && end >= 0)
        start = 0;
    start = std::min(start, last);
    end = std::min(end, last);
    const bool any = end - start > 0 && start >= 0;
    bool changed = false;
    int32_t index = 0;
    for (Node* node = m_records.GetHead(); node; node = node->next) {
        if (IsSoftBreak(node))
            continue;
        const bool selected = any && index >= start && index < end;
        uint16_t& flags = node->record.m_flags;
        if (selected != ((flags & kRecordSelected) != 0)) {
            flags = static_cast<uint16_t>((flags ^ kRecordSelected) | kRecordChanged);
            changed = true;
        }
        ++index;
    }
    if (changed)
        Invalidate();
}

void KVRenderActionTextField::BeginKeyboardSelection()
{
    if (!IsSelectable() && !IsInputField())
        return;
    m_state |= kStateKeySelecting;
    m_anchor = m_pointer = m_selectionStart = m_selectionEnd = CharacterIndexOf(m_records, m_current);
}

void KVRenderActionTextField::ExtendSelection()
{
    if (!IsSelectable() && !IsInputField())
        return;
    m_pointer = CharacterIndexOf(m_records, m_current);
    m_selectionStart = std::min(m_anchor, m_pointer);
    m_selectionEnd = std::max(m_anchor, m_pointer);
    UpdateSelectionMarks();
    if (m_selectionEnd - m_selectionStart > 0 && m_caretVisible) {
        m_caretVisible = false;
        Invalidate();
    }
}

int32_t KVRenderActionTextField::GetSelectionStart() const
{
    if (m_records.IsEmpty())
        return -1;
    if (m_selectionEnd - m_selectionStart > 0)
        return std::clamp(m_selectionStart, 0, CharacterCount(m_records));
    return std::max(CharacterIndexOf(m_records, m_current), 0);
}

int32_t KVRenderActionTextField::GetSelectionEnd() const
{
    if (m_records.IsEmpty())
        return -1;
    if (m_selectionEnd - m_selectionStart > 0)
        return std::clamp(m_selectionEnd, 0, CharacterCount(m_records));
    return std::max(CharacterIndexOf(m_records, m_current), 0);
}

void KVRenderActionTextField::GetSelectedText(KVString& text) const
{
    std::u16string selected(text.View());
    for (const Node* node = m_records.GetHead(); node; node = node->next) {
        if (IsSoftBreak(node) || IsEndMarker(node) || !(node->record.m_flags & kRecordSelected))
            continue;
        selected.push_back(IsParagraphEnd(node) ? u'\n' : static_cast<char16_t>(node->record.m_code));
    }
    text = KVString(selected.c_str(), static_cast<int>(selected.size()));
}

// ---- pointer ----

void KVRenderActionTextField::OnButtonState(uint32_t transition)
{
    UserInputScope input(*this);
    switch (transition) {
    case 1:
    case 8:
        m_buttonState = 1;
        break;
    case 2:
    case 64:
    case 256:
        m_buttonState = 0;
        break;
    case 16:
        m_buttonState = 4;
        break;
    case 32:
    case 128:
        m_buttonState = 2;
        break;
    case 4:
        m_buttonState = 2;
        if (IsSelectable() || IsInputField())
            OnPointerPress();
        break;
    default:
        break;
    }
}

namespace {

// The player's pointer position in the field's own coordinates (twips).
KVPoint PointerInField(KVRenderActionTextField& field)
{
    KVRenderer* player = field.GetPlayer();
    if (!player)
        return KVPoint(0, 0);
    double x = player->GetMouseX() / 20.0, y = player->GetMouseY() / 20.0;
    field.GlobalToLocalPixels(x, y);
    return KVPoint(static_cast<int32_t>(std::lround(x * 20)), static_cast<int32_t>(std::lround(y * 20)));
}

bool HasFocus(KVRenderActionTextField& field)
{
    KVActionRuntime* runtime = field.GetOwner();
    KVRenderActionSelection* selection = runtime ? KVRenderActionSelection::Find(*runtime) : nullptr;
    return selection && selection->GetFocus() == &field;
}

} // namespace

void KVRenderActionTextField::OnPointerPress()
{
    UserInputScope input(*this);
    if ((!IsSelectable() && !IsInputField()) || !HasFocus(*this))
        return;
    m_anchor = m_pointer = -1;
    m_pressPoint = PointerInField(*this);
    m_state &= ~kStateDragStarted;
    CollapseSelection(true);
    m_anchor = std::min(HitTest(m_pressPoint), CharacterCount(m_records));
    if (Node* node = NodeAtCharacter(m_records, m_anchor))
        SetCurrentRecord(node);
    m_state |= kStatePointerSelecting;
    if (m_caretVisible) {
        m_caretVisible = false;
        Invalidate();
    }
}

bool KVRenderActionTextField::OnPointerEvent(uint8_t a, uint8_t b)
{
    UserInputScope input(*this);
    if (m_state & kStatePointerSelecting) {
        if (a) {
            DragSelect();
        } else {
            m_state &= ~(kStatePointerSelecting | kStateKeySelecting);
            NotifyHost();
        }
        return true;
    }
    if (b && IsSelectable()) {
        SelectWord();
        return true;
    }
    return false;
}

void KVRenderActionTextField::DragSelect()
{
    if (!IsSelectable() && !IsInputField())
        return;
    const KVPoint point = PointerInField(*this);
    if (point.x > m_pressPoint.x + kDragThreshold || point.x < m_pressPoint.x - kDragThreshold)
        m_state |= kStateDragStarted;
    m_pointer = std::min(HitTest(point), CharacterCount(m_records));
    m_selectionStart = std::min(m_anchor, m_pointer);
    m_selectionEnd = std::max(m_anchor, m_pointer);
    UpdateSelectionMarks();
    if (m_state & kStatePointerSelecting)
        if (Node* node = NodeAtCharacter(m_records, m_pointer))
            SetCurrentRecord(node);
}

void KVRenderActionTextField::SelectWord()
{
    const int32_t count = CharacterCount(m_records);
    if (!IsSelectable() || count == 0)
        return;
    m_anchor = m_pointer = -1;
    std::u16string text;
    for (const Node* node = m_records.GetHead(); node; node = node->next)
        if (!IsSoftBreak(node) && !IsEndMarker(node))
            text.push_back(static_cast<char16_t>(node->record.m_code));
    const int32_t at = std::min(HitTest(PointerInField(*this)), count - 1);
    auto space = [&](int32_t i) { return std::iswspace(static_cast<wint_t>(text[i])) != 0; };
    auto word = [&](int32_t i) { return std::iswalnum(static_cast<wint_t>(text[i])) != 0; };
    int32_t start = at, end = at;
    if (space(at)) {
        while (end + 1 < count && space(end + 1))
            ++end;
    } else {
        while (start > 0 && word(start - 1))
            --start;
        while (end + 1 < count && word(end + 1))
            ++end;
    }
    m_selectionStart = start;
    m_selectionEnd = end + 1;
    UpdateSelectionMarks();
}

int32_t KVRenderActionTextField::HitTest(const KVPoint& point) const
{
    const KVPoint origin = GetScrollOrigin();
    const int32_t count = CharacterCount(m_records);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const KVRenderCharacterLine& line = *m_lines[i];
        const auto& records = line.GetRecords();
        const int32_t top = line.m_top + origin.y, bottom = line.m_bottom + origin.y;
        if (records.GetSize() == 0)
            continue;
        const KVRenderCharacterRecord* first = records.GetAt(0);
        const KVRenderCharacterRecord* last = records.GetAt(records.GetSize() - 1);
        auto indexOf = [&](const KVRenderCharacterRecord* record) {
            int32_t index = 0;
            for (const Node* node = m_records.GetHead(); node; node = node->next) {
                if (&node->record == record)
                    return index;
                if (!IsSoftBreak(node))
                    ++index;
            }
            return count;
        };
        // Above the text: its start; in the leading between two lines: the start of the lower one.
        if (point.y < top)
            return i == 0 ? 0 : indexOf(first);
        if (point.y > bottom)
            continue;
        if (point.x < first->m_x + origin.x)
            return indexOf(first);
        const int32_t right = last->m_x + origin.x + last->m_width;
        if (point.x >= right)
            return i + 1 == m_lines.size() ? count : indexOf(last);
        for (int r = 0; r < records.GetSize(); ++r) {
            const KVRenderCharacterRecord* record = records.GetAt(r);
            const int32_t x = record->m_x + origin.x;
            const int32_t width = (record->m_flags & kRecordCollapsed) ? 0 : record->m_width;
            if (point.x >= x && point.x < x + width)
                return indexOf(record);
        }
    }
    return count;
}

bool KVRenderActionTextField::RoutePointerEvent(KVRenderer& player, KVRenderActionDisplayObject* under, int kind)
{
    KVRenderActionSelection* selection = KVRenderActionSelection::Find(player.GetRuntime());
    if (!selection)
        return false;
    auto* focused = dynamic_cast<KVRenderActionTextField*>(selection->GetFocus());
    if (focused && (focused->m_state & kStatePointerSelecting)) {
        KVActionRef keep(focused);
        if (kind == 3)
            focused->OnPointerEvent(1, 0);
        else if (kind == 5)
            focused->OnPointerEvent(0, 0);
        return true;
    }
    auto* field = dynamic_cast<KVRenderActionTextField*>(under);
    if (kind != 4 || !field || !field->CanTakeFocus())
        return false;
    KVActionRef keep(field);
    selection->SetFocus(field);
    field->OnButtonState(4);
    return true;
}
