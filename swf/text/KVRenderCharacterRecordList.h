// The list of a text field's character records: nodes from blocks of 256, each node holding its
// links and one record.
#pragma once

#include "core/collections/KVPlex.h"
#include "swf/text/KVRenderCharacterRecord.h"

struct KVRenderCharacterRecordNode {
    KVRenderCharacterRecordNode* next = nullptr;
    KVRenderCharacterRecordNode* prev = nullptr;
    KVRenderCharacterRecord record;
};

class KVRenderCharacterRecordList {
public:
    using Node = KVRenderCharacterRecordNode;
    static constexpr int kBlockSize = 256;

    KVRenderCharacterRecordList() : m_pool(kBlockSize) {}
    KVRenderCharacterRecordList(const KVRenderCharacterRecordList&) = delete;
    KVRenderCharacterRecordList& operator=(const KVRenderCharacterRecordList&) = delete;
    ~KVRenderCharacterRecordList() { RemoveAll(); }

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    bool HasBlocks() const { return m_pool.HasBlocks(); }
    Node* GetHead() const { return m_head; }
    Node* GetTail() const { return m_tail; }
    // Null past the end.
    Node* GetNodeAt(int index) const;
    // -1 when the record is not in the list.
    int IndexOf(const KVRenderCharacterRecord* record) const;

    // Each takes a node whose record is in the initial state.
    Node* Append() { return InsertAfter(nullptr); }
    // Before the node; at the head for null.
    Node* InsertBefore(Node* node);
    // After the node; at the tail for null.
    Node* InsertAfter(Node* node);
    // Releases the record's format, unlinks the node and gives it back; the last removal frees
    // the node blocks.
    void Remove(Node* node);
    // Releases every record's format, empties the list and frees the blocks.
    void RemoveAll();

private:
    Node* NewNode(Node* prev, Node* next);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
    KVNodePool<Node> m_pool;
};
