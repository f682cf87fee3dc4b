// Helpers the script extensions share.
#include "presentation/extensions/KVExtensionSupport.h"

#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/value/KVActionConversions.h"

void PopNumberArguments(KVRenderActionContext& context, int argumentCount, int wanted, double* values)
{
    for (int i = 0; i < wanted; ++i) {
        bool given = argumentCount > 0;
        KVRenderActionObject argument = context.PopArgument(argumentCount);
        values[i] = given ? context.ToNumber(argument) : kActionNaN;
    }
    context.PopArguments(argumentCount);
}

int32_t ToInteger32(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    return TruncateToInt32(context.ToNumber(value));
}

uint32_t ToLow32(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    double number = context.ToNumber(value);
    if (IsActionNaN(number) || !(number > -9.2e18 && number < 9.2e18))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(number)));
}

void LinkToGlobalClass(KVActionRuntime& runtime, KVRenderActionObject& object, const char16_t* className)
{
    KVRenderActionObject classValue;
    if (!runtime.GetGlobal()->GetMember(KVString(className), classValue))
        return;
    KVRenderActionObject* classObject = classValue.Dereference();
    KVRenderActionObject prototype;
    if (!classObject->IsHeap() || !classObject->GetMember(KVString(u"prototype"), prototype))
        return;
    if (prototype.Dereference()->IsHeap())
        object.SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype.Dereference()),
                         kMemberHidden | kMemberForce);
}

void ReplaceAllocator(KVRenderActionObject& prototype, KVActionNative allocator)
{
    KVRenderActionObject native;
    native.SetNative(allocator);
    prototype.SetMember(KVString(u"allocator"), native, kExtensionMemberFlags | kMemberForce);
}
