// Stored forms of the undoable collections' elements, keys and values.
#include "core/undo/KVUndoCollectionIO.h"

#include <memory>

#include "core/collections/FreeReadObject.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoObject.h"

bool KVUndoCollectionIO::IsStoring(KVArchive& ar) { return ar.IsStoring(); }

void KVUndoCollectionIO::WriteHeader(KVArchive& ar, uint32_t count)
{
    ar.WriteDWord(1);
    ar.WriteCount(count);
}

uint32_t KVUndoCollectionIO::ReadHeader(KVArchive& ar)
{
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    return ar.ReadCount();
}

void KVUndoCollectionIO::Write(KVArchive& ar, uint32_t value) { ar.WriteDWord(value); }

void KVUndoCollectionIO::Write(KVArchive& ar, const KVString& text) { ar.WriteString(text); }

void KVUndoCollectionIO::Write(KVArchive& ar, KVUndoObject* object) { ar.WriteObject(object); }

void KVUndoCollectionIO::Read(KVArchive& ar, uint32_t& value) { value = ar.ReadDWord(); }

void KVUndoCollectionIO::Read(KVArchive& ar, KVString& text) { text = ar.ReadString(); }

bool KVUndoCollectionIO::Read(KVArchive& ar, KVUndoObject*& object)
{
    std::unique_ptr<KVObject> read(ar.ReadObject());
    object = nullptr;
    if (!read)
        return true;
    auto* undoable = dynamic_cast<KVUndoObject*>(read.get());
    if (!undoable) {
        // A list or array read in its place owns nothing: what it holds goes with it.
        FreeReadObject(read.release());
        return false;
    }
    read.release();
    undoable->EnableUndo();
    object = undoable;
    return true;
}
