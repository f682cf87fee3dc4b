// Point arithmetic in 16.16 fixed point and the table-driven vector length.
#include "core/geometry/KVPoint.h"

#include <algorithm>
#include <cstdlib>

#include "core/geometry/KVFixedMath.h"

namespace {

// sqrt(1 + (i / 64)^2) * 2^20 for i = 0..64; the last entry repeats so that i + 1 is always valid.
constexpr int64_t kLengthTable[66] = {
#include "core/geometry/LengthTable.inc"
};

int64_t Magnitude(int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

} // namespace

void KVPoint::Interpolate(const KVPoint& from, int32_t t)
{
    x = WrapToInt32(from.x + FixedMul(static_cast<int64_t>(x) - from.x, t));
    y = WrapToInt32(from.y + FixedMul(static_cast<int64_t>(y) - from.y, t));
}

void KVPoint::Scale(int32_t factor)
{
    x = WrapToInt32(FixedMul(x, factor));
    y = WrapToInt32(FixedMul(y, factor));
}

void KVPoint::ShiftLeft(int n)
{
    x = WrapToInt32(static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(x)) << n));
    y = WrapToInt32(static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(y)) << n));
}

int32_t KVPoint::GetLength() const
{
    const int64_t ax = Magnitude(x);
    const int64_t ay = Magnitude(y);
    const int64_t a = std::max(ax, ay);
    const int64_t b = std::min(ax, ay);
    if (a == 0)
        return 0;
    const int64_t q = (b << 16) / a;
    const int64_t i = q >> 10;
    const int64_t w = q & 0x3FF;
    const int64_t v = ((1024 - w) * kLengthTable[i] + w * kLengthTable[i + 1]) >> 14;
    return WrapToInt32((v * a) >> 16);
}

int32_t KVPoint::DistanceTo(const KVPoint& other) const
{
    return KVPoint(WrapToInt32(static_cast<int64_t>(x) - other.x),
                   WrapToInt32(static_cast<int64_t>(y) - other.y))
        .GetLength();
}

void KVPoint::ScaleToLength(int32_t length)
{
    const int32_t current = GetLength();
    if (current < 1)
        return;
    const int64_t factor = (static_cast<int64_t>(length) << 16) / current;
    x = WrapToInt32((static_cast<int64_t>(x) * factor) >> 16);
    y = WrapToInt32((static_cast<int64_t>(y) * factor) >> 16);
}

int32_t ApproxVectorLength(int32_t dx, int32_t dy)
{
    const int64_t ax = Magnitude(dx);
    const int64_t ay = Magnitude(dy);
    return WrapToInt32(ax + ay - std::min(ax, ay) / 2);
}

int32_t ApproxHalfDistance(const KVPoint& a, const KVPoint& b)
{
    const int64_t dx = Magnitude(WrapToInt32(static_cast<int64_t>(a.x) - b.x));
    const int64_t dy = Magnitude(WrapToInt32(static_cast<int64_t>(a.y) - b.y));
    return WrapToInt32(std::max(dx, dy) >> 1);
}
