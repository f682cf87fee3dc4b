// The Date natives "KVMilliDiff" ... "KVGetYearDay" and the Date extension's allocator. Differences
// count both ends (two equal dates are one second, one day, one month apart), as countdowns show them.
#include "presentation/extensions/KVRenderActionDateEx.h"

#include <cmath>
#include <ctime>
#include <optional>
#include <string>

#include "platform/time/TimeFormat.h"
#include "presentation/extensions/KVExtensionSupport.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"

namespace {

constexpr int64_t kWeek = 604800000;
constexpr int64_t kDay = 86400000;
constexpr int64_t kHour = 3600000;
constexpr int64_t kMinute = 60000;
constexpr int64_t kSecond = 1000;

KVRenderActionDate* AsDate(KVRenderActionObject* value)
{
    return value && value->GetType() == kActionDate ? dynamic_cast<KVRenderActionDate*>(value) : nullptr;
}

KVRenderActionDate* ThisDate(KVRenderActionContext& context)
{
    return AsDate(context.GetThisOfType(kActionDate));
}

KVRenderDateFields LocalFields(const KVRenderActionDate& date)
{
    KVRenderDateFields fields;
    date.GetDateTime().GetLocalFields(fields);
    return fields;
}

double Time(const KVRenderActionDate& date)
{
    return static_cast<double>(date.GetDateTime().GetTime());
}

// A native of two dates: this and the first argument, both Dates; surplus arguments dropped.
template <class Compute>
void WithOther(KVRenderActionContext& context, int argumentCount, Compute&& compute)
{
    KVRenderActionDate* self = ThisDate(context);
    bool given = argumentCount > 0;
    KVRenderActionObject argument = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionDate* other = AsDate(argument.Dereference());
    if (self && given && other)
        compute(*self, *other);
}

// A native of this date alone; every argument dropped.
template <class Compute>
void WithThis(KVRenderActionContext& context, int argumentCount, Compute&& compute)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionDate* self = ThisDate(context))
        compute(*self);
}

int32_t Wrapped(int64_t value)
{
    return static_cast<int32_t>(value);
}

// Date.prototype.KVMilliDiff(other)
void DateMilliDiff(KVRenderActionContext& context, int argumentCount)
{
    WithOther(context, argumentCount, [&](const KVRenderActionDate& self, const KVRenderActionDate& other) {
        context.GetStack().PushNumber(Time(self) - Time(other) + 1000);
    });
}

// KVSecondDiff and the coarser spans: the seconds span divided up `Steps` times, rounding up each time.
template <int Steps>
void DateSpanDiff(KVRenderActionContext& context, int argumentCount)
{
    static constexpr double kDivisors[] = {60, 60, 24, 7};
    WithOther(context, argumentCount, [&](const KVRenderActionDate& self, const KVRenderActionDate& other) {
        double span = KVRenderActionDateEx::SecondSpan(self, other);
        for (int i = 0; i < Steps; ++i)
            span = std::ceil(span / kDivisors[i]);
        context.GetStack().PushNumber(span);
    });
}

// Date.prototype.KVMonthDiff(other)
void DateMonthDiff(KVRenderActionContext& context, int argumentCount)
{
    WithOther(context, argumentCount, [&](const KVRenderActionDate& self, const KVRenderActionDate& other) {
        KVRenderDateFields a = LocalFields(self);
        KVRenderDateFields b = LocalFields(other);
        int64_t months = (int64_t{a.year} - b.year) * 12 + a.month - b.month + 1;
        context.GetStack().PushInteger(Wrapped(months));
    });
}

// Date.prototype.KVYearDiff(other)
void DateYearDiff(KVRenderActionContext& context, int argumentCount)
{
    WithOther(context, argumentCount, [&](const KVRenderActionDate& self, const KVRenderActionDate& other) {
        context.GetStack().PushInteger(Wrapped(int64_t{LocalFields(self).year} - LocalFields(other).year + 1));
    });
}

// Date.prototype.KVCompare(other): 1 later, 0 earlier, nothing when equal.
void DateCompare(KVRenderActionContext& context, int argumentCount)
{
    WithOther(context, argumentCount, [&](const KVRenderActionDate& self, const KVRenderActionDate& other) {
        int64_t a = self.GetDateTime().GetValue();
        int64_t b = other.GetDateTime().GetValue();
        if (a != b)
            context.GetStack().PushInteger(a > b ? 1 : 0);
    });
}

// Date.prototype.KVLeapTest(year): 0 asks about this date's own year.
void DateLeapTest(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionDate* self = ThisDate(context);
    bool given = argumentCount > 0;
    KVRenderActionObject argument = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!self || !given)
        return;
    int32_t year = ToInteger32(context, argument);
    if (year == 0)
        year = LocalFields(*self).year;
    context.GetStack().PushBoolean(IsLeapYear(year));
}

// A C-locale name through the time formatter, of a record that is zero but for the one field;
// an index outside the names gives the empty text.
void PushName(KVRenderActionContext& context, const char16_t* format, int32_t index, int32_t count, bool weekday)
{
    if (index < 0 || index >= count) {
        context.GetStack().PushString(KVString());
        return;
    }
    std::tm record{};
    (weekday ? record.tm_wday : record.tm_mon) = index;
    std::optional<std::u16string> text = kvp::FormatTime(format, record, 128);
    context.GetStack().PushString(text ? KVString(text->c_str(), static_cast<int>(text->size())) : KVString());
}

