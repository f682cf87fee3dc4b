// The undoable map u32 → u32.
#include "core/undo/KVUndoMapDWORDToDWORD.h"

KV_IMPLEMENT_SERIAL(KVUndoMapDWORDToDWORD, KVUndoObject, 2018, 1)
