// The root of every counted script object: values and variable scopes.
#pragma once

#include <vector>

class KVDynamicObject {
public:
    KVDynamicObject() = default;
    KVDynamicObject(const KVDynamicObject&) = default;
    KVDynamicObject& operator=(const KVDynamicObject&) = default;
    virtual ~KVDynamicObject() = default;

    virtual int AddRef() { return 1; }
    virtual void Clear() {}
    virtual int Release() { return 1; }

    // For the cycle collector: the count of references held on the object, or -1 when it is not
    // counted (or its count stuck at the top) and so must never be taken for garbage.
    virtual int GetHeldCount() const { return -1; }
    // Appends the counted objects this one holds, once per count it holds on each. An edge left out
    // only keeps its target alive; an edge that holds no count must never be listed.
    virtual void CollectHeldObjects(std::vector<KVDynamicObject*>& out) const { (void)out; }
};
