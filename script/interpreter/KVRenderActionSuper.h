// The value of super: stands for the prototype above a method's home without being that object.
#pragma once

#include <typeinfo>

#include "script/value/KVRenderActionObject.h"

// Members are read from and written to the prototype it stands for, but it has none of its own,
// so instanceof and casts find no "prototype" on it. A method called through it runs with the
// caller's this (the call unwraps it to the prototype and marks the call as one through super).
class KVRenderActionSuper : public KVRenderActionObject {
public:
    explicit KVRenderActionSuper(KVRenderActionObject* prototype);

    KVRenderActionObject* GetPrototype() const { return m_prototype.get(); }
    // The prototype a super value stands for; any other value as it is.
    static bool IsSuper(const KVRenderActionObject* value)
    {
        return value && value->IsHeap() && typeid(*value) == typeid(KVRenderActionSuper);
    }
    static KVRenderActionObject* Unwrap(KVRenderActionObject* value)
    {
        return IsSuper(value) ? static_cast<KVRenderActionSuper*>(value)->GetPrototype() : value;
    }

    void Clear() override;
    void CollectHeldObjects(std::vector<KVDynamicObject*>& out) const override;
    KVString ToString(int version) const override;
    bool GetMember(const KVString& name, KVRenderActionObject& result) override;
    bool SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags = 0) override;
    bool GetMemberByKey(const KVRenderActionObject& key, int version, KVRenderActionObject& result) override;
    bool SetMemberByKey(const KVRenderActionObject& key, int version, const KVRenderActionObject& value) override;
    bool DeleteMember(const KVString& name) override;
    void CollectEnumerableNames(std::vector<KVString>& names) const override;

private:
    KVActionRef m_prototype;
};
