// Installing the tables of the built-in classes.
#include "script/builtins/KVActionClassTable.h"

#include "script/builtins/KVActionBuiltins.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVRenderActionVariable.h"

#include <string_view>

void MarkUnlisted(KVRenderActionObject& target, const char16_t* name)
{
    if (KVRenderActionVariable* member = target.FindMember(KVString(name)))
        member->MarkUnlisted();
}

void InstallMethods(KVRenderActionObject& target, std::span<const KVActionMethodEntry> methods)
{
    for (const KVActionMethodEntry& entry : methods) {
        KVRenderActionObject method;
        method.SetNative(entry.native);
        target.SetMember(KVString(entry.name), method, static_cast<uint16_t>(entry.flags | kMemberForce));
        if (std::u16string_view(entry.name) == u"allocator")
            MarkUnlisted(target, entry.name);
    }
}

void InstallProperties(KVRenderActionObject& target, std::span<const KVActionPropertyEntry> properties)
{
    for (const KVActionPropertyEntry& entry : properties) {
        KVRenderActionObject property;
        property.SetNativeProperty(entry.getter, entry.setter);
        target.AddMember(KVString(entry.name), property, entry.flags);
    }
}

KVRenderActionObject* DefineGlobalClass(KVActionRuntime& runtime, const char16_t* name, KVActionNative constructor,
                                        KVRenderActionObject& prototype)
{
    KVActionRef function = runtime.NewNativeFunction(constructor);
    function->SetMember(KVString(u"prototype"), KVRenderActionObject::Reference(&prototype), kMemberBuiltIn | kMemberForce);
    prototype.SetMember(KVString(u"constructor"), KVRenderActionObject::Reference(function.get()),
                        kMemberBuiltIn | kMemberForce);
    runtime.GetGlobal()->SetMember(KVString(name), KVRenderActionObject::Reference(function.get()),
                                   kMemberHidden | kMemberForce);
    // A built-in class has its own "constructor": Function (Object gets it once Function exists).
    if (KVRenderActionObject* functionClass = runtime.GetClass(KVString(u"Function")))
        function->SetMember(KVString(u"constructor"), KVRenderActionObject::Reference(functionClass),
                            kMemberBuiltIn | kMemberForce);
    return function.get();
}

KVActionRef NewClassPrototype(KVActionRuntime& runtime)
{
    KVActionRef prototype = runtime.Create<KVRenderActionObject>();
    prototype->SetObject();
    if (KVRenderActionObject* objectPrototype = runtime.GetTypePrototype(kActionObject)) {
        prototype->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(objectPrototype), kMemberHidden);
    }
    return prototype;
}
