// Time-zone rules: the POSIX rule text of TZ or of a zone file's footer, read into bias records.
#include "platform/time/TimeZoneRules.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace kvp {

namespace {

// Zone files are small; anything larger is not one.
constexpr std::streamsize kMaxZoneFileSize = 1 << 20;

class RuleReader {
public:
    explicit RuleReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    bool Accept(char c)
    {
        if (Peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // "EST" (three or more letters) or "<+0330>" (quoted, letters, digits and signs).
    bool Name(std::string& name)
    {
        if (Accept('<')) {
            size_t start = m_pos;
            while (!AtEnd() && Peek() != '>') {
                char c = Peek();
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-')
                    return false;
                ++m_pos;
            }
            if (!Accept('>'))
                return false;
            name.assign(m_text.substr(start, m_pos - 1 - start));
            return name.size() >= 3;
        }
        size_t start = m_pos;
        while (std::isalpha(static_cast<unsigned char>(Peek())))
            ++m_pos;
        name.assign(m_text.substr(start, m_pos - start));
        return name.size() >= 3;
    }

    bool Number(int32_t& value, int32_t limit)
    {
        if (!std::isdigit(static_cast<unsigned char>(Peek())))
            return false;
        value = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (m_text[m_pos++] - '0');
            if (value > limit)
                return false;
        }
        return true;
    }

    // [+-]hh[:mm[:ss]] as seconds; hours up to 167 as zone files allow for transition times.
    bool Clock(int32_t& seconds)
    {
        bool negative = Accept('-');
        if (!negative)
            Accept('+');
        int32_t hours = 0, minutes = 0, secs = 0;
        if (!Number(hours, 167))
            return false;
        if (Accept(':')) {
            if (!Number(minutes, 59))
                return false;
            if (Accept(':') && !Number(secs, 59))
                return false;
        }
        seconds = (hours * 60 + minutes) * 60 + secs;
        if (negative)
            seconds = -seconds;
        return true;
    }

    // Mm.w.d, Jn or n, then an optional /time (02:00 by default).
    bool Date(ZoneTransitionDate& date)
    {
        if (Accept('M')) {
            int32_t month = 0, week = 0, weekday = 0;
            if (!Number(month, 12) || month < 1 || !Accept('.') || !Number(week, 5) || week < 1 || !Accept('.') ||
                !Number(weekday, 6))
                return false;
            date.year = 0;
            date.month = month;
            date.day = week;
            date.weekday = weekday;
        } else {
            bool julian = Accept('J');
            int32_t day = 0;
            if (!Number(day, 365) || (julian && day < 1))
                return false;
            // Jn never counts 29 February; n does, which a fixed month and day can only follow
            // in common years.
            int32_t dayOfYear = julian ? day - 1 : day;
            static constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            int32_t month = 0;
            while (month < 11 && dayOfYear >= kMonthDays[month])
                dayOfYear -= kMonthDays[month++];
            date.year = 1; // a fixed date, every year
            date.month = month + 1;
            date.day = dayOfYear + 1;
            date.weekday = 0;
        }
        int32_t seconds = 2 * 3600;
        if (Accept('/') && !Clock(seconds))
            return false;
        // Negative times and times past midnight stay as given: the hour carries them.
        date.hour = seconds / 3600;
        date.minute = (seconds / 60) % 60;
        date.second = seconds % 60;
        date.millisecond = 0;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

uint32_t ReadBigEndian32(std::string_view bytes, size_t offset)
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + 3]));
}

// The size of a TZif data block after its 44-byte header, with the given time size (4 or 8).
bool DataBlockSize(std::string_view bytes, size_t header, uint64_t timeSize, uint64_t& size)
{
    if (bytes.size() < header + 44 || bytes.substr(header, 4) != "TZif")
        return false;
    uint64_t isutcnt = ReadBigEndian32(bytes, header + 20);
    uint64_t isstdcnt = ReadBigEndian32(bytes, header + 24);
    uint64_t leapcnt = ReadBigEndian32(bytes, header + 28);
    uint64_t timecnt = ReadBigEndian32(bytes, header + 32);
    uint64_t typecnt = ReadBigEndian32(bytes, header + 36);
    uint64_t charcnt = ReadBigEndian32(bytes, header + 40);
    size = timecnt * timeSize + timecnt + typecnt * 6 + charcnt + leapcnt * (timeSize + 4) + isstdcnt + isutcnt;
    return header + 44 + size <= bytes.size();
}

