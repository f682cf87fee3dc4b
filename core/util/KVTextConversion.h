// Conversions between UTF-16 and the 8-bit ANSI code page or UTF-8, into caller buffers.
#pragma once

// Each converts the whole zero-terminated source into the destination and returns it; a null
// source gives null and leaves the destination alone. Capacities count the terminator: characters
// for wide destinations, bytes for 8-bit ones. A conversion that does not fit leaves the
// destination empty rather than cut or unterminated.
char16_t* AnsiToWide(char16_t* destination, const char* source, int capacity);
char* WideToAnsi(char* destination, const char16_t* source, int capacity);
char16_t* Utf8ToWide(char16_t* destination, const char* source, int capacity);
char* WideToUtf8(char* destination, const char16_t* source, int capacity);
