// The undoable lists of acts and points.
#pragma once

#include "core/undo/KVNamedUndoObjectList.h"

class KVChangeListener;
class KVPresentationPoint;
class KVPresentationSection;

class KVPresentationSectionList : public KVNamedUndoObjectList {
public:
    using KVNamedUndoObjectList::KVNamedUndoObjectList;
    KVPresentationSection* GetSectionAt(KVPOSITION pos) const;
    KVPresentationSection* GetNextSection(KVPOSITION& pos) const;
};

class KVPresentationPointList : public KVNamedUndoObjectList {
public:
    using KVNamedUndoObjectList::KVNamedUndoObjectList;
    KVPresentationPoint* GetPointAt(KVPOSITION pos) const;
    KVPresentationPoint* GetNextPoint(KVPOSITION& pos) const;
    // Empties this list (recorded) and appends a clone of every point of the other, each
    // listened to by the listener.
    void CopyFrom(const KVPresentationPointList& other, KVChangeListener* listener);
};
