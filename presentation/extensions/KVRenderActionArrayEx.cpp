// Array.prototype.KVRemoveElement, KVSearch and KVGetAmount, and the Array extension's allocator.
#include "presentation/extensions/KVRenderActionArrayEx.h"

#include <cmath>

#include "presentation/extensions/KVExtensionSupport.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"

namespace {

void ArrayRemoveElement(KVRenderActionContext& context, int argumentCount);
void ArraySearch(KVRenderActionContext& context, int argumentCount);
void ArrayGetAmount(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMethods[] = {
    {u"KVRemoveElement", ArrayRemoveElement, kExtensionMemberFlags},
    {u"KVSearch", ArraySearch, kExtensionMemberFlags},
    {u"KVGetAmount", ArrayGetAmount, kExtensionMemberFlags},
};

// The array this native runs on and its one argument; null (arguments dropped) when this is no
// Array or no argument was given.
KVRenderActionArray* TakeCall(KVRenderActionContext& context, int argumentCount, KVRenderActionObject& argument)
{
    auto* self = dynamic_cast<KVRenderActionArray*>(context.GetThisOfType(kActionArray));
    bool given = argumentCount > 0;
    argument = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    return self && given ? self : nullptr;
}

// Empty slots equal nothing: they hold no value to compare.
template <class Visit>
void VisitEqual(KVRenderActionContext& context, KVRenderActionArray& array, const KVRenderActionObject& value,
                Visit&& visit)
{
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        KVRenderActionObject* element = array.GetAt(i);
        if (element && ExtensionValuesEqual(context, *element, value) && !visit(i))
            return;
    }
}

// Array.prototype.KVRemoveElement(index)
void ArrayRemoveElement(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject argument;
    KVRenderActionArray* self = TakeCall(context, argumentCount, argument);
    if (!self)
        return;
    int32_t index = ToInteger32(context, argument);
    if (index >= 0 && index < self->GetCount())
        self->Splice(index, 1, {});
}

// Array.prototype.KVSearch(value): the first equal element's index, nothing when none is equal.
void ArraySearch(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject argument;
    KVRenderActionArray* self = TakeCall(context, argumentCount, argument);
    if (!self)
        return;
    int32_t found = -1;
    VisitEqual(context, *self, argument, [&](int32_t index) {
        found = index;
        return false;
    });
    if (found >= 0)
        context.GetStack().PushInteger(found);
}

// Array.prototype.KVGetAmount(value): how many elements are equal to the value.
void ArrayGetAmount(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject argument;
    KVRenderActionArray* self = TakeCall(context, argumentCount, argument);
    if (!self)
        return;
    int32_t count = 0;
    VisitEqual(context, *self, argument, [&](int32_t) {
        ++count;
        return true;
    });
    context.GetStack().PushInteger(count);
}

} // namespace

bool ExtensionValuesEqual(KVRenderActionContext& context, const KVRenderActionObject& a, const KVRenderActionObject& b)
{
    const KVRenderActionObject* x = a.Dereference();
    const KVRenderActionObject* y = b.Dereference();
    if (x == y)
        return true;
    uint32_t tx = x->GetType();
    uint32_t ty = y->GetType();
    if (IsNumericType(tx) && IsNumericType(ty))
        return std::fabs(context.ToNumber(*x) - context.ToNumber(*y)) < 1e-5;
    if (tx == kActionString && ty == kActionString)
        return x->GetStringPayload() == y->GetStringPayload();
    if (tx == kActionBoolean && ty == kActionBoolean)
        return x->GetBooleanPayload() == y->GetBooleanPayload();
    return false;
}

void KVRenderActionArrayEx::Allocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRuntime& runtime = context.GetRuntime();
    KVActionRef array = runtime.Create<KVRenderActionArrayEx>();
    LinkToGlobalClass(runtime, *array, u"Array");
    context.GetStack().PushReference(array.get());
}

void KVRenderActionArrayEx::RegisterMethods(KVRenderActionObject& target)
{
    InstallMethods(target, kMethods);
}
