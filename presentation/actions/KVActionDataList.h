// The undoable list of a point action's action data.
#pragma once

#include "core/undo/KVNamedUndoObjectList.h"
#include "presentation/actions/KVActionData.h"

class KVActionDataList : public KVNamedUndoObjectList {
public:
    using KVNamedUndoObjectList::KVNamedUndoObjectList;

    KVActionData* GetDataAt(KVPOSITION pos) const { return static_cast<KVActionData*>(GetAt(pos)); }
    // The first data whose container name equals the text exactly, or null.
    KVPOSITION FindByContainerName(const KVString& name) const;
};
