// The text encoding of upload request parameters: UTF-8, every byte inverted, base64url.
#pragma once

#include "core/string/KVString.h"

KVString EncodeRequestText(const KVString& text);

// The inverse of EncodeRequestText; empty for an empty or malformed text.
KVString DecodeRequestText(const KVString& text);
