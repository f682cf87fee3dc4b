// The undoable list of texts.
#include "core/undo/KVStringUndoList.h"

KV_IMPLEMENT_SERIAL(KVStringUndoList, KVUndoObject, 2010, 1)

KVPOSITION KVStringUndoList::Find(const char16_t* text, KVPOSITION startAfter) const
{
    std::u16string_view wanted = text ? std::u16string_view(text) : std::u16string_view();
    KVPOSITION pos = startAfter ? KVNodeList<KVString>::Next(startAfter) : m_list.GetHeadPosition();
    for (; pos; pos = KVNodeList<KVString>::Next(pos)) {
        if (m_list.GetAt(pos).View() == wanted)
            return pos;
    }
    return nullptr;
}

KVString KVStringUndoList::RemoveHead()
{
    KVString text = m_list.GetHead();
    RemoveAt(m_list.GetHeadPosition());
    return text;
}

KVString KVStringUndoList::RemoveTail()
{
    KVString text = m_list.GetTail();
    RemoveAt(m_list.GetTailPosition());
    return text;
}
