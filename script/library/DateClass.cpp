// The Date class: field getters and setters in local time and UTC, its text form, allocator and constructor.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVActionNativeTable.h"
#include "script/date/KVDateArithmetic.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionDate.h"
#include "script/value/KVActionConversions.h"

namespace {

namespace DA = KVDateArithmetic;

// A setter's first field: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second, 6 ms. Those from
// year to day take the fields up to the day, the others those up to the millisecond.
struct SetterRule {
    int first;
    bool twoDigitYear = false;
};

void DateAllocate(KVRenderActionContext& context, int argumentCount);
void DateConstruct(KVRenderActionContext& context, int argumentCount);
void DateGetTime(KVRenderActionContext& context, int argumentCount);
void DateGetTimezoneOffset(KVRenderActionContext& context, int argumentCount);
void DateSetTime(KVRenderActionContext& context, int argumentCount);
void DateToString(KVRenderActionContext& context, int argumentCount);
void DateUTC(KVRenderActionContext& context, int argumentCount);
template <int32_t KVRenderDateFields::*Field, bool Local, int32_t Offset>
void DateGetField(KVRenderActionContext& context, int argumentCount);
template <const SetterRule& Rule, bool Local>
void DateSetFields(KVRenderActionContext& context, int argumentCount);

using F = KVRenderDateFields;

// One rule per field setter; each serves the local and the UTC method.
constexpr SetterRule kSetFullYear{0};
constexpr SetterRule kSetYear{0, true};
constexpr SetterRule kSetMonth{1};
constexpr SetterRule kSetDate{2};
constexpr SetterRule kSetHours{3};
constexpr SetterRule kSetMinutes{4};
constexpr SetterRule kSetSeconds{5};
constexpr SetterRule kSetMilliseconds{6};

constexpr KVActionMethodEntry kDateMethods[] = {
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
    // getYear and getUTCYear: years since 1900.
    {u"getUTCYear", DateGetField<&F::year, false, -1900>, kMemberBuiltIn},
    {u"getYear", DateGetField<&F::year, true, -1900>, kMemberBuiltIn},
    {u"setDate", DateSetFields<kSetDate, true>, kMemberBuiltIn},
    {u"setFullYear", DateSetFields<kSetFullYear, true>, kMemberBuiltIn},
    {u"setHours", DateSetFields<kSetHours, true>, kMemberBuiltIn},
    {u"setMilliseconds", DateSetFields<kSetMilliseconds, true>, kMemberBuiltIn},
    {u"setMinutes", DateSetFields<kSetMinutes, true>, kMemberBuiltIn},
    {u"setMonth", DateSetFields<kSetMonth, true>, kMemberBuiltIn},
    {u"setSeconds", DateSetFields<kSetSeconds, true>, kMemberBuiltIn},
    {u"setTime", DateSetTime, kMemberBuiltIn},
    {u"setUTCDate", DateSetFields<kSetDate, false>, kMemberBuiltIn},
    {u"setUTCFullYear", DateSetFields<kSetFullYear, false>, kMemberBuiltIn},
    {u"setUTCHours", DateSetFields<kSetHours, false>, kMemberBuiltIn},
    {u"setUTCMilliseconds", DateSetFields<kSetMilliseconds, false>, kMemberBuiltIn},
    {u"setUTCMinutes", DateSetFields<kSetMinutes, false>, kMemberBuiltIn},
    {u"setUTCMonth", DateSetFields<kSetMonth, false>, kMemberBuiltIn},
    {u"setUTCSeconds", DateSetFields<kSetSeconds, false>, kMemberBuiltIn},
    {u"setYear", DateSetFields<kSetYear, true>, kMemberBuiltIn},
    {u"toString", DateToString, kMemberBuiltIn},
    // The number form, so arithmetic on a Date reads its milliseconds.
    {u"valueOf", DateGetTime, kMemberBuiltIn},
};

// Date.UTC is a member of Date alone.
constexpr KVActionMethodEntry kDateStaticMethods[] = {
    {u"UTC", DateUTC, kMemberBuiltIn},
};

KVRenderActionDate* ThisDate(KVRenderActionContext& context)
{
    return dynamic_cast<KVRenderActionDate*>(context.GetThisOfType(kActionDate));
}

// The numbers of the arguments up to the first undefined one (seven at most): an undefined
// argument ends the list, as if it and those after it were not given. Each is converted, whatever
// the method then uses.
std::vector<double> PopNumbers(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> given;
    bool ended = false;
    while (argumentCount > 0) {
        KVRenderActionObject value = context.PopArgument(argumentCount);
        ended = ended || given.size() == 7 || value.Dereference()->IsUndefined();
        if (!ended)
            given.push_back(std::move(value));
    }
    std::vector<double> numbers;
    for (const KVRenderActionObject& value : given) {
        const double number = context.ToNumber(value);
        numbers.push_back(IsActionNaN(number) ? NAN : number);
    }
    return numbers;
}

void PushTime(KVRenderActionContext& context, double time)
{
    context.GetStack().PushNumber(std::isnan(time) ? kActionNaN : time);
}

// The time of calendar fields as the constructor and Date.UTC read them: a year below 100
// counts from 1900; the fields may lie outside their ranges. The time is not limited.
double TimeFromGiven(const std::vector<double>& given)
{
    double fields[7] = {0, 0, 1, 0, 0, 0, 0};
    for (size_t i = 0; i < given.size() && i < 7; ++i)
        fields[i] = given[i];
    if (fields[0] < 100)
        fields[0] += 1900;
    return DA::MakeDate(DA::MakeDay(fields[0], fields[1], fields[2]),
                        DA::MakeTime(fields[3], fields[4], fields[5], fields[6]));
}

void DateAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef date = context.GetRuntime().Create<KVRenderActionDate>();
    context.GetStack().PushReference(date.get());
}

