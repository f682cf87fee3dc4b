// Undo groups, undo and redo of the newest group, and the notifications deferred meanwhile.
#include "core/undo/KVUndoManager.h"

#include "core/string/KVString.h"
#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoObject.h"
#include "core/undo/KVUndoStack.h"

KVUndoManager& GetUndoManager()
{
    // Never destroyed, so that change objects that outlive static destruction can still look.
    static KVUndoManager* manager = new KVUndoManager;
    return *manager;
}

void BindUndoDocument(KVUndoStack* undoStack, KVUndoStack* redoStack, uint32_t* stampCounter)
{
    KVUndoManager& m = GetUndoManager();
    m.undoStack = undoStack;
    m.redoStack = redoStack;
    m.stampCounter = stampCounter;
    m.groupDepth = 0;
    m.suppressionCount = 0;
    m.forceCount = 0;
    m.status = nullptr;
}

bool IsUndoing() { return GetUndoManager().undoing; }
bool IsRedoing() { return GetUndoManager().redoing; }

namespace {

thread_local int t_workerQuiet = 0;

} // namespace

KVWorkerThreadQuiet::KVWorkerThreadQuiet()
{
    ++t_workerQuiet;
}

KVWorkerThreadQuiet::~KVWorkerThreadQuiet()
{
    --t_workerQuiet;
}

bool IsWorkerThreadQuiet()
{
    return t_workerQuiet > 0;
}

bool IsUndoRecording()
{
    if (IsWorkerThreadQuiet())
        return false;
    const KVUndoManager& m = GetUndoManager();
    return m.undoStack && m.stampCounter && m.groupDepth > 0 && m.suppressionCount == 0;
}

void RaiseUndoForce() { ++GetUndoManager().forceCount; }

void LowerUndoForce()
{
    KVUndoManager& m = GetUndoManager();
    if (m.forceCount > 0)
        --m.forceCount;
}

void RaiseUndoSuppression() { ++GetUndoManager().suppressionCount; }

void LowerUndoSuppression()
{
    KVUndoManager& m = GetUndoManager();
    if (m.suppressionCount > 0)
        --m.suppressionCount;
}

namespace {

void ClearRedoRecords(KVUndoStack& redo)
{
    KVUndoSuppressor suppress;
    redo.Clear();
}

// Applies the newest group of the source onto the destination as one new group.
void ApplyGroup(KVUndoStack& source, KVUndoStack& destination, KVChangeCode appliedCode)
{
    // Nothing to apply: no empty group is left on the destination either.
    if (source.IsEmpty())
        return;

    KVUndoData* newHead = &destination.PushNew();
    newHead->m_flags |= KVUndoData::kGroupHead;

    KVString name;
    bool reachedHead = false;
    while (!source.IsEmpty()) {
        KVUndoData& record = *source.Head();
        name = record.m_actionName;
        reachedHead = record.IsGroupHead();
        if (KVRef<KVUndoObject> object = record.m_object) {
            // The local reference is the record's own, released after the notifications.
            object->ApplyUndo(record);
            object->FreeUndoData(record);
            object->NotifyChange(appliedCode, 0);
            object->NotifyChange(kKVChangeUndoneOrRedone, 0);
        }
        if (reachedHead)
            break;
        source.PopHead();
    }

    if (newHead->GetObject()) {
        newHead->m_actionName = name;
    } else if (destination.Head() == newHead) {
        destination.PopHead();
    }
    if (reachedHead)
        source.PopHead();
}

void RunPendingNotifications()
{
    KVPlainList<KVPendingNotification>& pending = GetUndoManager().pending;
    // Entries queued by these calls run too, rather than waiting for an unrelated later undo.
    while (!pending.IsEmpty()) {
        KVPendingNotification entry = pending.RemoveHead();
        if (entry.listener)
            entry.listener->OnChange(entry.source, entry.code, entry.argument);
    }
}

// Clears the flag and restores the depth even when a handler throws.
struct ApplyingScope {
    bool& flag;
    uint32_t& depth;
    uint32_t savedDepth;
    ~ApplyingScope()
    {
        flag = false;
        depth = savedDepth;
    }
};

// Undo and redo are not re-entrant: a listener that asks for either while a group is applied is
// refused.
bool CanApplyGroup(const KVUndoManager& m)
{
    return m.undoStack && m.redoStack && m.stampCounter && !m.undoing && !m.redoing;
}

} // namespace

