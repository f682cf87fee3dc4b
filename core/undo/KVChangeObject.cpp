// Change sources, the application-wide listener list and the notification lock.
#include "core/undo/KVChangeObject.h"

#include "core/undo/KVUndoManager.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVChangeObject, KVObject)

KVChangeListener::~KVChangeListener() = default;

void KVChangeListener::OnChange(KVChangeObject*, KVChangeCode, KVChangeArg) {}

KVChangeObject::~KVChangeObject()
{
    // A document's change object that dies while active must not leave the global list dangling.
    ClearApplicationListenerList(&m_listeners);
}

bool KVChangeObject::AddListener(KVChangeListener* listener)
{
    return m_listeners.AddUnique(listener);
}

bool KVChangeObject::RemoveListener(KVChangeListener* listener)
{
    return m_listeners.Remove(listener);
}

void KVChangeObject::RemoveAllListeners()
{
    m_listeners.RemoveAll();
}

void KVChangeObject::NotifyChange(KVChangeCode code, KVChangeArg argument)
{
    if (IsWorkerThreadQuiet() || GetUndoManager().notificationLock != 0 || m_suspendCount != 0)
        return;
    m_listeners.Dispatch(code, this, argument);
    KVListenerList* global = GetUndoManager().applicationListeners;
    if (global && global != &m_listeners)
        global->Dispatch(code, this, argument);
}

void NotifyGlobalChange(KVChangeCode code, KVChangeArg argument)
{
    if (IsWorkerThreadQuiet())
        return;
    KVUndoManager& manager = GetUndoManager();
    if (!manager.applicationListeners || manager.notificationLock != 0)
        return;
    manager.applicationListeners->Dispatch(code, nullptr, argument);
}

void SetApplicationListenerList(KVListenerList* list)
{
    GetUndoManager().applicationListeners = list;
}

void ClearApplicationListenerList(const KVListenerList* list)
{
    KVUndoManager& manager = GetUndoManager();
    if (manager.applicationListeners == list)
        manager.applicationListeners = nullptr;
}

KVListenerList* GetApplicationListenerList()
{
    return GetUndoManager().applicationListeners;
}

void RaiseNotificationLock()
{
    ++GetUndoManager().notificationLock;
}

void LowerNotificationLock()
{
    KVUndoManager& manager = GetUndoManager();
    if (manager.notificationLock > 0)
        --manager.notificationLock;
}

uint32_t GetNotificationLock()
{
    return GetUndoManager().notificationLock;
}
