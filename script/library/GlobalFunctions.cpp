// The global object's constants and functions: timers, conversions, number parsing, version, flags.
#include <cmath>
#include <limits>
#include <vector>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionEscape.h"
#include "script/library/KVActionNumberParser.h"
#include "script/library/KVActionPlayerServices.h"
#include "script/library/KVRenderActionGlobal.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void GlobalASSetPropFlags(KVRenderActionContext& context, int argumentCount);
void GlobalClearInterval(KVRenderActionContext& context, int argumentCount);
void GlobalEscape(KVRenderActionContext& context, int argumentCount);
void GlobalFscommand(KVRenderActionContext& context, int argumentCount);
void GlobalGetVersion(KVRenderActionContext& context, int argumentCount);
void GlobalIsFinite(KVRenderActionContext& context, int argumentCount);
void GlobalIsNaN(KVRenderActionContext& context, int argumentCount);
void GlobalParseFloat(KVRenderActionContext& context, int argumentCount);
void GlobalParseInt(KVRenderActionContext& context, int argumentCount);
void GlobalSetInterval(KVRenderActionContext& context, int argumentCount);
void GlobalToString(KVRenderActionContext& context, int argumentCount);
void GlobalUnescape(KVRenderActionContext& context, int argumentCount);
void GlobalUpdateAfterEvent(KVRenderActionContext& context, int argumentCount);

// "Boolean" and "Date" are the classes of the same names, which also convert when called as
// functions; they are installed by their classes.
constexpr KVActionMethodEntry kMethods[] = {
    {u"ASSetPropFlags", GlobalASSetPropFlags, kMemberBuiltIn},
    {u"clearInterval", GlobalClearInterval, kMemberBuiltIn},
    {u"escape", GlobalEscape, kMemberBuiltIn},
    {u"fscommand", GlobalFscommand, kMemberBuiltIn},
    {u"getVersion", GlobalGetVersion, kMemberBuiltIn},
    {u"isFinite", GlobalIsFinite, kMemberBuiltIn},
    {u"isNaN", GlobalIsNaN, kMemberBuiltIn},
    {u"parseFloat", GlobalParseFloat, kMemberBuiltIn},
    {u"parseInt", GlobalParseInt, kMemberBuiltIn},
    {u"setInterval", GlobalSetInterval, kMemberBuiltIn},
    {u"toString", GlobalToString, static_cast<uint16_t>(kMemberBuiltIn | 0x1000)},
    {u"unescape", GlobalUnescape, kMemberBuiltIn},
    {u"updateAfterEvent", GlobalUpdateAfterEvent, kMemberBuiltIn},
};

constexpr struct {
    const char16_t* name;
    double value;
} kConstants[] = {
    {u"NaN", kActionNaN},
    {u"Infinity", std::numeric_limits<double>::infinity()},
    {u"-Infinity", -std::numeric_limits<double>::infinity()},
};

// Natives that need a this object do nothing else without one.
bool HasThis(KVRenderActionContext& context, int argumentCount)
{
    if (context.GetThis())
        return true;
    context.PopArguments(argumentCount);
    return false;
}

// ASSetPropFlags(object, name, flags): one member, found on the object or along its prototypes.
void GlobalASSetPropFlags(KVRenderActionContext& context, int argumentCount)
{
    bool complete = argumentCount >= 3;
    KVRenderActionObject object = context.PopArgument(argumentCount);
    KVRenderActionObject name = context.PopArgument(argumentCount);
    KVRenderActionObject flags = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* target = object.Dereference();
    if (!complete || !target->IsHeap())
        return;
    KVString memberName = context.ToString(name);
    auto value = static_cast<uint16_t>(static_cast<uint32_t>(ActionInteger(flags, context.GetVersion())) & 0xFFFF);
    KVRenderActionObject* holder = target;
    for (int depth = 0; holder && depth < 256; ++depth) {
        if (KVRenderActionVariable* member = holder->FindMember(memberName)) {
            member->SetMemberFlags(value);
            return;
        }
        KVRenderActionObject* next = holder->GetProto();
        holder = next == holder ? nullptr : next;
    }
}

// clearInterval(id)
void GlobalClearInterval(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    bool given = argumentCount > 0;
    KVRenderActionObject id = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    int32_t number = given ? TruncateToInt32(context.ToNumber(id)) : -1;
    GetPlayerServices(context.GetRuntime()).CancelInterval(number);
}

