// The Date class: field getters and setters in local time and UTC, its text form, allocator and constructor.
#include <cmath>
#include <cstdlib>
#include <string>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionDate.h"
#include "script/value/KVActionConversions.h"

namespace {

using FieldSetter = int64_t (KVRenderDateTime::*)(int32_t);

void DateAllocate(KVRenderActionContext& context, int argumentCount);
void DateConstruct(KVRenderActionContext& context, int argumentCount);
void DateGetTime(KVRenderActionContext& context, int argumentCount);
void DateGetTimezoneOffset(KVRenderActionContext& context, int argumentCount);
void DateSetFullYear(KVRenderActionContext& context, int argumentCount);
void DateSetYear(KVRenderActionContext& context, int argumentCount);
void DateSetTime(KVRenderActionContext& context, int argumentCount);
void DateToString(KVRenderActionContext& context, int argumentCount);
void DateUTC(KVRenderActionContext& context, int argumentCount);
template <int32_t KVRenderDateFields::*Field, bool Local, int32_t Offset>
void DateGetField(KVRenderActionContext& context, int argumentCount);
template <FieldSetter Setter>
void DateSetField(KVRenderActionContext& context, int argumentCount);

using F = KVRenderDateFields;
using T = KVRenderDateTime;

constexpr KVActionMethodEntry kMethods[] = {
    {u"allocator", DateAllocate, kMemberBuiltIn},
    {u"getDate", DateGetField<&F::day, true, 0>, kMemberBuiltIn},
    {u"getDay", DateGetField<&F::dayOfWeek, true, 0>, kMemberBuiltIn},
    {u"getFullYear", DateGetField<&F::year, true, 0>, kMemberBuiltIn},
    {u"getHours", DateGetField<&F::hour, true, 0>, kMemberBuiltIn},
    {u"getMilliseconds", DateGetField<&F::millisecond, true, 0>, kMemberBuiltIn},
    {u"getMinutes", DateGetField<&F::minute, true, 0>, kMemberBuiltIn},
    {u"getMonth", DateGetField<&F::month, true, -1>, kMemberBuiltIn},
    {u"getSeconds", DateGetField<&F::second, true, 0>, kMemberBuiltIn},
    {u"getTime", DateGetTime, kMemberBuiltIn},
    {u"getTimezoneOffset", DateGetTimezoneOffset, kMemberBuiltIn},
    {u"getUTCDate", DateGetField<&F::day, false, 0>, kMemberBuiltIn},
    {u"getUTCDay", DateGetField<&F::dayOfWeek, false, 0>, kMemberBuiltIn},
    {u"getUTCFullYear", DateGetField<&F::year, false, 0>, kMemberBuiltIn},
    {u"getUTCHours", DateGetField<&F::hour, false, 0>, kMemberBuiltIn},
    {u"getUTCMilliseconds", DateGetField<&F::millisecond, false, 0>, kMemberBuiltIn},
    {u"getUTCMinutes", DateGetField<&F::minute, false, 0>, kMemberBuiltIn},
    {u"getUTCMonth", DateGetField<&F::month, false, -1>, kMemberBuiltIn},
    {u"getUTCSeconds", DateGetField<&F::second, false, 0>, kMemberBuiltIn},
    // getYear: years since 1900.
    {u"getYear", DateGetField<&F::year, true, -1900>, kMemberBuiltIn},
    {u"setDate", DateSetField<&T::SetDate>, kMemberBuiltIn},
    {u"setFullYear", DateSetFullYear, kMemberBuiltIn},
    {u"setHours", DateSetField<&T::SetHours>, kMemberBuiltIn},
    {u"setMilliseconds", DateSetField<&T::SetMilliseconds>, kMemberBuiltIn},
    {u"setMinutes", DateSetField<&T::SetMinutes>, kMemberBuiltIn},
    {u"setMonth", DateSetField<&T::SetMonth>, kMemberBuiltIn},
    {u"setSeconds", DateSetField<&T::SetSeconds>, kMemberBuiltIn},
    {u"setTime", DateSetTime, kMemberBuiltIn},
    {u"setUTCDate", DateSetField<&T::SetUTCDate>, kMemberBuiltIn},
    {u"setUTCFullYear", DateSetField<&T::SetUTCYear>, kMemberBuiltIn},
    {u"setUTCHours", DateSetField<&T::SetUTCHours>, kMemberBuiltIn},
    {u"setUTCMilliseconds", DateSetField<&T::SetUTCMilliseconds>, kMemberBuiltIn},
    {u"setUTCMinutes", DateSetField<&T::SetUTCMinutes>, kMemberBuiltIn},
    {u"setUTCMonth", DateSetField<&T::SetUTCMonth>, kMemberBuiltIn},
    {u"setUTCSeconds", DateSetField<&T::SetUTCSeconds>, kMemberBuiltIn},
    {u"setYear", DateSetYear, kMemberBuiltIn},
    {u"toString", DateToString, kMemberBuiltIn},
    {u"UTC", DateUTC, kMemberBuiltIn},
    // The number form, so arithmetic on a Date reads its milliseconds.
    {u"valueOf", DateGetTime, kMemberBuiltIn},
};

// Date.UTC is a class method too.
constexpr KVActionMethodEntry kStaticMethods[] = {
    {u"UTC", DateUTC, kMemberBuiltIn},
};

KVRenderActionDate* ThisDate(KVRenderActionContext& context)
{
    return dynamic_cast<KVRenderActionDate*>(context.GetThisOfType(kActionDate));
}

int32_t PopInteger(KVRenderActionContext& context, int& argumentCount)
{
    return TruncateToInt32(context.ToNumber(context.PopArgument(argumentCount)));
}

// NaN and the infinities make no date.
bool IsTimeless(double value)
{
    return IsActionNaN(value) || std::isnan(value) || std::isinf(value);
}

// The given fields as integers; false when one of them is NaN or an infinity.
bool PopFields(KVRenderActionContext& context, int& argumentCount, int32_t (&fields)[7])
{
    bool whole = true;
    for (int32_t& field : fields) {
        if (argumentCount == 0)
            break;
        double value = context.ToNumber(context.PopArgument(argumentCount));
        whole = whole && !IsTimeless(value);
        field = TruncateToInt32(value);
    }
    context.PopArguments(argumentCount);
    // Years below 100 count from 1900.
    if (fields[0] < 100)
        fields[0] += 1900;
    return whole;
}

// Milliseconds to 64 bits: NaN and values past the range saturate.
int64_t ToMilliseconds(double value)
{
    if (IsActionNaN(value) || value <= -9.2e18)
        return INT64_MIN;
    if (value >= 9.2e18)
        return INT64_MAX;
    return static_cast<int64_t>(value);
}

void PushTime(KVRenderActionContext& context, const KVRenderDateTime& time)
{
    context.GetStack().PushNumber(static_cast<double>(time.GetTime()));
}

void PushTime(KVRenderActionContext& context, const KVRenderActionDate& date)
{
    context.GetStack().PushNumber(date.ToNumber(context.GetVersion()));
}

void DateAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef date = context.GetRuntime().Create<KVRenderActionDate>();
    context.GetStack().PushReference(date.get());
}