// KVGetFullDay, KVGetAbrevDay, KVGetFullMonth, KVGetAbrevMonth: the argument's day (0 Sunday) or
// month (0 January), else this date's own.
template <bool Weekday, bool Full>
void DateName(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionDate* self = ThisDate(context);
    bool given = argumentCount > 0;
    KVRenderActionObject argument = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!self)
        return;
    int32_t index = 0;
    if (given)
        index = ToInteger32(context, argument);
    else
        index = Weekday ? LocalFields(*self).dayOfWeek : LocalFields(*self).month - 1;
    const char16_t* format = Weekday ? (Full ? u"%A" : u"%a") : (Full ? u"%B" : u"%b");
    PushName(context, format, index, Weekday ? 7 : 12, Weekday);
}

KVString FormatLater(const KVRenderActionDate& date, int64_t later, const char16_t* format)
{
    // Wrapped: a Date far outside the calendar must not overflow.
    auto time = static_cast<uint64_t>(date.GetDateTime().GetTime());
    KVRenderDateTime moment;
    moment.SetTime(static_cast<int64_t>(time + static_cast<uint64_t>(later)));
    KVString text;
    moment.Format(text, format);
    return text;
}

// KVGetNextWeek, KVGetNextDay, KVGetNextHour, KVGetNextMinute: the local time that much later.
template <int64_t Later>
void DateNext(KVRenderActionContext& context, int argumentCount)
{
    WithThis(context, argumentCount, [&](const KVRenderActionDate& self) {
        const char16_t* format = Later == kWeek ? u"%B %d, %Y"
                               : Later == kDay  ? u"%A %B %d, %Y"
                               : Later == kHour ? u"%I:%M %p"
                                                : u"%I:%M:%S %p";
        context.GetStack().PushString(FormatLater(self, Later, format));
    });
}

// Date.prototype.KVGetNextSecond: "hh:mm:ss.mmm AM" a second later, the milliseconds without
// leading zeros.
void DateNextSecond(KVRenderActionContext& context, int argumentCount)
{
    WithThis(context, argumentCount, [&](const KVRenderActionDate& self) {
        KVString text = FormatLater(self, kSecond, u"%I:%M:%S.%%u %p");
        // The millisecond of the clock: before 1970 the remainder is negative and counts back.
        int64_t millisecond = ((self.GetDateTime().GetTime() % 1000) + 1000) % 1000;
        std::u16string out(text.View());
        if (size_t at = out.find(u"%u"); at != std::u16string::npos) {
            std::string digits = std::to_string(millisecond);
            out.replace(at, 2, std::u16string(digits.begin(), digits.end()));
        }
        context.GetStack().PushString(KVString(out.c_str(), static_cast<int>(out.size())));
    });
}

// Date.prototype.KVGetTotalDays: the length of this date's month.
void DateTotalDays(KVRenderActionContext& context, int argumentCount)
{
    static constexpr int32_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    WithThis(context, argumentCount, [&](const KVRenderActionDate& self) {
        KVRenderDateFields fields = LocalFields(self);
        int32_t month = fields.month >= 1 && fields.month <= 12 ? fields.month : 1;
        int32_t days = kLengths[month - 1] + (month == 2 && IsLeapYear(fields.year) ? 1 : 0);
        context.GetStack().PushInteger(days);
    });
}

// Date.prototype.KVGetYearDay: 0 for January 1.
void DateYearDay(KVRenderActionContext& context, int argumentCount)
{
    WithThis(context, argumentCount,
             [&](const KVRenderActionDate& self) { context.GetStack().PushInteger(LocalFields(self).dayOfYear); });
}

constexpr uint16_t F = kExtensionMemberFlags;

constexpr KVActionMethodEntry kDateExMethods[] = {
    {u"KVMilliDiff", DateMilliDiff, F},
    {u"KVSecondDiff", DateSpanDiff<0>, F},
    {u"KVMinuteDiff", DateSpanDiff<1>, F},
    {u"KVHourDiff", DateSpanDiff<2>, F},
    {u"KVDayDiff", DateSpanDiff<3>, F},
    {u"KVMilitaryDiff", DateSpanDiff<3>, F},
    {u"KVWeekDiff", DateSpanDiff<4>, F},
    {u"KVMonthDiff", DateMonthDiff, F},
    {u"KVYearDiff", DateYearDiff, F},
    {u"KVCompare", DateCompare, F},
    {u"KVLeapTest", DateLeapTest, F},
    {u"KVGetFullDay", DateName<true, true>, F},
    {u"KVGetAbrevDay", DateName<true, false>, F},
    {u"KVGetFullMonth", DateName<false, true>, F},
    {u"KVGetAbrevMonth", DateName<false, false>, F},
    {u"KVGetNextWeek", DateNext<kWeek>, F},
    {u"KVGetNextDay", DateNext<kDay>, F},
    {u"KVGetTotalDays", DateTotalDays, F},
    {u"KVGetNextHour", DateNext<kHour>, F},
    {u"KVGetNextMinute", DateNext<kMinute>, F},
    {u"KVGetNextSecond", DateNextSecond, F},
    {u"KVGetYearDay", DateYearDay, F},
};

} // namespace

double KVRenderActionDateEx::SecondSpan(const KVRenderActionDate& date, const KVRenderActionDate& other)
{
    return std::ceil((Time(date) - Time(other) + 1000) / 1000);
}

void KVRenderActionDateEx::Allocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRuntime& runtime = context.GetRuntime();
    KVActionRef date = runtime.Create<KVRenderActionDateEx>();
    LinkToGlobalClass(runtime, *date, u"Date");
    context.GetStack().PushReference(date.get());
}

void KVRenderActionDateEx::RegisterMethods(KVRenderActionObject& target)
{
    InstallMethods(target, kDateExMethods);
}
