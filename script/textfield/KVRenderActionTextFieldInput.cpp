// KVRenderActionTextField: typing into input fields (restrict, maxChars, insert and overwrite),
// deleting, caret movement by keys and selecting with the shift key.
#include "script/textfield/KVRenderActionTextField.h"

#include <algorithm>
#include <cmath>

#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionKey.h"
#include "script/textfield/KVTextFieldRecords.h"

using namespace kvtextfield;

namespace {

enum KeyCode : uint16_t {
    kBackspace = 8, kShift = 16, kControl = 17, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36,
    kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46,
};

KVRenderActionKey* KeyObject(KVRenderActionTextField& field)
{
    KVActionRuntime* runtime = field.GetOwner();
    return runtime ? KVRenderActionKey::Find(*runtime) : nullptr;
}

int32_t IntegerValue(const KVRenderActionObject& value)
{
    const double number = value.Dereference()->ToNumber(8);
    if (!std::isfinite(number))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(number), -2147483648.0, 2147483647.0));
}

// The lines that fit in the visible height going down (or up) from a line.
int32_t LinesThatFit(const std::vector<std::unique_ptr<KVRenderCharacterLine>>& lines, int32_t from, int32_t height,
                     bool down)
{
    int32_t count = 0, used = 0;
    for (int32_t i = from; i >= 0 && i < static_cast<int32_t>(lines.size()); i += down ? 1 : -1) {
        used += lines[i]->m_bottom - lines[i]->m_top;
        if (used > height)
            break;
        ++count;
    }
    return std::max(count, 1);
}

} // namespace

void KVRenderActionTextField::ParseRestrict()
{
    m_restrict.clear();
    const KVRenderActionObject* value = m_values[kRestrict].Dereference();
    if (!value->IsString())
        return;
    const std::u16string_view text = value->GetStringPayload().View();
    uint8_t include = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t low = text[i];
        if (low == u'^') {
            include = 0;
            continue;
        }
        if (low == u'\\') {
            if (++i >= text.size())
                break;
            low = text[i];
        }
        char16_t high = low;
        if (i + 2 < text.size() && text[i + 1] == u'-') {
            size_t last = i + 2;
            if (text[last] == u'\\' && last + 1 < text.size())
                ++last;
            high = text[last];
            i = last;
        }
        if (low > high)
            std::swap(low, high);
        m_restrict.push_back({include, low, high});
    }
}

bool KVRenderActionTextField::IsCharacterAllowed(uint16_t character) const
{
    if (m_restrict.empty())
        return true;
    bool allowed = false;
    for (const KVTextFieldRestrictRange& range : m_restrict) {
        if (character < range.low || character > range.high)
            continue;
        if (!range.include)
            return false;
        allowed = true;
    }
    return allowed;
}

