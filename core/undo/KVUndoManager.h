// The process-wide undo state into which the active document binds its stacks, and the group,
// undo, redo and deferred-notification operations on it.
#pragma once

#include <cstdint>

#include "core/collections/KVPlainList.h"
#include "core/undo/KVChangeListener.h"

class KVChangeObject;
class KVListenerList;
class KVUndoStack;

// A caller's record: the second word becomes 0 when the outermost group opens and 1 when it closes.
struct KVUndoStatus {
    uint32_t m_user = 0;
    uint32_t m_closed = 0;
};

// A call of KVChangeListener::OnChange deferred until an undo or redo group has been applied.
struct KVPendingNotification {
    KVChangeListener* listener = nullptr;
    KVChangeObject* source = nullptr;
    KVChangeCode code = 0;
    KVChangeArg argument = 0;
    friend bool operator==(const KVPendingNotification&, const KVPendingNotification&) = default;
};

// Change codes the undo manager sends.
inline constexpr KVChangeCode kKVChangeUndone = 90;       // to an object after its change was undone
inline constexpr KVChangeCode kKVChangeRedone = 91;       // to an object after its change was redone
inline constexpr KVChangeCode kKVChangeUndoneOrRedone = 92;
inline constexpr KVChangeCode kKVChangeGroupClosed = 93;  // to the application-wide listeners

// The state is process-wide by design: one UI thread, one active document.
struct KVUndoManager {
    KVUndoStack* undoStack = nullptr;
    KVUndoStack* redoStack = nullptr;
    uint32_t* stampCounter = nullptr;
    uint32_t groupDepth = 0;
    uint32_t forceCount = 0;        // while non-zero recorders ignore the merge flag
    uint32_t suppressionCount = 0;  // while non-zero nothing is recorded and groups do nothing
    bool undoing = false;
    bool redoing = false;
    KVUndoStatus* status = nullptr;
    KVPlainList<KVPendingNotification> pending{16};
    KVListenerList* applicationListeners = nullptr;
    uint32_t notificationLock = 0;
};

KVUndoManager& GetUndoManager();

// Binds the active document's stacks and change-stamp counter (nulls unbind); resets the group
// depth, the suppression and force counts and the status record.
void BindUndoDocument(KVUndoStack* undoStack, KVUndoStack* redoStack, uint32_t* stampCounter);

bool BeginUndoGroup(const char16_t* actionName, KVUndoStatus* status = nullptr);
bool BeginUndoGroupById(uint32_t stringId, KVUndoStatus* status = nullptr);
void EndUndoGroup();
bool UndoLastAction();
bool RedoLastAction();
bool ClearRedoStack();

// Only while an undo or redo is applied: defers OnChange(source, code, argument) to the listener
// until the group has been applied. Placed before the first entry with the before code, else
// after the first with the after code (each when 0 or more), else at the tail; an entry equal
// to one already queued is not queued again.
bool QueueUndoNotification(KVChangeListener* listener, KVChangeObject* source, KVChangeCode code,
                           KVChangeArg argument, int32_t beforeCode = -1, int32_t afterCode = -1);

bool IsUndoing();
bool IsRedoing();
bool IsUndoRecording();  // a group is open and recording is not suppressed

void RaiseUndoForce();
void LowerUndoForce();
void RaiseUndoSuppression();
void LowerUndoSuppression();

// Marks the calling thread as a worker that builds objects of its own for its lifetime: nothing
// done on that thread records undo or sends notifications, since the undo manager and every
// listener belong to the UI thread.
struct KVWorkerThreadQuiet {
    KVWorkerThreadQuiet();
    ~KVWorkerThreadQuiet();
    KVWorkerThreadQuiet(const KVWorkerThreadQuiet&) = delete;
    KVWorkerThreadQuiet& operator=(const KVWorkerThreadQuiet&) = delete;
};
bool IsWorkerThreadQuiet();

// Raises the suppression count for its lifetime.
struct KVUndoSuppressor {
    KVUndoSuppressor() { RaiseUndoSuppression(); }
    ~KVUndoSuppressor() { LowerUndoSuppression(); }
    KVUndoSuppressor(const KVUndoSuppressor&) = delete;
    KVUndoSuppressor& operator=(const KVUndoSuppressor&) = delete;
};

// Raises the force count for its lifetime.
struct KVUndoForcer {
    KVUndoForcer() { RaiseUndoForce(); }
    ~KVUndoForcer() { LowerUndoForce(); }
    KVUndoForcer(const KVUndoForcer&) = delete;
    KVUndoForcer& operator=(const KVUndoForcer&) = delete;
};

// One named group for its lifetime.
class KVUndoGroup {
public:
    explicit KVUndoGroup(const char16_t* actionName, KVUndoStatus* status = nullptr)
        : m_open(BeginUndoGroup(actionName, status)) {}
    ~KVUndoGroup()
    {
        if (m_open)
            EndUndoGroup();
    }
    KVUndoGroup(const KVUndoGroup&) = delete;
    KVUndoGroup& operator=(const KVUndoGroup&) = delete;

private:
    bool m_open;
};
