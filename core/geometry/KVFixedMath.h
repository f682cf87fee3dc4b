// Exact integer helpers: 32-bit wrap and 16.16 products shifted arithmetically.
#pragma once

#include <cstdint>

// The low 32 bits of a value, as a signed number (two's complement wrap).
constexpr int32_t WrapToInt32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Saturates to the int32 range.
constexpr int32_t SaturateToInt32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// (a * b) >> 16 in 64 bits, rounding toward minus infinity.
constexpr int64_t FixedMul(int64_t a, int64_t b)
{
    return (a * b) >> 16;
}

// Arithmetic shift left without undefined behaviour for negative values.
constexpr int64_t ShiftLeft64(int64_t v, int n)
{
    return static_cast<int64_t>(static_cast<uint64_t>(v) << n);
}
