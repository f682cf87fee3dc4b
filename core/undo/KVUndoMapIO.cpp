// Stored forms of the undoable maps' keys and values.
#include <memory>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoHashMap.h"

bool KVUndoMapIO::IsStoring(KVArchive& ar) { return ar.IsStoring(); }

void KVUndoMapIO::WriteHeader(KVArchive& ar, uint32_t count)
{
    ar.WriteDWord(1);
    ar.WriteCount(count);
}

uint32_t KVUndoMapIO::ReadHeader(KVArchive& ar)
{
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    return ar.ReadCount();
}

void KVUndoMapIO::Write(KVArchive& ar, uint32_t value) { ar.WriteDWord(value); }

void KVUndoMapIO::Write(KVArchive& ar, const KVString& text) { ar.WriteString(text); }

void KVUndoMapIO::Write(KVArchive& ar, KVUndoObject* object) { ar.WriteObject(object); }

void KVUndoMapIO::Read(KVArchive& ar, uint32_t& value) { value = ar.ReadDWord(); }

void KVUndoMapIO::Read(KVArchive& ar, KVString& text) { text = ar.ReadString(); }

bool KVUndoMapIO::Read(KVArchive& ar, KVUndoObject*& object)
{
    std::unique_ptr<KVObject> read(ar.ReadObject());
    object = nullptr;
    if (!read)
        return true;
    auto* undoable = dynamic_cast<KVUndoObject*>(read.get());
    if (!undoable)
        return false;
    read.release();
    undoable->EnableUndo();
    object = undoable;
    return true;
}
