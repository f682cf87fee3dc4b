// Numbers typed into the ribbon's edits: seconds shown with two decimals and read back as
// milliseconds, and whole counts; "," is ignored as a thousands separator.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVStageTimeText {
public:
    // The decimal number at the start of the text without its commas; 0 when there is none.
    static double ReadNumber(const KVString& text);
    // The whole number at the start of the text without its commas; 0 when there is none.
    static int64_t ReadWholeNumber(const KVString& text);
    // Seconds to milliseconds, truncated; 0 for values that are not above 0.
    static uint32_t ToMilliseconds(double seconds);
    // "%.2f" of the seconds.
    static KVString FormatSeconds(double seconds);
    static KVString FormatMilliseconds(uint32_t milliseconds) { return FormatSeconds(milliseconds / 1000.0); }
};
