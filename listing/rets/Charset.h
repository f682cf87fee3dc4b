// Character-set helpers: UTF-8 checks and the Windows-1252 code page that 8-bit RETS servers use.
#pragma once

#include <string>
#include <string_view>

namespace kvrets {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The Unicode code point of a Windows-1252 byte (bytes the code page leaves undefined map to U+0080..U+009F).
char32_t Windows1252ToUnicode(unsigned char byte);

// Windows-1252 bytes as UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);

// Text of unknown 8-bit origin (an HTTP header): kept when it is UTF-8, read as Windows-1252 otherwise.
std::string HeaderTextToUtf8(std::string_view bytes);

// True for the names under which servers declare Windows-1252.
bool IsWindows1252Name(std::string_view name);

} // namespace kvrets
