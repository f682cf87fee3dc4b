// The base of every undoable model class: reference count, change stamp and the recorders.
#pragma once

#include <cstdint>

#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoData.h"

class KVUndoObject : public KVChangeObject {
    KV_DECLARE_RUNTIME_CLASS(KVUndoObject)
public:
    static constexpr uint32_t kUndoEnabled = 0x1;       // changes are recorded; the last Release deletes
    static constexpr uint32_t kMark = 0x80000000;       // mark of the dictionary's merge and of SerializeMarked

    KVUndoObject() = default;
    // A copy starts unshared, unmarked and not undo-enabled.
    KVUndoObject(const KVUndoObject& other) : KVChangeObject(other) {}
    KVUndoObject& operator=(const KVUndoObject& other)
    {
        KVChangeObject::operator=(other);
        return *this;
    }
    ~KVUndoObject() override;

    void EnableUndo() { m_objectFlags |= kUndoEnabled; }
    bool IsUndoEnabled() const { return (m_objectFlags & kUndoEnabled) != 0; }
    uint32_t GetObjectFlags() const { return m_objectFlags; }
    void SetObjectFlags(uint32_t flags) { m_objectFlags = flags; }
    void ModifyObjectFlags(uint32_t remove, uint32_t add) { m_objectFlags = (m_objectFlags & ~remove) | add; }
    bool IsMarked() const { return (m_objectFlags & kMark) != 0; }
    void SetMark(bool mark) { ModifyObjectFlags(kMark, mark ? kMark : 0); }
    uint32_t GetChangeStamp() const { return m_changeStamp; }
    uint32_t GetRefCount() const { return m_refCount; }

    // Returns the new count.
    virtual uint32_t AddRef();
    // Frees what the record owns, then resets it. Overrides free their own kinds of old value
    // and call the base last.
    virtual void FreeUndoData(KVUndoData& record);
    // Lowers the count (not below 0); an undo-enabled object deletes itself at 0. Returns the new count.
    virtual uint32_t Release();
    virtual void OnUpdate(uint32_t code, KVChangeArg context);
    // Restores the change the record describes, usually through the setter that recorded it.
    virtual void ApplyUndo(KVUndoData& record) = 0;

    // Recorders: each records the old value under the change code inside the open group and
    // returns whether a record was made. A null action name leaves the group's name alone;
    // the ById forms load it from the string table (0: none).
    bool RecordByteChange(uint8_t oldValue, uint32_t code, const char16_t* actionName = nullptr, bool merge = false);
    bool RecordBoolChange(bool oldValue, uint32_t code, const char16_t* actionName = nullptr, bool merge = false);
    bool RecordBoolChangeById(bool oldValue, uint32_t code, uint32_t nameId, bool merge = false);
    bool RecordDoubleChange(double oldValue, uint32_t code, const char16_t* actionName = nullptr, bool merge = false);
    bool RecordDoubleChangeById(double oldValue, uint32_t code, uint32_t nameId, bool merge = false);
    bool RecordDWordChange(uint32_t oldValue, uint32_t code, const char16_t* actionName = nullptr, bool merge = false);
    bool RecordDWordChangeById(uint32_t oldValue, uint32_t code, uint32_t nameId, bool merge = false);
    // Only the first 8 values are recorded.
    bool RecordDWordArrayChange(const uint32_t* values, uint32_t count, uint32_t code,
                                const char16_t* actionName = nullptr, bool merge = false);
    bool RecordDWordArrayChangeById(const uint32_t* values, uint32_t count, uint32_t code, uint32_t nameId,
                                    bool merge = false);
    bool RecordLongChange(int32_t oldValue, uint32_t code, const char16_t* actionName = nullptr, bool merge = false);
    bool RecordLongChangeById(int32_t oldValue, uint32_t code, uint32_t nameId, bool merge = false);
    bool RecordPointChange(const KVPoint& oldValue, uint32_t code, const char16_t* actionName = nullptr, bool merge = false);
    bool RecordRectChange(const KVRect& oldValue, uint32_t code, const char16_t* actionName = nullptr, bool merge = false);
    bool RecordSizeChange(const KVUndoSize& oldValue, uint32_t code, const char16_t* actionName = nullptr,
                          bool merge = false);
    // The record passes to this object's FreeUndoData when true; the caller keeps it when false.
    bool RecordPointerChange(void* ownedRecord, uint32_t code, const char16_t* actionName = nullptr, bool merge = false);
    bool RecordPointerChangeById(void* ownedRecord, uint32_t code, uint32_t nameId, bool merge = false);
    // The text is copied (null records an empty text).
    bool RecordStringChange(const char16_t* oldText, uint32_t code, const char16_t* actionName = nullptr,
                            bool merge = false);
    bool RecordStringChangeById(const char16_t* oldText, uint32_t code, uint32_t nameId, bool merge = false);
    // The bytes are copied: inside the record up to 32, else onto the heap.
    bool RecordBufferChange(const void* bytes, uint32_t count, uint32_t code, const char16_t* actionName = nullptr,
                            bool merge = false);
    bool RecordBufferChangeById(const void* bytes, uint32_t count, uint32_t code, uint32_t nameId, bool merge = false);
    // A reference is taken on the recorded object (which may be null).
    bool RecordObjectChange(KVUndoObject* oldObject, uint32_t code, const char16_t* actionName = nullptr,
                            bool merge = false);
    bool RecordObjectChangeById(KVUndoObject* oldObject, uint32_t code, uint32_t nameId, bool merge = false);

private:
    template <class Fill>
    bool Record(uint32_t code, KVUndoValueType type, const char16_t* actionName, bool merge, Fill&& fill);

    uint32_t m_changeStamp = 0;
    uint32_t m_objectFlags = 0;
    uint32_t m_refCount = 0;
};
