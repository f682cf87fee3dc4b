// String.prototype.KVSlice and KVFormatAsDate, and the String extension's allocator.
#include "presentation/extensions/KVRenderActionStringEx.h"

#include <algorithm>

#include "presentation/extensions/KVExtensionSupport.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/library/KVRenderActionDate.h"
#include "script/value/KVActionConversions.h"

namespace {

void StringSlice(KVRenderActionContext& context, int argumentCount);
void StringFormatAsDate(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kStringExMethods[] = {
    {u"KVSlice", StringSlice, kExtensionMemberFlags},
    {u"KVFormatAsDate", StringFormatAsDate, kExtensionMemberFlags},
};

// The String class's own slice native.
KVActionNative FindSliceNative(KVActionRuntime& runtime)
{
    KVRenderActionObject* prototype = runtime.GetClassPrototype(KVString(u"String"));
    KVRenderActionObject slice;
    if (!prototype || !prototype->GetMember(KVString(u"slice"), slice))
        return nullptr;
    return slice.Dereference()->GetNative();
}

// String.prototype.KVSlice(start, end): slice's text, or the number it reads as.
void StringSlice(KVRenderActionContext& context, int argumentCount)
{
    KVActionNative slice = context.GetThisOfType(kActionString) ? FindSliceNative(context.GetRuntime()) : nullptr;
    if (!slice) {
        context.PopArguments(argumentCount);
        return;
    }
    KVRenderActionStack& stack = context.GetStack();
    int base = stack.GetCount() - std::min(argumentCount, stack.GetCount());
    slice(context, argumentCount);
    if (stack.GetCount() <= base)
        return;
    KVRenderActionObject text(*stack.PopValue());
    stack.TruncateTo(base);
    double number = context.ToNumber(text);
    if (IsActionNaN(number))
        stack.PushValue(text);
    else
        stack.PushNumber(number);
}

struct Column {
    int first;
    int end;
};

constexpr Column kMonth = {0, 2};
constexpr Column kDay = {3, 5};
constexpr Column kYear = {6, 10};
constexpr Column kHour = {11, 13};
constexpr Column kMinute = {14, 16};
constexpr Column kSecond = {17, 19};
constexpr Column kMillisecond = {20, 23};

int32_t FieldAt(const KVString& text, Column column)
{
    return TruncateToInt32(NumberAtColumns(text, column.first, column.end));
}

// The hour on the 24-hour clock when the text carries "AM" or "PM" after the milliseconds;
// without a marker the hour stands as written.
int32_t ClockHour(const KVString& text, int32_t hour)
{
    std::u16string lower(text.View().substr(std::min<size_t>(text.View().size(), kMillisecond.end)));
    for (char16_t& c : lower)
        c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if (lower.find(u"pm") != std::u16string::npos)
        return hour >= 1 && hour < 12 ? hour + 12 : hour;
    if (lower.find(u"am") != std::u16string::npos)
        return hour == 12 ? 0 : hour;
    return hour;
}

// String.prototype.KVFormatAsDate(): a new Date of the text's local calendar fields.
void StringFormatAsDate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVRenderActionObject* self = context.GetThisOfType(kActionString);
    KVRenderActionObject* dateClass = context.GetRuntime().GetClass(KVString(u"Date"));
    if (!self || !dateClass)
        return;
    KVString text = self->GetStringPayload();
    KVActionRef made = context.Allocate(KVRenderActionObject::Reference(dateClass));
    auto* date = dynamic_cast<KVRenderActionDate*>(made.get());
    if (!date)
        return;
    int32_t month = FieldAt(text, kMonth);
    date->GetDateTime().SetFields(FieldAt(text, kYear), static_cast<int32_t>(static_cast<uint32_t>(month) - 1u),
                                  FieldAt(text, kDay), ClockHour(text, FieldAt(text, kHour)),
                                  FieldAt(text, kMinute), FieldAt(text, kSecond), FieldAt(text, kMillisecond), -1);
    context.GetStack().PushReference(date);
}

} // namespace

double NumberAtColumns(const KVString& text, int first, int end)
{
    if (end <= first)
        return kActionNaN;
    int length = text.GetLength();
    int from = std::clamp(first, 0, length);
    int to = std::clamp(end, from, length);
    // Decimal on purpose: a zero-padded field such as "050" milliseconds is fifty, not octal.
    return ParseActionNumber(text.Mid(from, to - from), 5);
}

void KVRenderActionStringEx::Allocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef text = context.GetRuntime().Create<KVRenderActionStringEx>();
    context.GetStack().PushReference(text.get());
}

void KVRenderActionStringEx::RegisterMethods(KVRenderActionObject& target)
{
    InstallMethods(target, kStringExMethods);
}
