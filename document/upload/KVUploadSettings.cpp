// Reading the sharing service's settings from the profile.
#include "document/upload/KVUploadSettings.h"

#include <algorithm>

#include "platform/profile/Profile.h"

KVUploadSettings KVUploadSettings::FromProfile(const kvp::Profile& profile)
{
    constexpr const char* kSection = "Sharing";
    KVUploadSettings settings;
    settings.webHost = KVString::FromUtf8(profile.GetString(kSection, "WebHost"));
    settings.tourHost = KVString::FromUtf8(profile.GetString(kSection, "TourHost"));
    settings.supportAddress = KVString::FromUtf8(profile.GetString(kSection, "SupportAddress"));
    settings.webDomain = KVString::FromUtf8(profile.GetString(kSection, "WebDomain"));
    settings.accountText = KVString::FromUtf8(profile.GetString(kSection, "Account"));
    settings.caFile = profile.GetString(kSection, "CAFile");
    const long seconds = std::clamp(profile.GetInt(kSection, "TimeoutSeconds", 30), 1, 3600);
    settings.connectTimeoutMs = seconds * 1000;
    settings.stallTimeoutMs = seconds * 1000;
    return settings;
}
