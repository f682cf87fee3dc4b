// Inflating the body of a compressed movie without trusting the length its header declares.
#pragma once

#include <cstdint>
#include <vector>

// Appends the inflated bytes to out. False when the stream is damaged or incomplete, or when it
// inflates to more than limit bytes. Memory grows with the bytes actually produced, never with
// the declared limit alone.
bool InflateMovieBody(const std::vector<uint8_t>& deflated, uint64_t limit, std::vector<uint8_t>& out);
