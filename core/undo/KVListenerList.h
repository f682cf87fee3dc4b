// A list of listeners that tolerates listeners being added and removed while it dispatches.
#pragma once

#include <vector>

#include "core/collections/KVPlainList.h"
#include "core/undo/KVChangeListener.h"

class KVListenerList {
public:
    explicit KVListenerList(int blockSize = 16) : m_list(blockSize) {}
    KVListenerList(const KVListenerList&) = delete;
    KVListenerList& operator=(const KVListenerList&) = delete;

    // No listeners, no pending removals.
    void Init(int blockSize);

    // Appends at the tail without looking for duplicates.
    KVPOSITION Add(KVChangeListener* listener);
    // Appends when absent (true); when present, cancels a pending removal of it (false).
    bool AddUnique(KVChangeListener* listener);
    // False when absent. During a dispatch the removal waits for the outermost dispatch to end.
    bool Remove(KVChangeListener* listener);
    // Empties the list and frees its blocks; during a dispatch every listener's removal waits.
    void RemoveAll();

    // Calls every enabled listener from the head; listeners added meanwhile are reached, those
    // removed meanwhile are not called again.
    void Dispatch(KVChangeCode code, KVChangeObject* source, KVChangeArg argument);

    bool Contains(const KVChangeListener* listener) const;
    bool IsRemovalPending(const KVChangeListener* listener) const;
    int GetCount() const { return m_list.GetCount(); }
    bool IsEmpty() const { return m_list.IsEmpty(); }
    bool HasBlocks() const { return m_list.HasBlocks(); }
    bool IsDispatching() const { return m_depth > 0; }
    uint32_t GetDispatchDepth() const { return m_depth; }

private:
    void Enter();
    void Leave();
    void Unlink(KVChangeListener* listener);

    KVPlainList<KVChangeListener*> m_list;
    std::vector<KVChangeListener*> m_deferred;  // removals waiting for the dispatch to end
    uint32_t m_depth = 0;
};