// Date(): the current time; Date(ms); Date(year, month, day, hours, minutes, seconds, ms) in local
// time. Called as a function it answers the current time's text.
void DateConstruct(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionDate* self = ThisDate(context);
    if (!self || !self->IsHeap()) {
        context.PopArguments(argumentCount);
        KVRenderDateTime now;
        now.SetNow();
        context.GetStack().PushString(KVRenderActionDate::FormatText(now));
        return;
    }
    KVRenderDateTime& time = self->GetDateTime();
    self->SetValid();
    if (argumentCount == 0) {
        time.SetNow();
    } else if (argumentCount == 1) {
        double value = context.ToNumber(context.PopArgument(argumentCount));
        if (IsTimeless(value))
            self->SetInvalid(value);
        else
            time.SetTime(ToMilliseconds(value));
    } else {
        int32_t fields[7] = {0, 0, 1, 0, 0, 0, 0};
        if (PopFields(context, argumentCount, fields))
            time.SetFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]);
        else
            self->SetInvalid(kActionNaN);
    }
}

template <int32_t KVRenderDateFields::*Field, bool Local, int32_t Offset>
void DateGetField(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVRenderActionDate* self = ThisDate(context);
    if (!self)
        return;
    if (!self->IsValid()) {
        context.GetStack().PushNumber(kActionNaN);
        return;
    }
    KVRenderDateFields fields;
    if (Local)
        self->GetDateTime().GetLocalFields(fields);
    else
        self->GetDateTime().GetUTCFields(fields);
    auto value = static_cast<uint32_t>(fields.*Field) + static_cast<uint32_t>(Offset);
    context.GetStack().PushInteger(static_cast<int32_t>(value));
}

template <FieldSetter Setter>
void DateSetField(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionDate* self = ThisDate(context);
    if (!self || argumentCount == 0) {
        context.PopArguments(argumentCount);
        return;
    }
    double number = context.ToNumber(context.PopArgument(argumentCount));
    context.PopArguments(argumentCount);
    // A field set to NaN or an infinity leaves no date; a date without time keeps none.
    if (IsTimeless(number))
        self->SetInvalid(kActionNaN);
    else if (self->IsValid())
        (self->GetDateTime().*Setter)(TruncateToInt32(number));
    PushTime(context, *self);
}

// Date.prototype.getTime
void DateGetTime(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionDate* self = ThisDate(context))
        PushTime(context, *self);
}