void KVRenderActionTextField::OnKeyDown(int eventKind)
{
    UserInputScope input(*this);
    if (eventKind != 6 || !IsInputField())
        return;
    KVRenderActionKey* key = KeyObject(*this);
    if (!key)
        return;
    const uint16_t code = key->GetLastKeyCode();
    const char16_t character = key->GetLastCharacter();
    KVActionRef keep(this);

    if (character != 0 && character != 8) {
        const int32_t maxChars = IntegerValue(m_values[kMaxChars]);
        if (maxChars > 0 && InsertMode(GetOwner()) && CharacterCount(m_records) >= maxChars)
            return;
        if (character == 13 && !m_values[kMultiline].Dereference()->ToBoolean(8))
            return;
        if (!IsCharacterAllowed(character))
            return;
        InsertChar(character);
        return;
    }

    const bool shift = key->IsDown(kShift);
    const bool control = key->IsDown(kControl);
    if (code == kBackspace || code == kDelete) {
        DeleteChar(code == kBackspace);
        return;
    }
    if (code < kPageUp || code > kDown)
        return;

    const bool towardStart = code == kLeft || code == kUp || code == kHome || code == kPageUp;
    if (shift) {
        if (!(m_state & kStateKeySelecting))
            BeginKeyboardSelection();
    } else if (m_selectionEnd - m_selectionStart > 0 || (m_state & kStateKeySelecting)) {
        CollapseSelection(towardStart);
    }

    Node* caret = m_current ? m_current : m_records.GetHead();
    Node* target = nullptr;
    const int32_t line = caret ? caret->record.m_lineIndex : 0;
    switch (code) {
    case kLeft:
        target = PreviousCharacter(caret);
        break;
    case kRight:
        target = NextCharacter(caret);
        break;
    case kUp:
        MoveToLine(line - 1);
        break;
    case kDown:
        MoveToLine(line + 1);
        break;
    case kHome:
        target = control ? m_records.GetHead() : nullptr;
        break;
    case kEnd:
        target = control ? m_records.GetTail() : nullptr;
        break;
    case kPageUp:
    case kPageDown: {
        const int32_t scroll = IntegerValue(m_values[kScroll]);
        const int32_t count = LinesThatFit(m_lines, std::max(scroll - 1, 0), m_visibleRect.Height(),
                                           code == kPageDown);
        SetScroll(code == kPageDown ? scroll + count : scroll - count);
        MoveToLine(code == kPageDown ? line + count : line - count);
        break;
    }
    default:
        break;
    }

    // Home and End without control: the first or last record of the caret's line.
    if (!control && (code == kHome || code == kEnd) && line < static_cast<int32_t>(m_lines.size())) {
        const auto& records = m_lines[line]->GetRecords();
        if (records.GetSize() > 0) {
            const KVRenderCharacterRecord* wanted = records.GetAt(code == kHome ? 0 : records.GetSize() - 1);
            for (Node* node = m_records.GetHead(); node; node = node->next)
                if (&node->record == wanted)
                    target = node;
        }
    }
    if (target)
        SetCurrentRecord(target);
    if (shift)
        ExtendSelection();
    else
        UpdateSelectionMarks();
}

void KVRenderActionTextField::InsertChar(uint16_t character)
{
    KVActionRef keep(this);
    DeleteSelectionForInsert();

    Node* node;
    if (!InsertMode(GetOwner()) && !IsParagraphEnd(m_current) && !IsEndMarker(m_current)) {
        node = m_current;
        node->record.m_code = character;
        node->record.m_flags = 0;
        m_current = NextCharacter(node);
    } else {
        node = m_records.InsertBefore(m_current);
        node->record.m_code = character == 10 ? 13 : character;
    }
    MeasureRecord(node->record, true);
    Relayout(true);
    WriteVariableFromRecords();
    UpdateTextFromRecords();
    SendChanged();
}

void KVRenderActionTextField::DeleteChar(bool backward)
{
    KVActionRef keep(this);
    bool deleted = false;
    if (m_selectionEnd - m_selectionStart > 0) {
        DeleteSelectedRecords();
        deleted = true;
    } else if (m_current) {
        Node* victim = backward ? PreviousCharacter(m_current) : m_current;
        while (!backward && IsSoftBreak(victim))
            victim = victim->next;
        if (victim && !IsEndMarker(victim)) {
            if (!backward)
                m_current = NextCharacter(victim);
            m_lines.clear();
            m_records.Remove(victim);
            deleted = true;
        }
    }
    if (deleted) {
        for (Node* node = m_current; node; node = node->next)
            node->record.m_flags |= kRecordChanged;
        Invalidate();
    }
    Relayout(true);
    NotifyHost();
    if (deleted) {
        WriteVariableFromRecords();
        UpdateTextFromRecords();
        SendChanged();
    }
}

void KVRenderActionTextField::MoveToLine(int32_t line)
{
    if (!m_current || m_lines.empty())
        return;
    const int32_t from = m_current->record.m_lineIndex;
    const int32_t lineCount = static_cast<int32_t>(m_lines.size());
    if (line < 0) {
        if (from == 0)
            SetCurrentRecord(m_records.GetHead());
        return;
    }
    if (line >= lineCount) {
        if (from == lineCount - 1)
            SetCurrentRecord(m_records.GetTail());
        line = lineCount - 1;
        if (from == line)
            return;
    }
    const auto& records = m_lines[line]->GetRecords();
    if (records.GetSize() == 0)
        return;
    const int32_t within = std::min<int32_t>(m_current->record.m_indexInLine, records.GetSize() - 1);
    const KVRenderCharacterRecord* wanted = records.GetAt(within);
    for (Node* node = m_records.GetHead(); node; node = node->next)
        if (&node->record == wanted) {
            SetCurrentRecord(node);
            return;
        }
}
