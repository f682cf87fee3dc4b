// KVRenderCharacterRecordList: taking, linking and giving back record nodes.
#include "swf/text/KVRenderCharacterRecordList.h"

KVRenderCharacterRecordList::Node* KVRenderCharacterRecordList::GetNodeAt(int index) const
{
    if (index < 0)
        return nullptr;
    Node* node = m_head;
    while (node && index-- > 0)
        node = node->next;
    return node;
}

int KVRenderCharacterRecordList::IndexOf(const KVRenderCharacterRecord* record) const
{
    int index = 0;
    for (const Node* node = m_head; node; node = node->next, ++index) {
        if (&node->record == record)
            return index;
    }
    return -1;
}

KVRenderCharacterRecordList::Node* KVRenderCharacterRecordList::NewNode(Node* prev, Node* next)
{
    Node* node = m_pool.New();
    node->record.Reset();
    node->prev = prev;
    node->next = next;
    if (prev)
        prev->next = node;
    else
        m_head = node;
    if (next)
        next->prev = node;
    else
        m_tail = node;
    ++m_count;
    return node;
}

KVRenderCharacterRecordList::Node* KVRenderCharacterRecordList::InsertBefore(Node* node)
{
    return node ? NewNode(node->prev, node) : NewNode(nullptr, m_head);
}

KVRenderCharacterRecordList::Node* KVRenderCharacterRecordList::InsertAfter(Node* node)
{
    return node ? NewNode(node, node->next) : NewNode(m_tail, nullptr);
}

void KVRenderCharacterRecordList::Remove(Node* node)
{
    if (!node)
        return;
    node->record.SetTextFormat(nullptr);
    if (node->prev)
        node->prev->next = node->next;
    else
        m_head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_tail = node->prev;
    m_pool.Delete(node);
    if (--m_count == 0)
        m_pool.FreeAll();
}

void KVRenderCharacterRecordList::RemoveAll()
{
    Node* node = m_head;
    while (node) {
        Node* next = node->next;
        node->record.SetTextFormat(nullptr);
        m_pool.Delete(node);
        node = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
    m_pool.FreeAll();
}
