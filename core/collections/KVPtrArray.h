// Growable arrays of untyped and typed pointers; not stored.
#pragma once

#include "core/collections/KVArray.h"

class KVPtrArray : public KVArray<void*, void*> {
    KV_DECLARE_RUNTIME_CLASS(KVPtrArray)
public:
    KVPtrArray() : KVArray(32) {}
    explicit KVPtrArray(int growBy) : KVArray(growBy) {}

    // Pointers have no stored form.
    void Serialize(KVArchive&) override {}
};

// Typed access over a pointer array.
template <class T>
class KVTypedPtrArray : public KVPtrArray {
public:
    using KVPtrArray::KVPtrArray;

    T* GetAt(int index) const { return static_cast<T*>(KVPtrArray::GetAt(index)); }
    T* operator[](int index) const { return GetAt(index); }
    void SetAt(int index, T* value) { KVPtrArray::SetAt(index, value); }
    void SetAtGrow(int index, T* value) { KVPtrArray::SetAtGrow(index, value); }
    int Add(T* value) { return KVPtrArray::Add(value); }
    void InsertAt(int index, T* value, int count = 1) { KVPtrArray::InsertAt(index, value, count); }
};