// Date(): the current time; Date(ms) keeps the number as given; Date(year, month, day, hours,
// minutes, seconds, ms) in local time. Called as a function it answers the current time's text.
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
    const std::vector<double> given = PopNumbers(context, argumentCount);
    if (given.empty()) {
        KVRenderDateTime now;
        now.SetNow();
        self->SetScriptTime(static_cast<double>(now.GetTime()));
    } else if (given.size() == 1) {
        self->SetScriptTime(given[0]);
    } else {
        self->SetScriptTime(DA::UtcFromLocal(TimeFromGiven(given)));
    }
}

template <int32_t KVRenderDateFields::*Field, bool Local, int32_t Offset>
void DateGetField(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVRenderActionDate* self = ThisDate(context);
    if (!self)
        return;
    const double time = self->GetScriptTime();
    KVRenderDateFields fields;
    if (!DA::SplitTime(Local ? DA::LocalTime(time) : time, fields)) {
        context.GetStack().PushNumber(kActionNaN);
        return;
    }
    // Years since 1900 are a 32-bit difference.
    const int32_t field = static_cast<int32_t>(static_cast<uint32_t>(fields.*Field) + static_cast<uint32_t>(Offset));
    context.GetStack().PushNumber(static_cast<double>(field));
}

// The field setters: the fields given replace those of the date (local or UTC), the first one
// reading NaN when it is missing; the others stay. Year, month and day keep the time within the
// day; hours to milliseconds keep the day. The new time is NaN past the calendar's limit.
template <const SetterRule& Rule, bool Local>
void DateSetFields(KVRenderActionContext& context, int argumentCount)
{
    const std::vector<double> given = PopNumbers(context, argumentCount);
    KVRenderActionDate* self = ThisDate(context);
    if (!self)
        return;
    const double time = Local ? DA::LocalTime(self->GetScriptTime()) : self->GetScriptTime();
    // An invalid date has no fields: what is made of it stays NaN with its time.
    KVRenderDateFields now{};
    DA::SplitTime(time, now);
    const double current[7] = {static_cast<double>(now.year),   static_cast<double>(now.month - 1),
                               static_cast<double>(now.day),    static_cast<double>(now.hour),
                               static_cast<double>(now.minute), static_cast<double>(now.second),
                               static_cast<double>(now.millisecond)};
    double fields[7];
    for (int i = 0; i < 7; ++i) {
        const size_t at = static_cast<size_t>(i - Rule.first);
        fields[i] = i < Rule.first ? current[i] : at < given.size() ? given[at] : i == Rule.first ? NAN : current[i];
    }
    double result = 0;
    if (Rule.first <= 2) {
        if (Rule.twoDigitYear && !given.empty() && fields[0] >= 0 && fields[0] <= 99)
            fields[0] += 1900;
        if (Rule.first == 1 && std::isnan(fields[1]))
            fields[1] = 0;
        result = DA::MakeDate(DA::MakeDay(fields[0], fields[1], fields[2]),
                              DA::TimeWithinDay(time, context.GetVersion()));
    } else {
        if (Rule.first == 4)
            for (int i = 4; i < 7; ++i)
                fields[i] = DA::ClampToInt32(fields[i]);
        result = DA::MakeDate(DA::DayOf(time), DA::MakeTime(fields[3], fields[4], fields[5], fields[6]));
    }
    if (Local)
        result = DA::UtcFromLocal(result);
    result = DA::ClipTime(result);
    self->SetScriptTime(result);
    PushTime(context, result);
}

