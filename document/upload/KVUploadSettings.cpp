// Reading the sharing service's settings from the profile.
#include "document/upload/KVUploadSettings.h"

#include <algorithm>
#include <string>

#include "platform/profile/Profile.h"

KVUploadSettings KVUploadSettings::FromProfile(const kvp::Profile& profile)
{
    constexpr const char* kSection = "Sharing";
    KVUploadSettings settings;
    settings.webHost = KVString::FromUtf8(profile.GetString(kSection, "WebHost"));
    settings.tourHost = KVString::FromUtf8(profile.GetString(kSection, "TourHost"));
    settings.supportAddress = KVString::FromUtf8(profile.GetString(kSection, "SupportAddress"));
    settings.webDomain = KVString::FromUtf8(profile.GetString(kSection, "WebDomain"));
    for (size_t kind = 1; kind <= settings.accountTexts.size(); ++kind)
        settings.accountTexts[kind - 1] =
            KVString::FromUtf8(profile.GetString(kSection, ("Account" + std::to_string(kind)).c_str()));
    settings.caFile = profile.GetString(kSection, "CAFile");
    const long seconds = std::clamp(profile.GetInt(kSection, "TimeoutSeconds", 30), 1, 3600);
    settings.connectTimeoutMs = seconds * 1000;
    settings.stallTimeoutMs = seconds * 1000;
    return settings;
}

KVString KVUploadSettings::AccountText(int kind) const
{
    return kind >= 1 && kind <= int(accountTexts.size()) ? accountTexts[size_t(kind - 1)] : KVString();
}
