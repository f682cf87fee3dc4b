// The root of every counted script object: values and variable scopes.
#pragma once

#include <cstdint>
#include <vector>

class KVDynamicObject {
public:
    KVDynamicObject() = default;
    // A copy is a new object: it is not in its runtime's list of objects.
    KVDynamicObject(const KVDynamicObject&) {}
    KVDynamicObject& operator=(const KVDynamicObject&) { return *this; }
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

    // Where the owning runtime lists the object (kNotListed when it does not).
    static constexpr uint32_t kNotListed = UINT32_MAX;
    uint32_t GetListIndex() const { return m_listIndex; }
    void SetListIndex(uint32_t index) { m_listIndex = index; }

private:
    uint32_t m_listIndex = kNotListed;
};
