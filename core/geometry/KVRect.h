// Integer rectangles (mostly twips); a field of 0x80000000 marks an empty, unset rectangle.
#pragma once

#include <cstdint>

#include "core/geometry/KVPoint.h"

inline constexpr int32_t kKVRectUnset = INT32_MIN;

struct KVRect {
    int32_t left = kKVRectUnset;
    int32_t top = kKVRectUnset;
    int32_t right = kKVRectUnset;
    int32_t bottom = kKVRectUnset;

    KVRect() = default;
    KVRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    static KVRect Unset() { return KVRect(); }

    bool IsEmpty() const;
    // Any field still carries the unset mark.
    bool IsUnset() const
    {
        return left == kKVRectUnset || top == kKVRectUnset || right == kKVRectUnset || bottom == kKVRectUnset;
    }
    bool IsPoint() const { return right == left && bottom == top; }
    void SetEmpty() { *this = KVRect(); }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }

    void SetFromCorners(const KVPoint& a, const KVPoint& b);
    void SetToPoint(const KVPoint& p);
    bool PtInRect(const KVPoint& p) const;
    bool EqualRect(const KVRect& other) const;
    void InflateRect(int32_t dx, int32_t dy);
    void InflateRectBySize(int32_t dx, int32_t dy) { InflateRect(dx, dy); }
    void DeflateRect(int32_t dx, int32_t dy);
    void OffsetRect(int32_t dx, int32_t dy);
    void OffsetRectByPoint(const KVPoint& p) { OffsetRect(p.x, p.y); }
    void NormalizeRect();
    KVPoint ClampPoint(const KVPoint& p) const;
    bool ValidateOrClear();
    // 0 left-bottom, 1 right-bottom, 2 right-top, 3 left-top, 4..7 edge middles, else the centre.
    KVPoint GetHandlePoint(int index) const;

    bool UnionWith(const KVRect& other);
    bool UnionRect(const KVRect& a, const KVRect& b);
    bool IncludePoint(const KVPoint& p);
    bool IntersectRect(const KVRect& a, const KVRect& b);

    // Each edge divided by the whole number, truncating toward zero; the divisor is never 0.
    KVRect& operator/=(int32_t divisor);

    friend bool operator==(const KVRect&, const KVRect&) = default;
};