// Date.prototype.getTime
void DateGetTime(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionDate* self = ThisDate(context))
        PushTime(context, self->GetScriptTime());
}

// Date.prototype.getTimezoneOffset
void DateGetTimezoneOffset(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionDate* self = ThisDate(context)) {
        const double time = self->GetScriptTime();
        PushTime(context, std::isfinite(time) ? DA::OffsetMinutesAt(time) : NAN);
    }
}

// Date.prototype.setTime(milliseconds): the whole millisecond at or below, within the limit.
void DateSetTime(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionDate* self = ThisDate(context);
    if (!self) {
        context.PopArguments(argumentCount);
        return;
    }
    const std::vector<double> given = PopNumbers(context, argumentCount);
    const double time = given.empty() ? NAN : DA::ClipTime(given[0]);
    self->SetScriptTime(time);
    PushTime(context, time);
}

// Date.prototype.toString
void DateToString(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionDate* self = ThisDate(context))
        context.GetStack().PushString(self->ToString(context.GetVersion()));
}

// Date.UTC(year, month, day, hours, minutes, seconds, ms): milliseconds since 1970 UTC; it
// needs a year and a month, else it answers nothing.
void DateUTC(KVRenderActionContext& context, int argumentCount)
{
    const std::vector<double> given = PopNumbers(context, argumentCount);
    if (given.size() < 2)
        return;
    PushTime(context, TimeFromGiven(given));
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
    return FormatText(static_cast<double>(time.GetTime()));
}

KVString KVRenderActionDate::FormatText(double time)
{
    KVRenderDateFields fields;
    if (!std::isfinite(time) || !DA::SplitTime(DA::LocalTime(time), fields))
        return KVString(u"Invalid Date");
    static constexpr const char16_t* kDays[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    static constexpr const char16_t* kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                  u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    std::u16string text = kDays[fields.dayOfWeek];
    text += u' ';
    text += kMonths[fields.month - 1];
    text += u' ';
    AppendNumber(text, fields.day, 0);
    text += u' ';
    AppendNumber(text, fields.hour, 2);
    text += u':';
    AppendNumber(text, fields.minute, 2);
    text += u':';
    AppendNumber(text, fields.second, 2);
    // West of Greenwich "GMT-0500"; east, and Greenwich itself, "GMT+0530", "GMT+0000".
    const int64_t offset = DA::OffsetMinutesAt(time);
    const int64_t magnitude = std::llabs(offset);
    text += offset > 0 ? u" GMT-" : u" GMT+";
    AppendNumber(text, magnitude / 60 * 100 + magnitude % 60, 4);
    text += u' ';
    AppendNumber(text, fields.year, 0);
    return KVString(text.c_str(), static_cast<int>(text.size()));
}

std::span<const KVActionMethodEntry> DateMethodEntries()
{
    return kDateMethods;
}

void InstallDateClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kDateMethods);
    runtime.SetTypePrototype(kActionDate, prototype.get());
    KVRenderActionObject* constructor = DefineGlobalClass(runtime, u"Date", DateConstruct, *prototype);
    InstallMethods(*constructor, kDateStaticMethods);
}
