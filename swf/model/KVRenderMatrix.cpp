// KVRenderMatrix: fixed-point products, each shifted on its own before summing, as every player does.
#include "swf/model/KVRenderMatrix.h"

#include <algorithm>
#include <cstdlib>

#include "core/file/KVArchive.h"
#include "core/geometry/KVFixedMath.h"
#include "core/geometry/KVFixedTrig.h"

namespace {

// (v * f) >> 16 as a 32-bit value.
int32_t Mul(int32_t v, int32_t f)
{
    return WrapToInt32(FixedMul(v, f));
}

int32_t Add(int32_t x, int32_t y)
{
    return WrapToInt32(static_cast<int64_t>(x) + y);
}

int32_t Sub(int32_t x, int32_t y)
{
    return WrapToInt32(static_cast<int64_t>(x) - y);
}

int32_t Neg(int32_t x)
{
    return WrapToInt32(-static_cast<int64_t>(x));
}

int32_t Shl32(int32_t v, int n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v) << n);
}

int32_t FieldBits(int32_t v)
{
    return KVArchive::CountBitsSigned(v);
}

} // namespace

void KVRenderMatrix::Assign(const KVRenderMatrix& other)
{
    if (&other != this)
        *this = other;
}

void KVRenderMatrix::SetScale(int32_t sx, int32_t sy)
{
    *this = KVRenderMatrix(sx, 0, 0, sy, 0, 0);
}

void KVRenderMatrix::SetTranslation(int32_t x, int32_t y)
{
    *this = KVRenderMatrix(0x10000, 0, 0, 0x10000, x, y);
}

void KVRenderMatrix::SetRotation(int32_t angleX, int32_t angleY)
{
    a = FixedCos(angleX, 16, 16);
    b = FixedSin(angleX, 16, 16);
    c = Neg(FixedSin(angleY, 16, 16));
    d = FixedCos(angleY, 16, 16);
    tx = ty = 0;
}

void KVRenderMatrix::GetScaleAndRotation(KVPoint& scale, int32_t& angleX, int32_t& angleY) const
{
    scale.x = KVPoint(a, b).GetLength();
    scale.y = KVPoint(c, d).GetLength();
    angleX = FixedAtan2(b, a, 16, 16);
    angleY = FixedAtan2(Neg(c), d, 16, 16);
}

bool KVRenderMatrix::IsIdentity() const
{
    return a == 0x10000 && b == 0 && c == 0 && d == 0x10000 && tx == 0 && ty == 0;
}

bool KVRenderMatrix::IsEqual(const KVRenderMatrix& first, const KVRenderMatrix& second)
{
    return first == second;
}

bool KVRenderMatrix::IsNear(const KVRenderMatrix& other, int32_t tolerance) const
{
    auto near = [tolerance](int32_t x, int32_t y) { return std::llabs(static_cast<int64_t>(x) - y) <= tolerance; };
    return near(a, other.a) && near(b, other.b) && near(c, other.c) && near(d, other.d) && near(tx, other.tx) &&
           near(ty, other.ty);
}

KVPoint& KVRenderMatrix::TransformPoint(KVPoint& out, const KVPoint& in) const
{
    int32_t x = Add(Mul(a, in.x), tx);
    if (c != 0)
        x = Add(x, Mul(c, in.y));
    int32_t y = Add(Mul(d, in.y), ty);
    if (b != 0)
        y = Add(y, Mul(b, in.x));
    out = KVPoint(x, y);
    return out;
}

KVPoint& KVRenderMatrix::TransformPointFixed(KVPoint& out, const KVPoint& in) const
{
    int32_t x = Add(Shl32(Mul(a, in.x), 16), Shl32(tx, 16));
    if (c != 0)
        x = Add(x, Shl32(Mul(c, in.y), 16));
    int32_t y = Add(Shl32(Mul(d, in.y), 16), Shl32(ty, 16));
    if (b != 0)
        y = Add(y, Shl32(Mul(b, in.x), 16));
    out = KVPoint(x, y);
    return out;
}

void KVRenderMatrix::TransformPoints(int n, const KVPoint* in, KVPoint* out) const
{
    if (n < 1)
        return;
    // Scale and translation first; the rotate terms only for matrices that rotate.
    for (int i = 0; i < n; ++i)
        out[i] = KVPoint(Add(Shl32(Mul(a, in[i].x), 16), Shl32(tx, 16)), Add(Shl32(Mul(d, in[i].y), 16), Shl32(ty, 16)));
    if (c != 0) {
        for (int i = 0; i < n; ++i)
            out[i].x = Add(out[i].x, Shl32(Mul(c, in[i].y), 16));
    }
    if (b != 0) {
        for (int i = 0; i < n; ++i)
            out[i].y = Add(out[i].y, Shl32(Mul(b, in[i].x), 16));
    }
}

KVPoint& KVRenderMatrix::TransformVector(KVPoint& out, const KVPoint& in) const
{
    int32_t x = Mul(a, in.x);
    if (c != 0)
        x = Add(x, Mul(c, in.y));
    int32_t y = Mul(d, in.y);
    if (b != 0)
        y = Add(y, Mul(b, in.x));
    out = KVPoint(x, y);
    return out;
}

KVRect& KVRenderMatrix::TransformRect(KVRect& out, const KVRect& in) const
{
    if (in.right == in.left && in.bottom == in.top) {
        out = KVRect(0, 0, 0, 0);
        return out;
    }
    KVRect result;
    for (int corner = 0; corner < 4; ++corner) {
        KVPoint p;
        TransformPoint(p, in.GetHandlePoint(corner));
        result.IncludePoint(p);
    }
    out = result;
    return out;
}

