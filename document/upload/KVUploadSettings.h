// The deployment's settings of the web sharing service: hosts, contact texts, trust and time limits.
#pragma once

#include <array>
#include <string>

#include "core/string/KVString.h"

namespace kvp {
class Profile;
}

struct KVUploadSettings {
    KVString webHost;         // the upload endpoint's host (may carry ":port")
    KVString tourHost;        // the host of the shared tours' pages
    KVString supportAddress;  // the support e-mail address named in the messages
    KVString webDomain;       // the web domain named in the messages
    // The user's account texts for the request kinds 1 (upload), 2 (completed) and 3 (not completed).
    std::array<KVString, 3> accountTexts;
    std::string caFile;       // certificates to trust in place of the system store; empty for the store
    long connectTimeoutMs = 30000;
    long stallTimeoutMs = 30000;  // a request or transfer that moves nothing for this long fails

    // The "Sharing" section of the profile: "WebHost", "TourHost", "SupportAddress", "WebDomain",
    // "Account1" to "Account3", "CAFile", "TimeoutSeconds" (connection and stall limit, default 30).
    static KVUploadSettings FromProfile(const kvp::Profile& profile);
    // The account text of a request kind; empty for another kind.
    KVString AccountText(int kind) const;
};
