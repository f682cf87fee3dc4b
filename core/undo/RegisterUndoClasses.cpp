// The stored undoable classes, entered in the class registry at start-up.
#include "core/undo/RegisterUndoClasses.h"

#include "core/undo/KVNamedUndoObject.h"
#include "core/undo/KVStringUndoList.h"
#include "core/undo/KVUndoMapDWORDToDWORD.h"
#include "core/undo/KVUndoMapDWORDToUndoObject.h"
#include "core/undo/KVUndoMapStringToDWORD.h"
#include "core/undo/KVUndoMapStringToUndoObject.h"
#include "core/undo/KVUndoObjectUndoList.h"

void RegisterUndoClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVNamedUndoObject));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVStringUndoList));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVUndoMapDWORDToUndoObject));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVUndoMapStringToDWORD));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVUndoMapStringToUndoObject));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVUndoObjectUndoList));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVUndoMapDWORDToDWORD));
}
