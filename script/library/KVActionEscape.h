// URL escaping of script text: the global escape() and unescape().
#pragma once

#include "core/string/KVString.h"

// Every character but ASCII letters and digits as %XX of its UTF-8 bytes, in every version.
KVString EscapeActionText(const KVString& text);
// %XX sequences and '+' (a space) back to text; broken sequences are dropped as the player drops them.
KVString UnescapeActionText(const KVString& text);
