// The Number class: its constants, toString(radix) and valueOf, its allocator and constructor.
#include <limits>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVRenderActionNumber.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVActionConversions.h"

namespace {

void NumberAllocate(KVRenderActionContext& context, int argumentCount);
void NumberConstruct(KVRenderActionContext& context, int argumentCount);
void NumberToString(KVRenderActionContext& context, int argumentCount);
void NumberValueOf(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kNumberMethods[] = {
    {u"allocator", NumberAllocate, kMemberBuiltIn},
    {u"toString", NumberToString, kMemberBuiltIn},
    {u"valueOf", NumberValueOf, kMemberBuiltIn},
};

constexpr struct {
    const char16_t* name;
    double value;
} kNumberConstants[] = {
    {u"MAX_VALUE", std::numeric_limits<double>::max()},
    {u"MIN_VALUE", std::numeric_limits<double>::denorm_min()},
    {u"NaN", kActionNaN},
    {u"NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity()},
    {u"POSITIVE_INFINITY", std::numeric_limits<double>::infinity()},
};

// The number of a Number object or a number value this method was called on.
bool ThisNumber(KVRenderActionContext& context, double& number)
{
    KVRenderActionObject* self = context.GetThis();
    if (!self || !self->Dereference()->IsNumeric())
        return false;
    number = self->Dereference()->AsNumber(context.GetVersion());
    return true;
}

void NumberAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef number = context.GetRuntime().Create<KVRenderActionNumber>();
    context.GetStack().PushReference(number.get());
}

// Number(value): sets a new Number object; called as a function it converts.
void NumberConstruct(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    double number = given ? context.ToNumber(value) : 0.0;
    auto* self = dynamic_cast<KVRenderActionNumber*>(context.GetThis() ? context.GetThis()->Dereference() : nullptr);
    if (self) {
        self->SetNumber(number);
        return;
    }
    context.GetStack().PushNumber(number);
}

// A 32-bit integer in a radix as the player writes it: a sign, then the digits of the negated value
// by signed division. The negation of INT32_MIN (NaN and out-of-range numbers) stays negative, so
// its digits are negative and come out as the characters below '0', as recorded movies show.
KVString FormatRadixInteger(int32_t value, int radix)
{
    KVString text;
    if (value < 0)
        text = KVString(u'-');
    int32_t rest = value == INT32_MIN ? value : (value < 0 ? -value : value);
    char16_t buffer[40];
    int position = 40;
    do {
        int digit = rest % radix;
        buffer[--position] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        rest /= radix;
    } while (rest != 0);
    return text + KVString(buffer + position, 40 - position);
}

// Number.prototype.toString(radix)
void NumberToString(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject radixValue = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    double number;
    if (!ThisNumber(context, number))
        return;
    int radix = radixValue.IsUndefined() ? 10 : TruncateToInt32(context.ToNumber(radixValue));
    if (radix == 10 || radix < 2 || radix > 36) {
        context.GetStack().PushString(FormatActionNumber(number));
        return;
    }
    context.GetStack().PushString(FormatRadixInteger(TruncateToInt32(number), radix));
}

// Number.prototype.valueOf
void NumberValueOf(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    double number;
    if (ThisNumber(context, number))
        context.GetStack().PushNumber(number);
}

} // namespace

void InstallNumberClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kNumberMethods);
    for (uint32_t type = kActionByte; type <= kActionNumber; ++type)
        runtime.SetTypePrototype(type, prototype.get());
    KVRenderActionObject* constructor = DefineGlobalClass(runtime, u"Number", NumberConstruct, *prototype);
    for (const auto& constant : kNumberConstants) {
        constructor->SetMember(KVString(constant.name), KVRenderActionObject(constant.value), kMemberBuiltIn | kMemberReadOnly);
    }
}
