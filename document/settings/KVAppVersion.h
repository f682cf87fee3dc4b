// The program's version texts and numbers, derived from its file and product version texts.
#pragma once

#include <cstdint>
#include <string>

struct KVAppVersion {
    std::string fileVersion;
    std::string productVersion;
    std::string playerVersionText;  // "WIN " and the file version, what the players report
    std::string shortVersionText;   // the file version without its last four characters
    std::string buildText;          // the file version's last three characters
    std::string majorText;          // the product version before its first "." (names the profile)
    uint16_t major = 0;             // the file version before its first "."
    uint16_t minor = 0;             // the two characters after it
    uint16_t productMajor = 0;      // the value of majorText
    uint32_t packedVersion = 0;     // major in the high half, minor in the low half

    // Derives the fields from the two version texts; empty texts give empty fields and zeros.
    static KVAppVersion FromTexts(const std::string& fileVersion, const std::string& productVersion);
    // The version of this build.
    static KVAppVersion OfThisBuild();
};
