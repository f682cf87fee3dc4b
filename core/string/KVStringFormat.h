// The printf-style formatter behind KVString::Format, with the Windows wide-printf conventions.
#pragma once

#include <span>
#include <string>

#include "core/string/KVFormatArg.h"

// Formats the arguments by the pattern. Missing arguments count as 0 or a null text; %n writes
// only through an int* argument. A null pattern gives the empty text.
std::u16string KVFormatText(const char16_t* format, std::span<const KVFormatArg> args);
