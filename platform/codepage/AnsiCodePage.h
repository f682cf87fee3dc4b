// The 8-bit ANSI code page of this system (Windows-1252) to and from UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace kvp {

// One byte of the ANSI code page as a UTF-16 unit; every byte maps.
char16_t AnsiByteToUtf16(unsigned char byte);

// One UTF-16 unit as an ANSI byte; '?' when the code page has no such character.
unsigned char Utf16ToAnsiByte(char16_t unit);

std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view text);

} // namespace kvp
