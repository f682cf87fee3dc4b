// Fixed-point sine, cosine and arctangent in degrees, identical on every machine.
// Angles carry `angleBits` fraction bits and results `resultBits` (the callers use 16 and 16).
#pragma once

#include <cstdint>

// Degrees with the given fraction bits.
int32_t FixedDegrees(int32_t degrees, int fractionBits);

// Sine of an angle between 0 and 90 degrees from the quarter-degree table.
int32_t FixedSinLookup(int32_t angle, int angleBits, int resultBits);
int32_t FixedSin(int32_t angle, int angleBits, int resultBits);
int32_t FixedCos(int32_t angle, int angleBits, int resultBits);

// Arctangent in degrees of a ratio between 0 and 1, by a fixed polynomial.
int32_t FixedAtanRatio(int32_t ratio, int ratioBits, int resultBits);
int32_t FixedAtan(int32_t ratio, int ratioBits, int resultBits);
int32_t FixedAtan2(int32_t y, int32_t x, int ratioBits, int resultBits);
