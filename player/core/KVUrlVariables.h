// URL-encoded variables ("a=1&b=two"): a loaded variables file, or the query of a movie's URL.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "core/string/KVString.h"

// The name and value pairs in their order: '+' reads as a space and %XX as a byte; the bytes are
// UTF-8 text, or ANSI text for movies of version 5 and before. A pair without "=" has an empty value;
// a pair without a name is skipped.
std::vector<std::pair<KVString, KVString>> KVDecodeUrlVariables(std::string_view encoded, bool ansi);

// The query of a URL (after its first "?"), empty when it has none; and the URL without it.
KVString KVUrlQuery(const KVString& url);
KVString KVUrlWithoutQuery(const KVString& url);
