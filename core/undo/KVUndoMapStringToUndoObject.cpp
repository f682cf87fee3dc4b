// The undoable map text → undoable object.
#include "core/undo/KVUndoMapStringToUndoObject.h"

KV_IMPLEMENT_SERIAL(KVUndoMapStringToUndoObject, KVUndoObject, 2013, 1)
