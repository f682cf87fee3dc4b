// The undoable map text → u32.
#include "core/undo/KVUndoMapStringToDWORD.h"

KV_IMPLEMENT_SERIAL(KVUndoMapStringToDWORD, KVUndoObject, 2012, 1)
