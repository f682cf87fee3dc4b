// DMQL2 queries built from a pattern and checked values, so a typed value cannot widen the query.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kvrets {

// True for a non-empty value of ASCII letters, digits, '-', '_' and '.': the characters of
// listing, agent and object-entity ids. Everything DMQL2 gives a meaning to (',', '|', '*', '?',
// '(', ')', '=', '~', '"', blanks) is left out.
bool IsIdValue(std::string_view value);

// The pattern with each "%s" replaced by the next value, e.g. "(ListingID=%s),(AgentID=%s)".
// Throws RetsException (Value) for a value that is not an id value or for a count of values
// that differs from the pattern's.
std::string FormatQuery(std::string_view pattern, std::initializer_list<std::string_view> values);

// Throws RetsException (Value) naming `what` when the value is not an id value.
void RequireIdValue(std::string_view value, std::string_view what);

} // namespace kvrets
