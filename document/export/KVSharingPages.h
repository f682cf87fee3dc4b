// The addresses of the sharing view's pages: the service's account pages, the social-network
// application pages and the print service's order page.
#pragma once

#include <array>

#include "core/string/KVString.h"

namespace kvp {
class Profile;
}

enum KVSharingPage : int {
    kSharingPageTours = 0,
    kSharingPageSocialNetworkApp = 1,
    kSharingPageSecondApp = 2,
    kSharingPageTabApp = 3,
    kSharingPagePrintService = 4,
};

struct KVSharingPages {
    static constexpr int kCount = 5;
    std::array<KVString, kCount> addresses;

    // An empty text for an index outside 0 to 4.
    const KVString& Address(int page) const;

    // Section "Sharing" of the profile: the service's pages are on "WebHost" (HTTPS); the others
    // are "SocialNetworkPage", "SecondSocialNetworkPage" and "PrintServicePage", empty when absent.
    static KVSharingPages FromProfile(const kvp::Profile& profile);
};
