// Rectangle operations; an empty operand is ignored wherever rectangles combine.
#include "core/geometry/KVRect.h"

#include <algorithm>
#include <utility>

#include "core/geometry/KVFixedMath.h"

bool KVRect::IsEmpty() const
{
    return left == kKVRectUnset || top == kKVRectUnset || right == kKVRectUnset || bottom == kKVRectUnset;
}

void KVRect::SetFromCorners(const KVPoint& a, const KVPoint& b)
{
    left = std::min(a.x, b.x);
    right = std::max(a.x, b.x);
    top = std::min(a.y, b.y);
    bottom = std::max(a.y, b.y);
}

void KVRect::SetToPoint(const KVPoint& p)
{
    left = right = p.x;
    top = bottom = p.y;
}

bool KVRect::PtInRect(const KVPoint& p) const
{
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

bool KVRect::EqualRect(const KVRect& other) const { return *this == other; }

void KVRect::InflateRect(int32_t dx, int32_t dy)
{
    left = WrapToInt32(static_cast<int64_t>(left) - dx);
    right = WrapToInt32(static_cast<int64_t>(right) + dx);
    top = WrapToInt32(static_cast<int64_t>(top) - dy);
    bottom = WrapToInt32(static_cast<int64_t>(bottom) + dy);
}

void KVRect::DeflateRect(int32_t dx, int32_t dy)
{
    InflateRect(WrapToInt32(-static_cast<int64_t>(dx)), WrapToInt32(-static_cast<int64_t>(dy)));
}

void KVRect::OffsetRect(int32_t dx, int32_t dy)
{
    left = WrapToInt32(static_cast<int64_t>(left) + dx);
    right = WrapToInt32(static_cast<int64_t>(right) + dx);
    top = WrapToInt32(static_cast<int64_t>(top) + dy);
    bottom = WrapToInt32(static_cast<int64_t>(bottom) + dy);
}

void KVRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

KVPoint KVRect::ClampPoint(const KVPoint& p) const
{
    return KVPoint(std::clamp(p.x, std::min(left, right), std::max(left, right)),
                   std::clamp(p.y, std::min(top, bottom), std::max(top, bottom)));
}

bool KVRect::ValidateOrClear()
{
    if (left <= right && top <= bottom)
        return true;
    *this = KVRect(0, 0, 0, 0);
    return false;
}

KVPoint KVRect::GetHandlePoint(int index) const
{
    const int32_t midX = WrapToInt32((static_cast<int64_t>(left) + right) >> 1);
    const int32_t midY = WrapToInt32((static_cast<int64_t>(top) + bottom) >> 1);
    switch (index) {
    case 0: return {left, bottom};
    case 1: return {right, bottom};
    case 2: return {right, top};
    case 3: return {left, top};
    case 4: return {midX, bottom};
    case 5: return {right, midY};
    case 6: return {midX, top};
    case 7: return {left, midY};
    default: return {midX, midY};
    }
}

bool KVRect::UnionWith(const KVRect& other)
{
    if (!other.IsEmpty()) {
        if (IsEmpty()) {
            *this = other;
        } else {
            left = std::min(left, other.left);
            top = std::min(top, other.top);
            right = std::max(right, other.right);
            bottom = std::max(bottom, other.bottom);
        }
    }
    return IsPoint();
}

bool KVRect::UnionRect(const KVRect& a, const KVRect& b)
{
    if (a.IsEmpty() && b.IsEmpty())
        return IsPoint();
    if (a.IsEmpty()) {
        *this = b;
    } else {
        const KVRect other = b;
        *this = a;
        UnionWith(other);
    }
    return IsPoint();
}

bool KVRect::IncludePoint(const KVPoint& p)
{
    if (IsEmpty()) {
        SetToPoint(p);
    } else {
        if (p.x < left)
            left = p.x;
        else if (p.x > right)
            right = p.x;
        if (p.y < top)
            top = p.y;
        else if (p.y > bottom)
            bottom = p.y;
    }
    return IsPoint();
}

bool KVRect::IntersectRect(const KVRect& a, const KVRect& b)
{
    if (a.IsEmpty() || b.IsEmpty()) {
        SetEmpty();
        return false;
    }
    const KVRect overlap(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom));
    *this = overlap;
    return ValidateOrClear();
}

KVRect& KVRect::operator/=(int32_t divisor)
{
    // A zero divisor leaves the rectangle as it is; so does INT32_MIN / -1, which does not fit.
    if (divisor == 0)
        return *this;
    auto divide = [divisor](int32_t value) { return divisor == -1 && value == INT32_MIN ? value : value / divisor; };
    left = divide(left);
    right = divide(right);
    top = divide(top);
    bottom = divide(bottom);
    return *this;
}
