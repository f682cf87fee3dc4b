// The deployment's settings of the web sharing service: hosts, contact texts, trust and time limits.
#pragma once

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
    KVString accountText;     // the user's account text, sent as the first field of every request
    std::string caFile;       // certificates to trust in place of the system store; empty for the store
    long connectTimeoutMs = 30000;
    long stallTimeoutMs = 30000;  // a request or transfer that moves nothing for this long fails

    // The "Sharing" section of the profile: "WebHost", "TourHost", "SupportAddress", "WebDomain",
    // "Account", "CAFile", "TimeoutSeconds" (connection and stall limit, default 30).
    static KVUploadSettings FromProfile(const kvp::Profile& profile);
};
