// The per-user identifier: read from the profile, or made from the system's random source.
#include "platform/machine/MachineId.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/profile/Profile.h"

namespace kvp {

namespace {

constexpr const char* kSection = "Machine";
constexpr const char* kEntry = "HardwareProfileGuid";

std::array<uint8_t, 16> RandomBytes()
{
    std::array<uint8_t, 16> bytes{};
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<size_t>(n);
    }
    if (filled < bytes.size()) {
        std::random_device device;  // only if getrandom is unavailable
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(device());
    }
    return bytes;
}

} // namespace

std::string NewGuidText()
{
    std::array<uint8_t, 16> bytes = RandomBytes();
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "{";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 15]);
    }
    text.push_back('}');
    return text;
}

bool IsGuidText(const std::string& text)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    for (size_t i = 1; i < 37; ++i) {
        const char c = text[i];
        const bool dash = (i == 9 || i == 14 || i == 19 || i == 24);
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string GetHardwareProfileId(Profile& profile)
{
    std::string id = profile.GetString(kSection, kEntry);
    if (IsGuidText(id))
        return id;
    id = NewGuidText();
    profile.WriteString(kSection, kEntry, id);
    return id;
}

} // namespace kvp
