// Recognising media files by the extension of their name.
#pragma once

#include <initializer_list>

#include "core/string/KVString.h"

// True when the part after the last '.' of the file name equals one of the (lower-case)
// extensions, without regard to case.
bool HasExtension(const KVString& path, std::initializer_list<const char*> extensions);
