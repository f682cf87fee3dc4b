// The time formatter: each conversion expands to fixed C-locale texts or padded numbers.
#include "platform/time/TimeFormat.h"

#include <array>
#include <cstdlib>

namespace kvp {

namespace {

constexpr std::array<const char*, 7> kDays = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March", "April",
                                                 "May", "June", "July", "August",
                                                 "September", "October", "November", "December"};

bool IsLeap(long long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The ISO 8601 week-based year and week number of the calendar time.
void IsoWeek(const std::tm& t, long long& isoYear, int& week)
{
    const long long year = 1900LL + t.tm_year;
    const int weekday = (t.tm_wday + 6) % 7;  // Monday 0
    int yday = t.tm_yday;
    // The Monday of the week holding the year's first Thursday.
    int wk = (yday - weekday + 10) / 7;
    isoYear = year;
    if (wk < 1) {
        isoYear = year - 1;
        const int prevDays = IsLeap(isoYear) ? 366 : 365;
        yday += prevDays;
        wk = (yday - weekday + 10) / 7;
    } else {
        const int days = IsLeap(year) ? 366 : 365;
        if (yday - weekday + 3 >= days) {  // the Thursday of this week is in the next year
            isoYear = year + 1;
            wk = 1;
        }
    }
    week = wk;
}

class Writer {
public:
    explicit Writer(std::u16string& out) : m_out(out) {}

    void Text(std::string_view text) { m_out.append(text.begin(), text.end()); }
    void Text(const char* text, size_t length) { Text(std::string_view(text, length)); }

    // A number padded with zeros to the width, unless the '#' flag drops the padding.
    void Number(long long value, int width, bool noPad, char pad = '0')
    {
        std::string digits = std::to_string(value < 0 ? -value : value);
        if (value < 0)
            m_out.push_back(u'-');
        if (!noPad) {
            for (size_t i = digits.size(); i < static_cast<size_t>(width); ++i)
                m_out.push_back(static_cast<char16_t>(pad));
        }
        Text(digits);
    }

private:
    std::u16string& m_out;
};

int Hour12(const std::tm& t)
{
    const int h = t.tm_hour % 12;
    return h == 0 ? 12 : h;
}

bool Expand(Writer& w, std::u16string& out, char16_t conversion, bool alternate, const std::tm& t);

bool ExpandPattern(Writer& w, std::u16string& out, std::string_view pattern, const std::tm& t)
{
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out.push_back(static_cast<char16_t>(pattern[i]));
            continue;
        }
        if (!Expand(w, out, static_cast<char16_t>(pattern[++i]), false, t))
            return false;
    }
    return true;
}

bool Expand(Writer& w, std::u16string& out, char16_t conversion, bool alternate, const std::tm& t)
{
    const int wday = ((t.tm_wday % 7) + 7) % 7;
    const int mon = ((t.tm_mon % 12) + 12) % 12;
    const long long year = 1900LL + t.tm_year;
    switch (conversion) {
    case u'a':
        w.Text(kDays[wday], 3);
        return true;
    case u'A':
        w.Text(kDays[wday]);
        return true;
    case u'b':
    case u'h':
        w.Text(kMonths[mon], 3);
        return true;
    case u'B':
        w.Text(kMonths[mon]);
        return true;
    case u'c':
        if (alternate) {
            Expand(w, out, u'x', true, t);
            w.Text(", ");
            return ExpandPattern(w, out, "%H:%M:%S", t);
        }
        return ExpandPattern(w, out, "%m/%d/%y %H:%M:%S", t);
    case u'C':
        w.Number(year / 100, 2, alternate);
        return true;
    case u'd':
        w.Number(t.tm_mday, 2, alternate);
        return true;
    case u'D':
    case u'x':
        if (conversion == u'x' && alternate) {
            w.Text(kDays[wday]);
            w.Text(", ");
            w.Text(kMonths[mon]);
            w.Text(" ");
            w.Number(t.tm_mday, 2, true);
            w.Text(", ");
            w.Number(year, 4, false);
            return true;
        }
        return ExpandPattern(w, out, "%m/%d/%y", t);
    case u'e':
        w.Number(t.tm_mday, 2, alternate, ' ');
        return true;
    case u'F':
        return ExpandPattern(w, out, "%Y-%m-%d", t);
    case u'g':
    case u'G':
    case u'V': {
        long long isoYear = 0;
        int week = 0;
        IsoWeek(t, isoYear, week);
        if (conversion == u'g')
            w.Number(((isoYear % 100) + 100) % 100, 2, alternate);
        else if (conversion == u'G')
            w.Number(isoYear, 4, alternate);
        else
            w.Number(week, 2, alternate);
        return true;
    }
    case u'H':
        w.Number(t.tm_hour, 2, alternate);
        return true;
    case u'I':
        w.Number(Hour12(t), 2, alternate);
        return true;
    case u'j':
        w.Number(t.tm_yday + 1, 3, alternate);
        return true;
    case u'm':
        w.Number(mon + 1, 2, alternate);
        return true;
    case u'M':
        w.Number(t.tm_min, 2, alternate);
        return true;
    case u'n':
        w.Text("\n");
        return true;
    case u'p':
        w.Text(t.tm_hour < 12 ? "AM" : "PM");
        return true;
    case u'r':
        return ExpandPattern(w, out, "%I:%M:%S %p", t);
    case u'R':
        return ExpandPattern(w, out, "%H:%M", t);
    case u'S':
        w.Number(t.tm_sec, 2, alternate);
        return true;
    case u't':
        w.Text("\t");
        return true;
    case u'T':
    case u'X':
        return ExpandPattern(w, out, "%H:%M:%S", t);
    case u'u':
        w.Number(wday == 0 ? 7 : wday, 1, alternate);
        return true;
    case u'U':
        w.Number((t.tm_yday + 7 - wday) / 7, 2, alternate);
        return true;
    case u'w':
        w.Number(wday, 1, alternate);
        return true;
    case u'W':
        w.Number((t.tm_yday + 7 - (wday + 6) % 7) / 7, 2, alternate);
        return true;
    case u'y':
        w.Number(((year % 100) + 100) % 100, 2, alternate);
        return true;
    case u'Y':
        w.Number(year, 4, alternate);
        return true;
    case u'z': {
        const long offset = t.tm_gmtoff;
        w.Text(offset < 0 ? "-" : "+");
        const long minutes = std::labs(offset) / 60;
        w.Number(minutes / 60, 2, false);
        w.Number(minutes % 60, 2, false);
        return true;
    }
    case u'Z':
        if (t.tm_zone)
            w.Text(t.tm_zone);
        return true;
    case u'%':
        out.push_back(u'%');
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<std::u16string> FormatTime(std::u16string_view pattern, const std::tm& time,
                                         size_t capacity)
{
    std::u16string out;
    Writer writer(out);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            out.push_back(pattern[i]);
        } else {
            ++i;
            bool alternate = false;
            // '#' drops leading zeros; the E and O modifiers are accepted and change nothing.
            while (i < pattern.size() && (pattern[i] == u'#' || pattern[i] == u'E' || pattern[i] == u'O')) {
                alternate = alternate || pattern[i] == u'#';
                ++i;
            }
            if (i >= pattern.size() || !Expand(writer, out, pattern[i], alternate, time))
                return std::nullopt;
        }
        if (out.size() >= capacity)
            return std::nullopt;
    }
    if (out.size() >= capacity)
        return std::nullopt;
    return out;
}

} // namespace kvp
