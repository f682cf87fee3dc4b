// KVRenderActionTextField: vertical and horizontal scrolling, bringing the caret into view, the
// caret rectangle and its blink, and the "onChanged" and "onScroller" events.
#include "script/textfield/KVRenderActionTextField.h"

#include <algorithm>
#include <cmath>

#include "script/interpreter/KVActionRuntime.h"
#include "script/textfield/KVTextFieldRecords.h"

using namespace kvtextfield;

namespace {

int32_t IntegerOf(const KVRenderActionObject& value)
{
    const double number = value.Dereference()->ToNumber(8);
    if (!std::isfinite(number))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(number), -2147483648.0, 2147483647.0));
}

// Stores an integer property; true when it changed.
bool StoreInteger(KVRenderActionObject& slot, int32_t value)
{
    const bool changed = !slot.IsNumeric() || IntegerOf(slot) != value;
    slot.SetInteger(value);
    return changed;
}

} // namespace

void KVRenderActionTextField::SetScroll(int32_t line)
{
    const int32_t lineCount = static_cast<int32_t>(m_lines.size());
    line = std::min(line, IntegerOf(m_values[kMaxScroll]));
    line = std::max(std::min(line, lineCount), 1);
    if (StoreInteger(m_values[kScroll], line))
        m_scrollChanged = true;
    m_scrollOffset.y = line <= lineCount ? m_visibleRect.top - m_lines[line - 1]->m_top : 0;
    if (lineCount == 0)
        m_scrollOffset.y = 0;
    UpdateBottomScroll();
    Invalidate();
}

void KVRenderActionTextField::UpdateBottomScroll()
{
    const int32_t lineCount = static_cast<int32_t>(m_lines.size());
    const int32_t scroll = std::max(1, IntegerOf(m_values[kScroll]));
    const int64_t originY = GetScrollOrigin().y;
    const int64_t visibleBottom = m_visibleRect.bottom == kKVRectUnset ? 0 : m_visibleRect.bottom;
    int32_t bottom = scroll - 1;
    while (bottom < lineCount && m_lines[size_t(bottom)]->m_bottom + originY <= visibleBottom)
        ++bottom;
    m_values[kBottomScroll].SetInteger(std::max(1, bottom));
}

void KVRenderActionTextField::SetHScroll(int32_t value)
{
    value = std::max(std::min(value, IntegerOf(m_values[kMaxHScroll])), 0);
    if (StoreInteger(m_values[kHScroll], value))
        m_scrollChanged = true;
    m_scrollOffset.x = -20 * value;
    Invalidate();
}

void KVRenderActionTextField::ScrollIntoView(Node* record)
{
    if (!record || m_lines.empty() || m_visibleRect.left == kKVRectUnset)
        return;
    const KVPoint before = m_scrollOffset;
    const int32_t lineCount = static_cast<int32_t>(m_lines.size());
    const KVRenderCharacterLine& line = *m_lines[std::min<int32_t>(record->record.m_lineIndex, lineCount - 1)];
    if (m_values[kMultiline].Dereference()->ToBoolean(8)) {
        const int32_t originY = GetScrollOrigin().y;
        // A line taller than the visible rectangle shows its top.
        const bool tall = line.m_bottom - line.m_top > m_visibleRect.bottom - m_visibleRect.top;
        if (line.m_top + originY < m_visibleRect.top || tall)
            m_scrollOffset.y += m_visibleRect.top - (line.m_top + originY);
        else if (line.m_bottom + originY > m_visibleRect.bottom)
            m_scrollOffset.y -= line.m_bottom + originY - m_visibleRect.bottom;
        const int32_t shifted = GetScrollOrigin().y;
        int32_t first = lineCount;
        for (int32_t i = 0; i < lineCount; ++i)
            if (m_lines[i]->m_top + shifted >= m_visibleRect.top) {
                first = i + 1;
                break;
            }
        if (StoreInteger(m_values[kScroll], std::min(first, lineCount)))
            m_scrollChanged = true;
        UpdateBottomScroll();
    }
    // Wide: huge margins place records near the limits of 32 bits.
    const int64_t x = int64_t{record->record.m_x} + GetScrollOrigin().x;
    const int64_t right = x + std::max<int32_t>(record->record.m_width, 0);
    int64_t offset = m_scrollOffset.x;
    if (x < m_visibleRect.left)
        offset += m_visibleRect.left - x;
    else if (right > m_visibleRect.right)
        offset -= right - m_visibleRect.right;
    m_scrollOffset.x = static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN + 1, INT32_MAX));
    if (m_scrollOffset.x > 0)
        m_scrollOffset.x = 0;
    if (StoreInteger(m_values[kHScroll], -m_scrollOffset.x / 20))
        m_scrollChanged = true;
    if (!(before == m_scrollOffset))
        Invalidate();
    SendScrollerForUserChange();
}

