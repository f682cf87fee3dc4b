// What a goto's frame argument names as a frame number, before labels are looked up.
#pragma once

#include <optional>

class KVString;

// A number names a frame only when whole; any other number is taken by its text, as a label.
bool IsWholeFrameNumber(double number);

// A text that is a plain decimal number ("2", "+2", "02", "2e0", "2.0") names the frame of its
// value when that is whole. Spaces, hexadecimal, fractions and anything else name labels only.
std::optional<double> ParseFrameNumberText(const KVString& text);
