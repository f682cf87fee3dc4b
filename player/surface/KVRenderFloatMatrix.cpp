// KVRenderFloatMatrix: products, inversion and point transforms.
#include "player/surface/KVRenderFloatMatrix.h"

#include <cmath>

#include "swf/model/KVRenderMatrix.h"

void KVRenderFloatMatrix::SetIdentity() { SetScale(1.0f, 1.0f); }

void KVRenderFloatMatrix::SetScale(float sx, float sy)
{
    a = sx;
    b = 0.0f;
    c = 0.0f;
    d = sy;
    tx = 0.0f;
    ty = 0.0f;
}

void KVRenderFloatMatrix::SetFromFixed(const KVRenderMatrix& matrix)
{
    a = static_cast<float>(matrix.a / 65536.0);
    b = static_cast<float>(matrix.b / 65536.0);
    c = static_cast<float>(matrix.c / 65536.0);
    d = static_cast<float>(matrix.d / 65536.0);
    tx = static_cast<float>(matrix.tx);
    ty = static_cast<float>(matrix.ty);
}

void KVRenderFloatMatrix::Assign(const KVRenderFloatMatrix& other)
{
    if (&other != this)
        *this = other;
}

KVFloatPoint KVRenderFloatMatrix::TransformPoint(const KVFloatPoint& point) const
{
    KVFloatPoint v = TransformVector(point);
    v.x += tx;
    v.y += ty;
    return v;
}

KVFloatPoint KVRenderFloatMatrix::TransformVector(const KVFloatPoint& vector) const
{
    KVFloatPoint out{a * vector.x, d * vector.y};
    if (c != 0.0f)
        out.x += c * vector.y;
    if (b != 0.0f)
        out.y += b * vector.x;
    return out;
}

void KVRenderFloatMatrix::Multiply(const KVRenderFloatMatrix& o, KVRenderFloatMatrix& out) const
{
    KVRenderFloatMatrix r;
    if (b == 0.0f && c == 0.0f && o.b == 0.0f && o.c == 0.0f) {
        r.a = a * o.a;
        r.b = 0.0f;
        r.c = 0.0f;
        r.d = d * o.d;
        r.tx = tx * o.a + o.tx;
        r.ty = ty * o.d + o.ty;
    } else {
        r.a = a * o.a + b * o.c;
        r.b = a * o.b + b * o.d;
        r.c = c * o.a + d * o.c;
        r.d = c * o.b + d * o.d;
        r.tx = tx * o.a + ty * o.c + o.tx;
        r.ty = tx * o.b + ty * o.d + o.ty;
    }
    out = r;
}

void KVRenderFloatMatrix::Invert()
{
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-5f) {
        SetIdentity();
        return;
    }
    const float ia = d / det;
    const float ib = -b / det;
    const float ic = -c / det;
    const float id = a / det;
    const float itx = -(tx * ia + ty * ic);
    const float ity = -(tx * ib + ty * id);
    a = ia;
    b = ib;
    c = ic;
    d = id;
    tx = itx;
    ty = ity;
}
