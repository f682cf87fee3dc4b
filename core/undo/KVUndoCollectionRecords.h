// Old values recorded by the undoable collections: a slot held in the record (lists and
// u32-keyed maps) or an allocated key pair (text-keyed maps).
#pragma once

#include <cstdint>
#include <memory>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVUndoData.h"

class KVUndoObject;

// Held inside the record (value type 19). The record owns one reference on the object and the
// text copy, both given back by FreeSlotRecord.
struct KVUndoSlot {
    uint32_t key = 0;      // list index (-1 for head and tail) or map key
    uint32_t value = 0;    // old value of a u32 map
    KVUndoObject* object = nullptr;
    char16_t* text = nullptr;
};

// Allocated and owned by the record (value type 16) until the collection takes it back.
struct KVUndoKeyPair {
    KVString key;
    uint32_t value = 0;
    KVRef<KVUndoObject> object;
};

// Records a slot on the owner; the object gets a reference and the text is copied when recorded.
bool RecordSlotChange(KVUndoObject& owner, uint32_t code, uint32_t key, uint32_t value, KVUndoObject* object,
                      const char16_t* text = nullptr);
KVUndoSlot GetSlot(const KVUndoData& record);
// Releases the slot's object and frees its text.
void FreeSlotRecord(KVUndoData& record);

bool RecordPairChange(KVUndoObject& owner, uint32_t code, const KVString& key, uint32_t value, KVUndoObject* object);
// Hands the pair to the caller and clears the record's pointer.
std::unique_ptr<KVUndoKeyPair> TakePairRecord(KVUndoData& record);
