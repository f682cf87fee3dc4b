// Listener lists and their re-entrant dispatch.
#include "core/undo/KVListenerList.h"

#include <algorithm>

void KVListenerList::Init(int blockSize)
{
    m_list.Clear();
    m_list.SetBlockSize(blockSize);
    m_deferred.clear();
    m_depth = 0;
}

KVPOSITION KVListenerList::Add(KVChangeListener* listener)
{
    return m_list.AddTail(listener);
}

bool KVListenerList::AddUnique(KVChangeListener* listener)
{
    if (Contains(listener)) {
        auto pending = std::find(m_deferred.begin(), m_deferred.end(), listener);
        if (pending != m_deferred.end())
            m_deferred.erase(pending);
        return false;
    }
    Add(listener);
    return true;
}

bool KVListenerList::Remove(KVChangeListener* listener)
{
    if (!Contains(listener))
        return false;
    if (m_depth == 0)
        Unlink(listener);
    else if (!IsRemovalPending(listener))
        m_deferred.push_back(listener);
    return true;
}

void KVListenerList::RemoveAll()
{
    if (m_depth == 0) {
        m_list.Clear();
        return;
    }
    // Nodes must outlive the running walk: defer every removal instead.
    for (KVPOSITION pos = m_list.GetHeadPosition(); pos;) {
        KVChangeListener* listener = m_list.GetNext(pos);
        if (!IsRemovalPending(listener))
            m_deferred.push_back(listener);
    }
}

bool KVListenerList::Contains(const KVChangeListener* listener) const
{
    for (KVPOSITION pos = m_list.GetHeadPosition(); pos;) {
        if (m_list.GetNext(pos) == listener)
            return true;
    }
    return false;
}

bool KVListenerList::IsRemovalPending(const KVChangeListener* listener) const
{
    return std::find(m_deferred.begin(), m_deferred.end(), listener) != m_deferred.end();
}

void KVListenerList::Dispatch(KVChangeCode code, KVChangeObject* source, KVChangeArg argument)
{
    Enter();
    struct LeaveGuard {
        KVListenerList& list;
        ~LeaveGuard() { list.Leave(); }
    } guard{*this};

    KVPOSITION pos = m_list.GetHeadPosition();
    // A nested dispatch may start on a listener whose removal is already pending.
    while (pos && !m_deferred.empty() && IsRemovalPending(m_list.GetAt(pos)))
        pos = KVPlainList<KVChangeListener*>::Next(pos);
    while (pos) {
        KVChangeListener* listener = m_list.GetAt(pos);
        if (listener && listener->GetEnableCount() >= 1)
            listener->OnChange(source, code, argument);
        pos = KVPlainList<KVChangeListener*>::Next(pos);
        while (pos && !m_deferred.empty() && IsRemovalPending(m_list.GetAt(pos)))
            pos = KVPlainList<KVChangeListener*>::Next(pos);
    }
}

void KVListenerList::Enter()
{
    if (m_depth == 0)
        m_deferred.reserve(static_cast<size_t>(m_list.GetCount()));
    ++m_depth;
}

void KVListenerList::Leave()
{
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    m_depth = 0;
    std::vector<KVChangeListener*> removals;
    removals.swap(m_deferred);
    for (KVChangeListener* listener : removals)
        Unlink(listener);
}

void KVListenerList::Unlink(KVChangeListener* listener)
{
    if (KVPOSITION pos = m_list.Find(listener))
        m_list.RemoveAt(pos);
}
