// Integer points with 16.16 fixed-point helpers, and the approximate vector lengths.
#pragma once

#include <cstdint>

struct KVPoint {
    int32_t x = 0;
    int32_t y = 0;

    KVPoint() = default;
    KVPoint(int32_t px, int32_t py) : x(px), y(py) {}

    // this = from + (this - from) * t, t in 16.16.
    void Interpolate(const KVPoint& from, int32_t t);
    void Scale(int32_t factor);
    void ShiftLeft(int n);
    int32_t GetLength() const;
    int32_t DistanceTo(const KVPoint& other) const;
    // Both coordinates scaled so that the length becomes the given one; unchanged below length 1.
    void ScaleToLength(int32_t length);

    friend bool operator==(const KVPoint&, const KVPoint&) = default;
};

// |dx| + |dy| - min(|dx|, |dy|) / 2
int32_t ApproxVectorLength(int32_t dx, int32_t dy);
// max(|dx|, |dy|) >> 1
int32_t ApproxHalfDistance(const KVPoint& a, const KVPoint& b);
