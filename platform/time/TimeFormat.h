// A wide strftime with the conversions and '#' flag of the Windows C run-time, in the C locale.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kvp {

// Formats the calendar time by the pattern. Fails (no value) on an unknown conversion, a
// pattern that ends inside one, or a result of capacity characters or more (the capacity
// counts the terminator, as a caller's buffer does).
std::optional<std::u16string> FormatTime(std::u16string_view pattern, const std::tm& time,
                                         size_t capacity);

} // namespace kvp
