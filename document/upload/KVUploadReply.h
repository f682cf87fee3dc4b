// A reply of the web sharing service: its value and its error text, and the upload slot it names.
#pragma once

#include <string>
#include <vector>

#include "core/string/KVString.h"

struct KVUploadReply {
    // Text after the first ':' of the first line holding "KVServerResponse:" (still encoded).
    KVString value;
    // Every line after the first one holding "KVErrorsResponse:", each followed by "\n".
    KVString errorText;

    // Lines are 8-bit text in the ANSI code page.
    static KVUploadReply Parse(const std::vector<std::string>& lines);
};

// Where to put the files: the decoded value of an upload reply.
struct KVUploadSlot {
    static constexpr int kDefaultPort = 990;

    KVString host;
    int port = kDefaultPort;
    KVString user;
    KVString password;
    KVString tourKey;  // everything after the fourth ':', further ':' included

    // False when the text holds fewer than four ':'. An empty port field gives 990; a port that
    // is no number gives 0, which no connection accepts.
    static bool Parse(const KVString& decoded, KVUploadSlot& slot);

    // True when host, user, password and tour key are all present.
    bool IsComplete() const;
};
