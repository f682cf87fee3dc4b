// Storing and loading script values (a value, its payload and its visible members) through an archive.
#pragma once

#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVRenderActionObject.h"

class KVArchive;

// One value record: u32 version 1, u32 type tag, the payload (a string; for a reference the kind of
// the designated object and that object's own record; else 8 raw bytes), then the visible members.
// Loading creates the designated objects owned by `owner` (which may be null).
void SerializeActionValue(KVArchive& ar, KVRenderActionObject& value, KVActionRuntime* owner);

// The same record written for an object itself (its tag, payload and members), as a referenced
// object or a class's own script-object part is stored; loading appends the stored members.
void SerializeActionObjectPart(KVArchive& ar, KVRenderActionObject& object, KVActionRuntime* owner);

// Where a record sits in one store or load: its nesting depth and the records written so far.
// Deep nesting is refused when read and not written; a walk that has written 100,000 records
// writes no more, so shared or cyclic objects cannot make a save run forever.
struct KVActionValueWalk {
    static constexpr int kMaxDepth = 32;
    static constexpr uint32_t kMaxRecords = 100'000;

    int depth = 0;
    uint32_t* records = nullptr;

    KVActionValueWalk Deeper() const { return {depth + 1, records}; }
    // Counts a record to be written; true when it must be left out.
    bool StoreExhausted() const { return depth >= kMaxDepth || (records && (*records)++ >= kMaxRecords); }
    // One level more than a store writes: the record that stands for what was left out.
    bool LoadExhausted() const { return depth > kMaxDepth; }
};

// The same inside another record.
void SerializeActionValueAt(KVArchive& ar, KVRenderActionObject& value, KVActionRuntime* owner, KVActionValueWalk walk);
void SerializeActionObjectPartAt(KVArchive& ar, KVRenderActionObject& object, KVActionRuntime* owner,
                                 KVActionValueWalk walk);

// A new counted object of the given class, owned by the runtime when there is one.
template <class T>
KVRef<T> NewCountedActionObject(KVActionRuntime* owner)
{
    if (owner)
        return owner->Create<T>();
    T* object = new T();
    object->SetFlags(static_cast<uint16_t>(object->GetFlags() | kValueHeap));
    return KVRef<T>(object);
}
