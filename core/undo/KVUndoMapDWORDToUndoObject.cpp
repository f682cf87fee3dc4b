// The undoable map u32 → undoable object.
#include "core/undo/KVUndoMapDWORDToUndoObject.h"

KV_IMPLEMENT_SERIAL(KVUndoMapDWORDToUndoObject, KVUndoObject, 2011, 1)

void KVUndoMapDWORDToUndoObject::SerializeMarked(KVArchive& ar)
{
    if (!KVUndoCollectionIO::IsStoring(ar))
        return;
    WriteEntries(ar, [](const auto& entry) { return entry.value && entry.value->IsMarked(); });
}
