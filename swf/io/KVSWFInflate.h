// Inflating the body of a compressed movie without trusting the length its header declares.
#pragma once

#include <cstdint>
#include <vector>

// Appends the inflated bytes to out. False when the stream is damaged or incomplete, or when it
// inflates to more than limit bytes. At most about 1032 bytes are reserved per input byte (the
// most deflate can expand), whatever limit a header declares.
bool InflateMovieBody(const std::vector<uint8_t>& deflated, uint64_t limit, std::vector<uint8_t>& out);
