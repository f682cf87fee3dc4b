// The global object's constants and functions: timers, conversions, number parsing, version, flags.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVActionNativeTable.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionCaseMap.h"
#include "script/library/KVActionEscape.h"
#include "script/library/KVActionNumberParser.h"
#include "script/library/KVActionPlayerServices.h"
#include "script/library/KVRenderActionGlobal.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void GlobalASnative(KVRenderActionContext& context, int argumentCount);
void GlobalASSetNative(KVRenderActionContext& context, int argumentCount);
void GlobalASSetPropFlags(KVRenderActionContext& context, int argumentCount);
void GlobalClearInterval(KVRenderActionContext& context, int argumentCount);
void GlobalEscape(KVRenderActionContext& context, int argumentCount);
void GlobalIsFinite(KVRenderActionContext& context, int argumentCount);
void GlobalIsNaN(KVRenderActionContext& context, int argumentCount);
void GlobalParseFloat(KVRenderActionContext& context, int argumentCount);
void GlobalParseInt(KVRenderActionContext& context, int argumentCount);
void GlobalSetInterval(KVRenderActionContext& context, int argumentCount);
void GlobalTrace(KVRenderActionContext& context, int argumentCount);
void GlobalUnescape(KVRenderActionContext& context, int argumentCount);
void GlobalUpdateAfterEvent(KVRenderActionContext& context, int argumentCount);

// "Boolean" and "Date" are the classes of the same names, which also convert when called as
// functions; they are installed by their classes.
// The global object's own members are not enumerated, but a script may delete them.
constexpr uint16_t kGlobalFlags = kMemberHidden;

constexpr KVActionMethodEntry kGlobalMethods[] = {
    {u"ASnative", GlobalASnative, kGlobalFlags},
    {u"ASSetNative", GlobalASSetNative, kGlobalFlags},
    {u"ASSetPropFlags", GlobalASSetPropFlags, kGlobalFlags},
    {u"clearInterval", GlobalClearInterval, kGlobalFlags},
    {u"escape", GlobalEscape, kGlobalFlags},
    {u"isFinite", GlobalIsFinite, kGlobalFlags},
    {u"isNaN", GlobalIsNaN, kGlobalFlags},
    {u"parseFloat", GlobalParseFloat, kGlobalFlags},
    {u"parseInt", GlobalParseInt, kGlobalFlags},
    {u"setInterval", GlobalSetInterval, kGlobalFlags},
    {u"trace", GlobalTrace, kGlobalFlags},
    {u"unescape", GlobalUnescape, kGlobalFlags},
    {u"updateAfterEvent", GlobalUpdateAfterEvent, kGlobalFlags},
};

constexpr struct {
    const char16_t* name;
    double value;
} kGlobalConstants[] = {
    {u"NaN", kActionNaN},
    {u"Infinity", std::numeric_limits<double>::infinity()},
};

// Natives that need a this object do nothing else without one.
bool HasThis(KVRenderActionContext& context, int argumentCount)
{
    if (context.GetThis())
        return true;
    context.PopArguments(argumentCount);
    return false;
}

// A built-in method number that this player does not have: it answers undefined.
void UnknownNative(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

// ASnative(table, index): the built-in method of that number; undefined for a table the player
// lacks.
void GlobalASnative(KVRenderActionContext& context, int argumentCount)
{
    const bool complete = argumentCount >= 2;
    KVRenderActionObject table = context.PopArgument(argumentCount);
    KVRenderActionObject index = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!complete)
        return;
    const int32_t tableNumber = TruncateToInt32(context.ToNumber(table));
    const int32_t indexNumber = TruncateToInt32(context.ToNumber(index));
    if (KVActionNative native = FindNativeById(tableNumber, indexNumber)) {
        KVRenderActionObject method;
        method.SetNative(native);
        context.GetStack().PushValue(method);
    }
}