// Date.prototype.getTimezoneOffset
void DateGetTimezoneOffset(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionDate* self = ThisDate(context))
        context.GetStack().PushNumber(self->IsValid() ? self->GetDateTime().GetTimezoneOffset() : kActionNaN);
}


// The shared body of setFullYear and setYear: year, then month and day when given and not negative.
void SetYearMonthDay(KVRenderActionContext& context, int argumentCount, bool twoDigitYears)
{
    KVRenderActionDate* self = ThisDate(context);
    if (!self || argumentCount == 0) {
        context.PopArguments(argumentCount);
        return;
    }
    double yearNumber = context.ToNumber(context.PopArgument(argumentCount));
    bool hasMonth = argumentCount > 0;
    int32_t month = hasMonth ? PopInteger(context, argumentCount) : -1;
    bool hasDay = argumentCount > 0;
    int32_t day = hasDay ? PopInteger(context, argumentCount) : -1;
    context.PopArguments(argumentCount);
    if (IsTimeless(yearNumber)) {
        self->SetInvalid(kActionNaN);
        PushTime(context, *self);
        return;
    }
    // A date without time takes its other fields from the start of 1970, local time.
    if (!self->IsValid()) {
        self->SetValid();
        self->GetDateTime().SetFields(1970, 0, 1, 0, 0, 0, 0);
    }
    int32_t year = TruncateToInt32(yearNumber);
    if (twoDigitYears && year <= 99)
        year += 1900;
    KVRenderDateFields fields;
    self->GetDateTime().GetLocalFields(fields);
    fields.year = year;
    // A day counts only with a month that counted.
    if (hasMonth && month >= 0) {
        fields.month = static_cast<int32_t>(static_cast<uint32_t>(month) + 1u);
        if (hasDay && day >= 0)
            fields.day = day;
    }
    self->GetDateTime().SetLocalFields(fields);
    PushTime(context, *self);
}

// Date.prototype.setFullYear(year, month, day)
void DateSetFullYear(KVRenderActionContext& context, int argumentCount)
{
    SetYearMonthDay(context, argumentCount, false);
}

// Date.prototype.setYear(year, month, day): years up to 99 count from 1900.
void DateSetYear(KVRenderActionContext& context, int argumentCount)
{
    SetYearMonthDay(context, argumentCount, true);
}

// Date.prototype.setTime(milliseconds)
void DateSetTime(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionDate* self = ThisDate(context);
    if (!self || argumentCount == 0) {
        context.PopArguments(argumentCount);
        return;
    }
    double value = context.ToNumber(context.PopArgument(argumentCount));
    context.PopArguments(argumentCount);
    if (IsTimeless(value)) {
        self->SetInvalid(kActionNaN);
    } else {
        self->SetValid();
        self->GetDateTime().SetTime(ToMilliseconds(value));
    }
    PushTime(context, *self);
}

// Date.prototype.toString
void DateToString(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionDate* self = ThisDate(context))
        context.GetStack().PushString(self->ToString(context.GetVersion()));
}

// Date.UTC(year, month, day, hours, minutes, seconds, ms): milliseconds since 1970 UTC.
void DateUTC(KVRenderActionContext& context, int argumentCount)
{
    int32_t fields[7] = {0, 0, 1, 0, 0, 0, 0};
    if (!PopFields(context, argumentCount, fields)) {
        context.GetStack().PushNumber(kActionNaN);
        return;
    }
    KVRenderDateTime time;
    time.SetUTC(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]);
    PushTime(context, time);
}

void AppendNumber(std::u16string& text, int64_t value, int width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0)
        text += u'-';
    for (size_t i = digits.size(); i < static_cast<size_t>(width); ++i)
        text += u'0';
    text.append(digits.begin(), digits.end());
}

} // namespace

KVString KVRenderActionDate::FormatText(const KVRenderDateTime& time)
{
    KVString head;
    time.Format(head, u"%a %b %#d %H:%M:%S ");
    std::u16string text(head.View());
    // West of Greenwich "GMT-0500"; east, and Greenwich itself, "GMT+0530", "GMT+0000".
    int64_t offset = time.GetTimezoneOffset();
    int64_t magnitude = std::llabs(offset);
    text += offset > 0 ? u"GMT-" : u"GMT+";
    AppendNumber(text, magnitude / 60 * 100 + magnitude % 60, 4);
    text += u' ';
    KVRenderDateFields fields;
    time.GetLocalFields(fields);
    AppendNumber(text, fields.year, 0);
    return KVString(text.c_str(), static_cast<int>(text.size()));
}

void InstallDateClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kMethods);
    runtime.SetTypePrototype(kActionDate, prototype.get());
    KVRenderActionObject* constructor = DefineGlobalClass(runtime, u"Date", DateConstruct, *prototype);
    InstallMethods(*constructor, kStaticMethods);
}
