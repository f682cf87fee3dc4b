// Version texts: the fields derived from "2011.00.402" and the like.
#include "document/settings/KVAppVersion.h"

#include <charconv>
#include <string_view>

namespace {

// The version resource of this build.
constexpr const char* kFileVersion = "2011.00.402";
constexpr const char* kProductVersion = "2011.00.402";

// Leading decimal digits after optional blanks and sign, as the C library reads them; 0 for none.
uint16_t DecimalPrefix(std::string_view text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[start] == '+' || text[start] == '-')
        negative = text[start++] == '-';
    unsigned value = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), value);
    return static_cast<uint16_t>(negative ? 0u - value : value);
}

// The text before the first ".", empty when there is none.
std::string_view BeforeFirstDot(std::string_view text)
{
    const size_t dot = text.find('.');
    return dot == std::string_view::npos ? std::string_view() : text.substr(0, dot);
}

} // namespace

KVAppVersion KVAppVersion::FromTexts(const std::string& fileVersion, const std::string& productVersion)
{
    KVAppVersion version;
    version.fileVersion = fileVersion;
    version.productVersion = productVersion;
    version.playerVersionText = "WIN " + fileVersion;
    const std::string_view file = fileVersion;
    version.major = DecimalPrefix(BeforeFirstDot(file));
    // Without a ".", the two characters from the start.
    const size_t dot = file.find('.');
    const size_t minorStart = dot == std::string_view::npos ? 0 : dot + 1;
    if (minorStart < file.size())
        version.minor = DecimalPrefix(file.substr(minorStart, 2));
    version.shortVersionText = file.size() >= 4 ? fileVersion.substr(0, file.size() - 4) : std::string();
    version.buildText = file.size() >= 3 ? fileVersion.substr(file.size() - 3) : fileVersion;
    version.majorText = std::string(BeforeFirstDot(productVersion));
    version.productMajor = DecimalPrefix(version.majorText);
    version.packedVersion = (uint32_t{version.major} << 16) | version.minor;
    return version;
}

KVAppVersion KVAppVersion::OfThisBuild()
{
    return FromTexts(kFileVersion, kProductVersion);
}