// ASSetNative(object, id, names, first): each name of the comma-separated list becomes the built-in
// method numbered first, first + 1, ... in the table id (an empty name skips a number). A leading
// version ("6" to "9", "10") hides a new member from older movies; a leading "1" alone is dropped.
// A member the object already has keeps its place and flags.
void GlobalASSetNative(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject object = context.PopArgument(argumentCount);
    KVRenderActionObject id = context.PopArgument(argumentCount);
    KVRenderActionObject names = context.PopArgument(argumentCount);
    bool hasFirst = argumentCount > 0;
    KVRenderActionObject first = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* target = object.Dereference();
    if (!target->IsHeap())
        return;
    const int32_t table = TruncateToInt32(context.ToNumber(id));
    int32_t number = hasFirst ? TruncateToInt32(context.ToNumber(first)) : 0;
    if (context.IsUnwinding())
        return;
    KVString list = context.ToString(names);
    KVRenderActionObject method;
    int begin = 0;
    for (; begin < list.GetLength(); ++number) {
        KVActionNative native = FindNativeById(table, number);
        method.SetNative(native ? native : UnknownNative);
        int comma = list.Find(u',', begin);
        int stop = comma < 0 ? list.GetLength() : comma;
        int at = begin;
        uint16_t flags = 0;
        char16_t lead = list[at];
        if (lead >= u'6' && lead <= u'9') {
            constexpr uint16_t kVersionBits[] = {kMemberVersion6, kMemberVersion7, kMemberVersion8, kMemberVersion9};
            flags = kVersionBits[lead - u'6'];
            ++at;
        } else if (lead == u'1') {
            ++at;
            if (at < stop && list[at] == u'0') {
                flags = kMemberVersion10;
                ++at;
            }
        }
        if (at < stop) {
            KVString name = list.Mid(at, stop - at);
            if (KVRenderActionVariable* member = target->FindMember(name))
                member->GetValue() = method;
            else
                target->AddMember(name, method, flags);
        }
        if (comma < 0)
            break;
        begin = comma + 1;
    }
}

// Flags given to ASSetPropFlags: a number cut to 0..65535 (negative and NaN are 0, above 65535 is
// 65535), not wrapped.
uint16_t PropFlagsFromNumber(double number)
{
    if (IsActionNaN(number) || number <= 0)
        return 0;
    return number >= 65535 ? uint16_t{65535} : static_cast<uint16_t>(number);
}

// The own member a name given to ASSetPropFlags names: the exact name, else one that differs only
// in case (whatever the movie's version).
KVRenderActionVariable* PropFlagsMember(KVRenderActionObject& target, const KVString& name)
{
    if (KVRenderActionVariable* member = target.FindMember(name))
        return member;
    for (KVRenderActionVariable* node = target.Dereference()->GetFirstMember(); node; node = node->GetNext()) {
        if (EqualsFolded(node->GetName(), name))
            return node;
    }
    return nullptr;
}

