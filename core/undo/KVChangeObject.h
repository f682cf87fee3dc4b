// A source of change notifications, and the application-wide notification.
#pragma once

#include "core/object/KVObject.h"
#include "core/undo/KVChangeListener.h"
#include "core/undo/KVListenerList.h"

class KVChangeObject : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(KVChangeObject)
public:
    KVChangeObject() : m_listeners(16) {}
    // A copy starts with no listeners of its own.
    KVChangeObject(const KVChangeObject& other) : KVObject(other), m_listeners(16) {}
    KVChangeObject& operator=(const KVChangeObject&) { return *this; }
    // Frees the list without calling anybody.
    ~KVChangeObject() override;

    // True when appended; false when already present (a pending removal of it is cancelled).
    bool AddListener(KVChangeListener* listener);
    // False when absent; during a dispatch the removal happens when the outermost one ends.
    bool RemoveListener(KVChangeListener* listener);
    void RemoveAllListeners();

    // Sends to this object's listeners, then to the application-wide listeners, unless the
    // notification lock or this object's suspend count is raised.
    void NotifyChange(KVChangeCode code, KVChangeArg argument);

    // While the suspend count is non-zero the object sends nothing.
    uint32_t GetSuspendCount() const { return m_suspendCount; }
    void SuspendNotifications() { ++m_suspendCount; }
    void ResumeNotifications()
    {
        if (m_suspendCount > 0)
            --m_suspendCount;
    }

    KVListenerList& GetListenerList() { return m_listeners; }
    const KVListenerList& GetListenerList() const { return m_listeners; }

private:
    KVListenerList m_listeners;
    uint32_t m_suspendCount = 0;
};

// Sends to the application-wide listeners alone (source null), unless there are none or the
// notification lock is raised.
void NotifyGlobalChange(KVChangeCode code, KVChangeArg argument);

// The application-wide listener list: the active document's change object's own list.
void SetApplicationListenerList(KVListenerList* list);
// Clears it only when it is still the given list.
void ClearApplicationListenerList(const KVListenerList* list);
KVListenerList* GetApplicationListenerList();

// While the notification lock is raised no notification of any kind is sent.
void RaiseNotificationLock();
void LowerNotificationLock();
uint32_t GetNotificationLock();

struct KVNotificationLockGuard {
    KVNotificationLockGuard() { RaiseNotificationLock(); }
    ~KVNotificationLockGuard() { LowerNotificationLock(); }
    KVNotificationLockGuard(const KVNotificationLockGuard&) = delete;
    KVNotificationLockGuard& operator=(const KVNotificationLockGuard&) = delete;
};
