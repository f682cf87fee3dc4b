// The root of every counted script object: values and variable scopes.
#pragma once

class KVDynamicObject {
public:
    KVDynamicObject() = default;
    KVDynamicObject(const KVDynamicObject&) = default;
    KVDynamicObject& operator=(const KVDynamicObject&) = default;
    virtual ~KVDynamicObject() = default;

    virtual int AddRef() { return 1; }
    virtual void Clear() {}
    virtual int Release() { return 1; }
};