std::optional<std::string> ReadSmallFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(file.gcount()));
        if (static_cast<std::streamsize>(bytes.size()) > kMaxZoneFileSize)
            return std::nullopt;
    }
    return bytes;
}

// The zone's current offset from the C library, when a zone file carries no rule text.
TimeZoneRules RulesFromCurrentOffset()
{
    tzset();
    TimeZoneRules rules;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        rules.bias = static_cast<int32_t>(-local.tm_gmtoff / 60);
    if (local.tm_zone)
        rules.standardName = local.tm_zone;
    return rules;
}

std::optional<TimeZoneRules> RulesFromZoneFile(const std::string& path)
{
    std::optional<std::string> bytes = ReadSmallFile(path);
    if (!bytes || bytes->size() < 44 || bytes->compare(0, 4, "TZif") != 0)
        return std::nullopt;
    std::optional<std::string> rule = TzifFooterRule(*bytes);
    if (rule && !rule->empty()) {
        if (std::optional<TimeZoneRules> rules = ParsePosixTimeZone(*rule))
            return rules;
    }
    return RulesFromCurrentOffset();
}

// A zone name is looked up under the zone folder only; ".." never leaves it.
bool IsSafeZoneName(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<TimeZoneRules> ParsePosixTimeZone(std::string_view text)
{
    RuleReader reader(text);
    TimeZoneRules rules;
    int32_t standardOffset = 0;
    if (!reader.Name(rules.standardName) || !reader.Clock(standardOffset))
        return std::nullopt;
    rules.bias = standardOffset / 60;
    if (reader.AtEnd())
        return rules;
    if (!reader.Name(rules.daylightName))
        return std::nullopt;
    int32_t daylightOffset = standardOffset - 3600;
    if (reader.Peek() != ',' && !reader.AtEnd() && !reader.Clock(daylightOffset))
        return std::nullopt;
    rules.daylightBias = daylightOffset / 60 - rules.bias;
    if (reader.AtEnd()) {
        // No dates given: the C library's default, the United States rules.
        rules.daylightDate = {0, 3, 0, 2, 2, 0, 0, 0};
        rules.standardDate = {0, 11, 0, 1, 2, 0, 0, 0};
        return rules;
    }
    if (!reader.Accept(',') || !reader.Date(rules.daylightDate) || !reader.Accept(',') ||
        !reader.Date(rules.standardDate) || !reader.AtEnd())
        return std::nullopt;
    return rules;
}

std::optional<std::string> TzifFooterRule(std::string_view bytes)
{
    if (bytes.size() < 44 || bytes.substr(0, 4) != "TZif" || bytes[4] < '2')
        return std::nullopt;
    uint64_t firstSize = 0;
    if (!DataBlockSize(bytes, 0, 4, firstSize))
        return std::nullopt;
    size_t second = static_cast<size_t>(44 + firstSize);
    uint64_t secondSize = 0;
    if (!DataBlockSize(bytes, second, 8, secondSize))
        return std::nullopt;
    size_t footer = static_cast<size_t>(second + 44 + secondSize);
    if (footer >= bytes.size() || bytes[footer] != '\n')
        return std::nullopt;
    size_t end = bytes.find('\n', footer + 1);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(bytes.substr(footer + 1, end - footer - 1));
}

std::optional<TimeZoneRules> SystemTimeZoneRules()
{
    const char* tz = std::getenv("TZ");
    if (!tz)
        return RulesFromZoneFile("/etc/localtime");
    std::string_view value(tz);
    if (value.empty())
        return ParsePosixTimeZone("UTC0");
    if (value.front() == ':')
        value.remove_prefix(1);
    if (!value.empty() && value.front() == '/') {
        if (std::optional<TimeZoneRules> rules = RulesFromZoneFile(std::string(value)))
            return rules;
    } else if (IsSafeZoneName(value)) {
        const char* folder = std::getenv("TZDIR");
        std::string path = std::string(folder && *folder ? folder : "/usr/share/zoneinfo") + "/" + std::string(value);
        if (std::optional<TimeZoneRules> rules = RulesFromZoneFile(path))
            return rules;
    }
    return ParsePosixTimeZone(value);
}

} // namespace kvp