bool BeginUndoGroup(const char16_t* actionName, KVUndoStatus* status)
{
    KVUndoManager& m = GetUndoManager();
    if (m.undoing || m.redoing || m.suppressionCount != 0)
        return true;
    if (!m.undoStack || !m.stampCounter)
        return false;
    if (m.groupDepth > 0) {
        ++m.groupDepth;
        return true;
    }
    m.groupDepth = 1;
    KVUndoData* head = m.undoStack->Head();
    if (!head || head->GetObject())
        head = &m.undoStack->PushNew();
    head->m_flags |= KVUndoData::kGroupHead;
    head->m_actionName = actionName;
    ++*m.stampCounter;
    if (m.redoStack)
        ClearRedoRecords(*m.redoStack);
    m.status = status;
    if (status)
        status->m_closed = 0;
    return true;
}

bool BeginUndoGroupById(uint32_t stringId, KVUndoStatus* status)
{
    KVString name;
    if (stringId != 0)
        name.LoadString(stringId);
    return BeginUndoGroup(name, status);
}

void EndUndoGroup()
{
    KVUndoManager& m = GetUndoManager();
    if (m.undoing || m.redoing || m.suppressionCount != 0 || !m.undoStack || !m.stampCounter)
        return;
    if (m.groupDepth == 0)
        return;
    if (m.groupDepth > 1) {
        --m.groupDepth;
        return;
    }
    m.groupDepth = 0;
    m.suppressionCount = 0;
    m.forceCount = 0;
    KVUndoData* head = m.undoStack->Head();
    const bool empty = head && head->IsGroupHead() && !head->GetObject();
    if (empty)
        m.undoStack->PopHead();
    if (m.status) {
        m.status->m_closed = 1;
        m.status = nullptr;
    }
    // The argument tells the listeners whether the group kept a step.
    NotifyGlobalChange(kKVChangeGroupClosed, empty ? 0 : 1);
}

bool UndoLastAction()
{
    KVUndoManager& m = GetUndoManager();
    if (!CanApplyGroup(m))
        return false;
    ++*m.stampCounter;
    m.undoing = true;
    ApplyingScope scope{m.undoing, m.groupDepth, m.groupDepth};
    ApplyGroup(*m.undoStack, *m.redoStack, kKVChangeUndone);
    RunPendingNotifications();
    return true;
}

bool RedoLastAction()
{
    KVUndoManager& m = GetUndoManager();
    if (!CanApplyGroup(m))
        return false;
    ++*m.stampCounter;
    m.redoing = true;
    ApplyingScope scope{m.redoing, m.groupDepth, m.groupDepth};
    // The recorders record the inverse onto the undo stack as within an open group.
    m.groupDepth = 1;
    ApplyGroup(*m.redoStack, *m.undoStack, kKVChangeRedone);
    m.groupDepth = scope.savedDepth;
    RunPendingNotifications();
    return true;
}

bool ClearRedoStack()
{
    KVUndoManager& m = GetUndoManager();
    if (!m.redoStack)
        return false;
    // While a group is applied the redo stack holds the group being built.
    if (m.undoing || m.redoing)
        return false;
    ClearRedoRecords(*m.redoStack);
    return true;
}

bool QueueUndoNotification(KVChangeListener* listener, KVChangeObject* source, KVChangeCode code,
                           KVChangeArg argument, int32_t beforeCode, int32_t afterCode)
{
    KVUndoManager& m = GetUndoManager();
    if (!m.undoing && !m.redoing)
        return false;
    KVPendingNotification entry{listener, source, code, argument};
    KVPlainList<KVPendingNotification>& pending = m.pending;
    if (pending.Find(entry))
        return true;

    auto findCode = [&pending](int32_t wanted) -> KVPOSITION {
        if (wanted < 0)
            return nullptr;
        for (KVPOSITION pos = pending.GetHeadPosition(); pos; pos = KVPlainList<KVPendingNotification>::Next(pos)) {
            if (pending.GetAt(pos).code == static_cast<KVChangeCode>(wanted))
                return pos;
        }
        return nullptr;
    };
    if (KVPOSITION before = findCode(beforeCode))
        pending.InsertBefore(before, entry);
    else if (KVPOSITION after = findCode(afterCode))
        pending.InsertAfter(after, entry);
    else
        pending.AddTail(entry);
    return true;
}
