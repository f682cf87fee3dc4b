// Small helpers over a text field's record list: character indexes (soft line breaks are not
// characters), record kinds and the counted text formats the field hands out.
#pragma once

#include <cstdint>

#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionKey.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "swf/text/KVRenderCharacterRecordList.h"

namespace kvtextfield {

using Node = KVRenderCharacterRecordNode;

constexpr uint16_t kSoftBreak = 0x1000;
constexpr uint16_t kEndMarker = 0x4000;
constexpr uint16_t kParagraphEnd = 0x0010;
constexpr uint16_t kWrittenLineFeed = 0x0040;

inline bool IsSoftBreak(const Node* node) { return node && (node->record.m_flags & kSoftBreak) != 0; }
inline bool IsEndMarker(const Node* node) { return node && (node->record.m_flags & kEndMarker) != 0; }
inline bool IsParagraphEnd(const Node* node) { return node && (node->record.m_flags & kParagraphEnd) != 0; }

// A written character as a record: a line feed ends a paragraph as a carriage return does,
// marked so that the text gives it back as it was written.
inline void SetWrittenCharacter(Node* node, char16_t c)
{
    node->record.m_code = c == u'\n' ? 13 : c;
    if (c == u'\n')
        node->record.m_flags |= kWrittenLineFeed;
}

// The character a record stands for in the field's text.
inline char16_t TextCharacterOf(const Node* node)
{
    if (!IsParagraphEnd(node))
        return static_cast<char16_t>(node->record.m_code);
    return (node->record.m_flags & kWrittenLineFeed) ? u'\n' : u'\r';
}

inline KVRenderActionTextFormat* RecordFormat(const Node* node)
{
    return node ? static_cast<KVRenderActionTextFormat*>(node->record.GetTextFormat()) : nullptr;
}

// The number of characters: records less soft breaks and the end marker.
inline int32_t CharacterCount(const KVRenderCharacterRecordList& records)
{
    int32_t count = 0;
    for (const Node* node = records.GetHead(); node; node = node->next)
        if (!IsSoftBreak(node) && !IsEndMarker(node))
            ++count;
    return count;
}

// The character index of a record (a soft break takes the index of the record after it); -1 for null.
inline int32_t CharacterIndexOf(const KVRenderCharacterRecordList& records, const Node* target)
{
    if (!target)
        return -1;
    int32_t index = 0;
    for (const Node* node = records.GetHead(); node; node = node->next) {
        if (node == target)
            return index;
        if (!IsSoftBreak(node))
            ++index;
    }
    return -1;
}

// The record of a character index; the last record (the end marker) past the end, null when empty.
inline Node* NodeAtCharacter(const KVRenderCharacterRecordList& records, int32_t index)
{
    int32_t at = 0;
    for (Node* node = records.GetHead(); node; node = node->next) {
        if (IsSoftBreak(node))
            continue;
        if (at == index || !node->next)
            return node;
        ++at;
    }
    return nullptr;
}

// The next or previous record that is not a soft break.
inline Node* NextCharacter(Node* node)
{
    node = node ? node->next : nullptr;
    while (IsSoftBreak(node))
        node = node->next;
    return node;
}
inline Node* PreviousCharacter(Node* node)
{
    node = node ? node->prev : nullptr;
    while (IsSoftBreak(node))
        node = node->prev;
    return node;
}

// A counted copy of a format owned by the runtime, with the TextFormat prototype so that scripts
// can use it; null without a runtime.
inline KVRef<KVRenderActionTextFormat> NewFormat(KVActionRuntime* runtime, const KVRenderActionTextFormat* from)
{
    if (!runtime)
        return nullptr;
    KVRef<KVRenderActionTextFormat> format = runtime->Create<KVRenderActionTextFormat>();
    if (from)
        *format = *from;
    if (KVRenderActionObject* prototype = runtime->GetClassPrototype(KVString(u"TextFormat")))
        format->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype), kMemberHidden);
    return format;
}

// Typing inserts unless the Insert key was toggled since the player started (overwrite).
inline bool InsertMode(KVActionRuntime* runtime)
{
    KVRenderActionKey* key = runtime ? KVRenderActionKey::Find(*runtime) : nullptr;
    return !key || key->IsToggled(KVRenderActionKey::kInsertKey);
}

} // namespace kvtextfield
