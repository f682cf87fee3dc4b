// Loading guard: every object a stored list brought in must be of the list's class.
#pragma once

#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoObjectUndoList.h"

// A damaged file may name any stored class in any list: on an element that is not a T the list is
// emptied (so that nothing treats the stranger as a T) and the archive's wrong-kind error thrown.
template <class T>
void RequireListKind(KVUndoObjectUndoList& list)
{
    for (KVPOSITION pos = list.GetHeadPosition(); pos;) {
        if (!dynamic_cast<T*>(list.GetNext(pos))) {
            KVUndoSuppressor quiet;
            list.RemoveAll(false);
            ThrowArchiveException(KVArchiveException::badSchema);
        }
    }
}
