// Stored forms shared by the undoable lists and maps, kept out of their headers with the archive.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVArchive;
class KVUndoObject;

struct KVUndoCollectionIO {
    static bool IsStoring(KVArchive& ar);
    // u32 version 1, then the count.
    static void WriteHeader(KVArchive& ar, uint32_t count);
    // Reads the version (archive exception 8 unless 1) and returns the count.
    static uint32_t ReadHeader(KVArchive& ar);
    static void Write(KVArchive& ar, uint32_t value);
    static void Write(KVArchive& ar, const KVString& text);
    static void Write(KVArchive& ar, KVUndoObject* object);
    static void Read(KVArchive& ar, uint32_t& value);
    static void Read(KVArchive& ar, KVString& text);
    // False when the stored object is not an undoable one (it is dropped); a stored null gives
    // true and a null object. A read object is undo-enabled and not yet referenced.
    static bool Read(KVArchive& ar, KVUndoObject*& object);
};
