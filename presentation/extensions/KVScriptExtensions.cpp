// The installation of the script extensions on the built-in classes, and the extension classes.
#include "presentation/extensions/KVScriptExtensions.h"

#include "presentation/extensions/KVExtensionSupport.h"
#include "presentation/extensions/KVRenderActionArrayEx.h"
#include "presentation/extensions/KVRenderActionColorEx.h"
#include "presentation/extensions/KVRenderActionDateEx.h"
#include "presentation/extensions/KVRenderActionMathEx.h"
#include "presentation/extensions/KVRenderActionSoundEx.h"
#include "presentation/extensions/KVRenderActionStringEx.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

struct Extension {
    const char16_t* className;
    void (*registerMethods)(KVRenderActionObject& target);
    KVActionNative allocator;
};

// Math is an object rather than a class: its functions live on the object itself, and so do the
// easing natives.
constexpr Extension kExtensions[] = {
    {u"Array", KVRenderActionArrayEx::RegisterMethods, KVRenderActionArrayEx::Allocate},
    {u"Color", KVRenderActionColorEx::RegisterMethods, KVRenderActionColorEx::Allocate},
    {u"Date", KVRenderActionDateEx::RegisterMethods, KVRenderActionDateEx::Allocate},
    {u"Math", KVRenderActionMathEx::RegisterMethods, KVRenderActionMathEx::Allocate},
    {u"String", KVRenderActionStringEx::RegisterMethods, KVRenderActionStringEx::Allocate},
    {u"Sound", KVRenderActionSoundEx::RegisterMethods, KVRenderActionSoundEx::Allocate},
};

KVRenderActionObject* ExtendedObject(KVActionRuntime& runtime, const char16_t* name)
{
    KVString className(name);
    if (KVRenderActionObject* prototype = runtime.GetClassPrototype(className))
        return prototype;
    KVRenderActionObject* object = runtime.GetClass(className);
    return object && !object->IsFunction() ? object : nullptr;
}

// The Sound methods and properties of Sound.prototype, for a class of its own.
void CopySoundMembers(KVActionRuntime& runtime, KVRenderActionObject& target)
{
    KVRenderActionObject* sound = runtime.GetClassPrototype(KVString(u"Sound"));
    for (KVRenderActionVariable* node = sound ? sound->GetFirstMember() : nullptr; node; node = node->GetNext()) {
        const KVString& name = node->GetName();
        if (name == u"__proto__" || name == u"constructor" || name == u"allocator" || target.HasMember(name))
            continue;
        target.AddMember(name, node->GetValue(), node->GetMemberFlags());
    }
}

} // namespace

void InstallScriptExtensions(KVActionRuntime& runtime)
{
    for (const Extension& extension : kExtensions) {
        KVRenderActionObject* target = ExtendedObject(runtime, extension.className);
        if (!target)
            continue;
        extension.registerMethods(*target);
        ReplaceAllocator(*target, extension.allocator);
    }
}

void DefineExtensionClasses(KVActionRuntime& runtime)
{
    KVRenderActionObject* soundClass = runtime.GetClass(KVString(u"Sound"));
    if (KVActionNative construct = soundClass ? soundClass->GetNative() : nullptr) {
        KVActionRef prototype = NewClassPrototype(runtime);
        ReplaceAllocator(*prototype, KVRenderActionSoundEx::Allocate);
        CopySoundMembers(runtime, *prototype);
        KVRenderActionSoundEx::RegisterMethods(*prototype);
        DefineGlobalClass(runtime, u"__KVSound", construct, *prototype);
    }

    KVActionRef prototype = NewClassPrototype(runtime);
    ReplaceAllocator(*prototype, KVRenderActionMathEx::Allocate);
    KVRenderActionMathEx::RegisterMethods(*prototype);
    KVRenderActionMath::RegisterMethods(*prototype);
    DefineGlobalClass(runtime, u"__KVMath", KVRenderActionMath::Construct, *prototype);
}
