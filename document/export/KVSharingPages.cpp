// KVSharingPages: the sharing view's page addresses from the deployment's settings.
#include "document/export/KVSharingPages.h"

#include "platform/profile/Profile.h"

const KVString& KVSharingPages::Address(int page) const
{
    static const KVString none;
    return page >= 0 && page < kCount ? addresses[static_cast<size_t>(page)] : none;
}

KVSharingPages KVSharingPages::FromProfile(const kvp::Profile& profile)
{
    constexpr const char* kSection = "Sharing";
    KVSharingPages pages;
    const KVString host = KVString::FromUtf8(profile.GetString(kSection, "WebHost"));
    if (!host.IsEmpty()) {
        pages.addresses[kSharingPageTours] = u"https://" + host + u"/Customer/ManagerTours.aspx";
        pages.addresses[kSharingPageTabApp] = u"https://" + host + u"/Customer/Facebook/Common/FBInstallOstrand.aspx";
    }
    pages.addresses[kSharingPageSocialNetworkApp] = KVString::FromUtf8(profile.GetString(kSection, "SocialNetworkPage"));
    pages.addresses[kSharingPageSecondApp] = KVString::FromUtf8(profile.GetString(kSection, "SecondSocialNetworkPage"));
    pages.addresses[kSharingPagePrintService] = KVString::FromUtf8(profile.GetString(kSection, "PrintServicePage"));
    return pages;
}
