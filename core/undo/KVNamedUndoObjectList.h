// An undoable list of named objects kept in ordinal name order.
#pragma once

#include "core/undo/KVNamedUndoObject.h"
#include "core/undo/KVUndoObjectUndoList.h"

class KVNamedUndoObjectList : public KVUndoObjectUndoList {
public:
    using KVUndoObjectUndoList::KVUndoObjectUndoList;
    ~KVNamedUndoObjectList() override;

    // The first object whose name equals the text exactly, or null.
    KVPOSITION FindByName(const char16_t* name) const;
    // Before the first object whose name sorts after the object's (by UTF-16 code unit), else
    // at the tail; null and nothing added when an equal name is present.
    KVPOSITION AddSorted(KVNamedUndoObject* object);
    // Takes the object out and puts it back in name order; nothing when it is absent.
    void Resort(KVNamedUndoObject* object);

    KVNamedUndoObject* GetNamedAt(KVPOSITION pos) const;

private:
    // The node to insert before (null: the tail); `equal` tells whether the name is present.
    KVPOSITION FindSortedPlace(const KVString& name, bool* equal) const;
};
