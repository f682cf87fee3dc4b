// A list of named objects kept in name order, searched by name or full name. It owns nothing
// unless DeleteAll is called.
#pragma once

#include "core/collections/KVObList.h"
#include "core/string/KVString.h"

class KVNamedObject;

class KVNamedObjectList : public KVObList {
public:
    explicit KVNamedObjectList(int blockSize = 10) : KVObList(blockSize) {}

    // The first object whose name, or else whose full name, equals the text exactly; null when
    // none does.
    KVPOSITION FindByName(const KVString& name) const;
    // Before the first object whose name sorts after the object's (code-unit order), else at the
    // tail. Null, and nothing added, when an object of that name is present.
    KVPOSITION AddSorted(KVNamedObject* object);
    // Deletes every object, then empties the list.
    void DeleteAll();

    // The named object at a position (null for an object of another class).
    static KVNamedObject* NamedAt(const KVObList& list, KVPOSITION pos);
};