// fscommand: nothing to send commands to.
void GlobalFscommand(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

// getVersion
void GlobalGetVersion(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    context.PopArguments(argumentCount);
    context.GetStack().PushString(KVString(kActionPlayerVersion));
}

// isFinite: true for numbers that are neither infinite nor NaN.
void GlobalIsFinite(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    double number = given ? context.ToNumber(value) : kActionNaN;
    context.GetStack().PushBoolean(given && std::isfinite(number) && !IsActionNaN(number));
}

// escape(text) and unescape(text): without an argument, undefined.
void GlobalEscape(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (given)
        context.GetStack().PushString(EscapeActionText(context.ToString(value), context.GetVersion()));
}

void GlobalUnescape(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (given)
        context.GetStack().PushString(UnescapeActionText(context.ToString(value), context.GetVersion()));
}

// isNaN
void GlobalIsNaN(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    // No argument at all is not a number, in every version.
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    context.GetStack().PushBoolean(!given || IsActionNaN(context.ToNumber(value)));
}

// parseFloat(text)
void GlobalParseFloat(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    // Without an argument there is no result, as players answer.
    if (argumentCount == 0)
        return;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    double result = kActionNaN;
    if (value.IsNumeric()) {
        result = context.ToNumber(value);
    } else if (value.IsString()) {
        size_t used = 0;
        double parsed = ParseFloatPrefix(value.GetStringPayload().View(), used);
        if (used > 0)
            result = parsed;
    }
    context.GetStack().PushNumber(result);
}

// parseInt(text, radix)
void GlobalParseInt(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    bool hasRadix = argumentCount > 0;
    KVRenderActionObject radix = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (given && value.IsNumeric()) {
        double number = context.ToNumber(value);
        if (IsActionNaN(number))
            context.GetStack().PushNumber(kActionNaN);
        else
            context.GetStack().PushInteger(TruncateToInt32(number));
        return;
    }
    if (!given || !value.IsString()) {
        context.GetStack().PushNumber(kActionNaN);
        return;
    }
    int base = hasRadix ? ActionInteger(radix, context.GetVersion()) : 10;
    size_t used = 0;
    int32_t result = ParseIntPrefix(value.GetStringPayload().View(), base, used);
    if (used == 0)
        context.GetStack().PushNumber(kActionNaN);
    else
        context.GetStack().PushInteger(result);
}

// setInterval(function, period, ...) or setInterval(object, methodName, period, ...)
void GlobalSetInterval(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    if (argumentCount < 2) {
        context.PopArguments(argumentCount);
        return;
    }
    KVActionIntervalRequest request;
    KVRenderActionObject first = context.PopArgument(argumentCount);
    KVRenderActionObject* firstObject = first.Dereference();
    request.callingClip = context.GetTargetClip();
    if (firstObject->IsFunction()) {
        request.function = first;
        request.thisObject = KVActionRef(request.callingClip);
    } else {
        KVRenderActionObject name = context.PopArgument(argumentCount);
        KVRenderActionObject method;
        if (!firstObject->IsHeap() || !name.IsString() || !firstObject->GetMember(name.GetStringPayload(), method)) {
            context.PopArguments(argumentCount);
            context.GetStack().PushInteger(-1);
            return;
        }
        request.heldObject = KVActionRef(firstObject);
        if (firstObject->GetType() == kActionMovieClip)
            request.thisObject = KVActionRef(firstObject);
        request.function = method;
    }
    request.period = TruncateToInt32(context.ToNumber(context.PopArgument(argumentCount)));
    while (argumentCount > 0)
        request.arguments.push_back(context.PopArgument(argumentCount));
    context.GetStack().PushInteger(GetPlayerServices(context.GetRuntime()).NewInterval(std::move(request)));
}

// _global.toString
void GlobalToString(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    context.GetStack().PushString(KVString());
}

// updateAfterEvent
void GlobalUpdateAfterEvent(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    context.PopArguments(argumentCount);
    GetPlayerServices(context.GetRuntime()).UpdateAfterEvent();
}

} // namespace

int32_t ActionInteger(const KVRenderActionObject& value, int version)
{
    const KVRenderActionObject* object = value.Dereference();
    if (object->IsString())
        return LeadingDecimalInteger(object->GetStringPayload().View());
    if (object->GetType() == kActionBoolean)
        return object->GetBooleanPayload() ? 1 : 0;
    if (object->IsNumeric())
        return object->AsInteger(version);
    return 0;
}

void KVRenderActionGlobal::RegisterMethods(KVRenderActionObject& global)
{
    for (const auto& constant : kConstants)
        global.SetMember(KVString(constant.name), KVRenderActionObject(constant.value), kMemberBuiltIn | kMemberForce);
    InstallMethods(global, kMethods);
}

void KVRenderActionGlobal::ReleaseObjectReferences(KVRenderActionObject& global)
{
    std::vector<KVString> names;
    for (KVRenderActionVariable* member = global.GetFirstMember(); member; member = member->GetNext()) {
        const KVRenderActionObject& value = member->GetValue();
        if (value.IsReference() && value.GetTarget() && value.GetTarget()->IsHeap())
            names.push_back(member->GetName());
    }
    for (const KVString& name : names)
        global.RemoveMember(name);
}

void InstallGlobalFunctions(KVActionRuntime& runtime)
{
    KVRenderActionGlobal::RegisterMethods(*runtime.GetGlobal());
}
