// The undoable list of layouts: a presentation's variations and a stop's nested layouts.
#pragma once

#include "core/undo/KVNamedUndoObjectList.h"

class KVPresentationLayout;

class KVPresentationLayoutList : public KVNamedUndoObjectList {
public:
    using KVNamedUndoObjectList::KVNamedUndoObjectList;
    KVPresentationLayout* GetLayoutAt(KVPOSITION pos) const;
    KVPresentationLayout* GetNextLayout(KVPOSITION& pos) const;
    // Appends clones of the other list's layouts.
    void CopyFrom(const KVPresentationLayoutList& other);
};
