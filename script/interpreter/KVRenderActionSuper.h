// The value of super: stands for the prototype above a method's home without being that object.
#pragma once

#include <typeinfo>

#include "script/value/KVRenderActionObject.h"

// Members are read from and written to the prototype it stands for, but it has none of its own,
// so instanceof and casts find no "prototype" on it. A method called through it runs with the this
// it was made for, wherever the value went (the call unwraps it to the prototype and marks the call
// as one through super). With no prototype above, it is an object with no members.
class KVRenderActionSuper : public KVRenderActionObject {
public:
    KVRenderActionSuper(KVRenderActionObject* prototype, KVRenderActionObject* thisObject);

    KVRenderActionObject* GetPrototype() const { return m_prototype.get(); }
    KVRenderActionObject* GetThisObject() const { return m_this.get(); }
    // The prototype a super value stands for; any other value (and a super with none) as it is.
    static bool IsSuper(const KVRenderActionObject* value)
    {
        return value && value->IsHeap() && typeid(*value) == typeid(KVRenderActionSuper);
    }
    static KVRenderActionObject* Unwrap(KVRenderActionObject* value)
    {
        KVRenderActionObject* prototype = IsSuper(value) ? static_cast<KVRenderActionSuper*>(value)->GetPrototype() : nullptr;
        return prototype ? prototype : value;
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
    template <typename Read>
    bool ReadThrough(Read read);

    KVActionRef m_prototype;
    KVActionRef m_this;
};