int32_t KVRenderMatrix::ScaleLineWidth(int32_t width) const
{
    KVPoint v;
    TransformVector(v, KVPoint(width, width));
    int32_t r = WrapToInt32(FixedMul(v.GetLength(), 46341));
    if (width > 0 && r < 1)
        return 1;
    return r;
}

KVRenderMatrix& KVRenderMatrix::Concat(const KVRenderMatrix& other)
{
    KVRenderMatrix product;
    Multiply(product, other);
    *this = product;
    return *this;
}

KVRenderMatrix& KVRenderMatrix::Multiply(KVRenderMatrix& out, const KVRenderMatrix& o) const
{
    if (b == 0 && c == 0 && o.b == 0 && o.c == 0) {
        out.a = Mul(a, o.a);
        out.b = 0;
        out.c = 0;
        out.d = Mul(d, o.d);
        out.tx = Add(Mul(tx, o.a), o.tx);
        out.ty = Add(Mul(ty, o.d), o.ty);
        return out;
    }
    out.a = Add(Mul(a, o.a), Mul(b, o.c));
    out.b = Add(Mul(b, o.d), Mul(a, o.b));
    out.c = Add(Mul(c, o.a), Mul(d, o.c));
    out.d = Add(Mul(d, o.d), Mul(c, o.b));
    out.tx = Add(Add(Mul(tx, o.a), o.tx), Mul(ty, o.c));
    out.ty = Add(Add(Mul(ty, o.d), o.ty), Mul(tx, o.b));
    return out;
}

void KVRenderMatrix::Invert()
{
    if (b == 0 && c == 0) {
        auto reciprocal = [](int32_t v) -> int32_t {
            return v == 0 ? 0 : WrapToInt32((static_cast<int64_t>(1) << 32) / v);
        };
        int32_t na = reciprocal(a);
        int32_t nd = reciprocal(d);
        *this = KVRenderMatrix(na, 0, 0, nd, Neg(Mul(tx, na)), Neg(Mul(ty, nd)));
        return;
    }
    auto mag = [](int32_t v) { return static_cast<uint32_t>(std::llabs(static_cast<int64_t>(v))); };
    uint32_t m = mag(a) | mag(b) | mag(c) | mag(d);
    int s = 0;
    while ((m & 0xFF000000u) == 0) {
        m <<= 6;
        s += 6;
    }
    while ((m & 0xE0000000u) == 0) {
        m <<= 1;
        s += 1;
    }
    int k = 2 * (16 - s);
    int32_t det;
    if (k > 0) {
        det = Sub(static_cast<int32_t>(WrapToInt32((static_cast<int64_t>(a) * d) >> k)),
                  static_cast<int32_t>(WrapToInt32((static_cast<int64_t>(b) * c) >> k)));
    } else {
        k = 0;
        det = WrapToInt32(static_cast<int64_t>(WrapToInt32(static_cast<int64_t>(a) * d)) -
                          WrapToInt32(static_cast<int64_t>(b) * c));
    }
    if (det == 0) {
        SetIdentity();
        return;
    }
    int e = 16 - k;
    auto scaled = [e](int32_t v) -> int64_t {
        int32_t r = e >= 0 ? Shl32(v, e) : (v >> -e);
        return ShiftLeft64(r, 16);
    };
    KVRenderMatrix inv;
    inv.a = WrapToInt32(scaled(d) / det);
    inv.b = WrapToInt32(-(scaled(b) / det));
    inv.c = WrapToInt32(-(scaled(c) / det));
    inv.d = WrapToInt32(scaled(a) / det);
    inv.tx = inv.ty = 0;
    KVPoint t;
    inv.TransformVector(t, KVPoint(tx, ty));
    inv.tx = Neg(t.x);
    inv.ty = Neg(t.y);
    *this = inv;
}

// Field widths above the record's 5-bit count are clamped to 31 bits, so the record stays readable.
KVArchive& WriteSWFMatrix(KVArchive& ar, const KVRenderMatrix& m)
{
    ar.FlushBits();
    if (m.a != 0x10000 || m.d != 0x10000) {
        int n = std::min(31, std::max(FieldBits(m.a), FieldBits(m.d)));
        ar.WriteBits(1, 1);
        ar.WriteBits(n, 5);
        ar.WriteBits(m.a, n);
        ar.WriteBits(m.d, n);
    } else {
        ar.WriteBits(0, 1);
    }
    if (m.b != 0 || m.c != 0) {
        int n = std::min(31, std::max(FieldBits(m.b), FieldBits(m.c)));
        ar.WriteBits(1, 1);
        ar.WriteBits(n, 5);
        ar.WriteBits(m.b, n);
        ar.WriteBits(m.c, n);
    } else {
        ar.WriteBits(0, 1);
    }
    int n = std::min(31, std::max(1, std::max(FieldBits(m.tx), FieldBits(m.ty))));
    ar.WriteBits(n, 5);
    ar.WriteBits(m.tx, n);
    ar.WriteBits(m.ty, n);
    return ar;
}

KVArchive& ReadSWFMatrix(KVArchive& ar, KVRenderMatrix& m)
{
    ar.ResetBits();
    if (ar.ReadUBits(1)) {
        int n = static_cast<int>(ar.ReadUBits(5));
        m.a = ar.ReadSBits(n);
        m.d = ar.ReadSBits(n);
    } else {
        m.a = m.d = 0x10000;
    }
    if (ar.ReadUBits(1)) {
        int n = static_cast<int>(ar.ReadUBits(5));
        m.b = ar.ReadSBits(n);
        m.c = ar.ReadSBits(n);
    } else {
        m.b = m.c = 0;
    }
    int n = static_cast<int>(ar.ReadUBits(5));
    m.tx = ar.ReadSBits(n);
    m.ty = ar.ReadSBits(n);
    return ar;
}