// ASSetPropFlags(object, names, set, clear): names is null for every own member, else a text (or
// anything that converts to one) listing names separated by commas. Each own member named loses
// the clear bits and gains the set bits; members of the prototypes are left as they are.
void GlobalASSetPropFlags(KVRenderActionContext& context, int argumentCount)
{
    bool complete = argumentCount >= 3;
    KVRenderActionObject object = context.PopArgument(argumentCount);
    KVRenderActionObject names = context.PopArgument(argumentCount);
    KVRenderActionObject setFlags = context.PopArgument(argumentCount);
    KVRenderActionObject clearFlags = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* target = object.Dereference();
    if (!complete || !target->IsHeap())
        return;
    uint16_t set = PropFlagsFromNumber(context.ToNumber(setFlags));
    uint16_t clear = PropFlagsFromNumber(context.ToNumber(clearFlags));
    if (names.Dereference()->IsNull()) {
        target->ChangeAllMemberFlags(clear, set);
        return;
    }
    KVString list = context.ToString(names);
    int begin = 0;
    while (begin <= list.GetLength()) {
        int comma = list.Find(u',', begin);
        int stop = comma < 0 ? list.GetLength() : comma;
        KVString name = list.Mid(begin, stop - begin);
        if (!target->ChangeOwnMemberFlags(name, clear, set)) {
            if (KVRenderActionVariable* member = PropFlagsMember(*target, name))
                target->ChangeOwnMemberFlags(member->GetName(), clear, set);
        }
        if (comma < 0)
            break;
        begin = comma + 1;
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
        context.GetStack().PushString(EscapeActionText(context.ToString(value)));
}

void GlobalUnescape(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (given)
        context.GetStack().PushString(UnescapeActionText(context.ToString(value)));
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
    // Every value is read as its text: parseFloat(Infinity) is NaN, an object's toString counts.
    double result = kActionNaN;
    size_t used = 0;
    double parsed = ParseFloatPrefix(context.ToString(value).View(), used);
    if (used > 0)
        result = parsed;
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
    // Called without arguments it answers nothing at all (undefined).
    if (!given)
        return;
    // A radix that is given must be 2 to 36 (undefined and 0 included: NaN).
    int base = 0;
    if (hasRadix) {
        // The radix wraps as a 32-bit integer: 2^32 + 16 is 16.
        base = WrapToInt32(context.ToNumber(radix));
        if (base < 2 || base > 36) {
            context.GetStack().PushNumber(kActionNaN);
            return;
        }
    }
    size_t used = 0;
    double result = ParseIntPrefix(context.ToString(value).View(), base, used);
    context.GetStack().PushNumber(used == 0 ? kActionNaN : result);
}

// setInterval(function, period, ...) or setInterval(object, methodName, period, ...)
void GlobalSetInterval(KVRenderActionContext& context, int argumentCount)
{
    if (!HasThis(context, argumentCount))
        return;
    KVActionIntervalRequest request;
    KVRenderActionObject first = context.PopArgument(argumentCount);
    KVRenderActionObject* firstObject = first.Dereference();
    request.callingClip = context.GetTargetClip();
    // A function given alone runs without a this. Any other object names a method of its own,
    // looked up each time the interval fires, whether or not it has it yet.
    if (firstObject->IsFunction()) {
        request.function = first;
    } else if (firstObject->IsHeap()) {
        request.heldObject = KVActionRef(firstObject);
        request.thisObject = KVActionRef(firstObject);
        request.methodName = context.ToString(context.PopArgument(argumentCount));
    } else {
        context.PopArguments(argumentCount);
        return;
    }
    // Without a period (or with an undefined one) there is no interval; null reads as 0.
    KVRenderActionObject period = context.PopArgument(argumentCount);
    if (period.Dereference()->IsUndefined()) {
        context.PopArguments(argumentCount);
        return;
    }
    request.period = WrapToInt32(context.ToNumber(period));
    while (argumentCount > 0)
        request.arguments.push_back(context.PopArgument(argumentCount));
    context.GetStack().PushInteger(GetPlayerServices(context.GetRuntime()).NewInterval(std::move(request)));
}

// trace(value) called as a function: the value's text as the movie's version gives it (undefined
// reads as the empty text before version 7, where the Trace action writes "undefined").
void GlobalTrace(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    context.GetRuntime().GetHost().Trace(context.ToString(value));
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
    for (const auto& constant : kGlobalConstants)
        global.SetMember(KVString(constant.name), KVRenderActionObject(constant.value), kGlobalFlags | kMemberForce);
    InstallMethods(global, kGlobalMethods);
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

std::span<const KVActionMethodEntry> GlobalMethodEntries()
{
    return kGlobalMethods;
}

void InstallGlobalFunctions(KVActionRuntime& runtime)
{
    KVRenderActionGlobal::RegisterMethods(*runtime.GetGlobal());
}
