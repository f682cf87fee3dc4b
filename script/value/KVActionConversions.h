// Conversions between script value kinds that do not depend on a value: number text, integers and
// the case-blind match of property names and keyword values.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/string/KVString.h"

// The number a text reads as for a movie of the given SWF version: before 5 the longest numeric
// prefix (0 when none); from 5 the whole text must be a decimal number; from 6 also "0x" hexadecimal
// and leading-zero octal.
double ParseActionNumber(const KVString& text, int version);

// The value of decimal digits (points among them are passed over; the first one marks the units)
// times ten to the exponent, as the player sums them digit by digit.
double SumDecimalDigits(std::u16string_view mantissa, int32_t exponent);

// The text form of a number: 32-bit integers as such, else 15 significant digits with exponent
// form below 1e-5 and from 1e15.
KVString FormatActionNumber(double value);

// An integer in a radix (2..36, else 10); other radices than 10 print the two's complement.
KVString FormatActionInteger(int64_t value, int radix, bool is64);

// Truncation toward zero; outside the 32-bit range (NaN included) gives INT32_MIN.
int32_t TruncateToInt32(double value);

// The 32-bit wrap of the bit operators: NaN and infinities give 0, other values wrap modulo 2^32.
int32_t WrapToInt32(double value);

// Whether a text equals a word, ASCII letters matched without regard to case (property names and
// keyword values such as "center" or "input").
bool EqualsIgnoringCase(const KVString& text, std::u16string_view word);