namespace {

// The handler value of the field, then the listeners' members of that name, each called with the
// field as the one argument.
void SendEvent(KVRenderActionTextField& field, const KVRenderActionObject& handler, const char16_t* name)
{
    KVActionRuntime* runtime = field.GetOwner();
    if (!runtime)
        return;
    KVActionRef keep(&field);
    const KVRenderActionObject argument = KVRenderActionObject::Reference(&field);
    const KVRenderActionObject function = handler;
    // A field broadcasts to its listeners, itself among them from the start; one without a list
    // calls its own handler.
    if (!field.HasListenerList()) {
        if (function.Dereference()->IsFunction())
            runtime->CallFunction(function, &field, {argument}, nullptr);
        return;
    }
    // A listener may change the listeners: the call goes to those present now.
    const std::vector<KVActionRef> listeners = field.GetListeners();
    for (const KVActionRef& listener : listeners) {
        KVRenderActionObject member;
        if (listener && listener->GetMember(KVString(name), member) && member.Dereference()->IsFunction())
            runtime->CallFunction(member, listener.get(), {argument}, nullptr);
    }
}

} // namespace

void KVRenderActionTextField::SendChanged()
{
    SendEvent(*this, m_values[kOnChanged], u"onChanged");
}

void KVRenderActionTextField::SendScrollerForUserChange()
{
    if (!m_scrollChanged)
        return;
    if (m_userInput > 0 && HasDisplayFlag(kFocused))
        SendScroller();
    else
        m_scrollChanged = false;
}

void KVRenderActionTextField::SendScroller()
{
    m_scrollChanged = false;
    SendEvent(*this, m_values[kOnScroller], u"onScroller");
}

// ---- caret ----

void KVRenderActionTextField::UpdateCaret()
{
    if (m_caretVisible)
        Invalidate();
    const Node* node = m_current ? m_current : m_records.GetHead();
    if (node) {
        const KVPoint origin = GetScrollOrigin();
        const int32_t x = node->record.m_x + origin.x;
        m_caretRect = KVRect(x, node->record.m_top + origin.y, x + 20, node->record.m_bottom + origin.y);
    } else {
        const KVRenderActionTextFormat* format = m_newFormat ? m_newFormat : &m_defaultFormat;
        const KVRenderActionObject* size = format->Get(KVRenderActionTextFormat::kSize).Dereference();
        if (!size->IsNumeric())
            size = m_defaultFormat.Get(KVRenderActionTextFormat::kSize).Dereference();
        m_caretRect = KVRect(0, 0, 20, std::clamp(IntegerOf(*size), 0, 100000) * 20);
    }
    if (m_caretVisible)
        Invalidate();
}

void KVRenderActionTextField::GetEditRect(KVRect& rect) const
{
    rect = m_caretRect;
    if (rect.left != kKVRectUnset && !InsertMode(GetOwner()))
        rect.InflateRect(10, 0);
}

bool KVRenderActionTextField::ShowCaret(bool show)
{
    if (!IsInputField() || !HasDisplayFlag(kFocused) || m_selectionEnd - m_selectionStart > 0)
        return false;
    if (m_caretRect.left == kKVRectUnset) {
        m_caretVisible = false;
        return false;
    }
    Invalidate();
    m_caretVisible = show;
    return true;
}

void KVRenderActionTextField::SetCurrentRecord(Node* record)
{
    if (!record && !m_records.IsEmpty())
        return;
    m_current = record;
    if (record)
        ScrollIntoView(record);
    NotifyHost();
    UpdateCaret();
}

void KVRenderActionTextField::PlaceCaretAtStart()
{
    m_current = m_records.GetHead();
    if (m_current)
        ScrollIntoView(m_current);
    UpdateCaret();
}
