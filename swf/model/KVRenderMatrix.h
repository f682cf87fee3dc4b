// The 2-D affine matrix in 16.16 fixed point, and its SWF MATRIX record.
#pragma once

#include <cstdint>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"

class KVArchive;

struct KVRenderMatrix {
    // x' = a·x + c·y + tx, y' = b·x + d·y + ty; a..d in 16.16, tx and ty in twips.
    int32_t a = 0x10000;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0x10000;
    int32_t tx = 0;
    int32_t ty = 0;

    KVRenderMatrix() = default;
    KVRenderMatrix(int32_t a_, int32_t b_, int32_t c_, int32_t d_, int32_t tx_, int32_t ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    void SetIdentity() { *this = KVRenderMatrix(); }
    void Assign(const KVRenderMatrix& other);
    void SetScale(int32_t sx, int32_t sy);
    void SetTranslation(int32_t x, int32_t y);
    // Degrees in 16.16; equal angles rotate, different angles skew.
    void SetRotation(int32_t angleX, int32_t angleY);
    void GetScaleAndRotation(KVPoint& scale, int32_t& angleX, int32_t& angleY) const;

    bool IsIdentity() const;
    bool Rotates() const { return b != 0 || c != 0; }
    static bool IsEqual(const KVRenderMatrix& first, const KVRenderMatrix& second);
    bool IsNear(const KVRenderMatrix& other, int32_t tolerance) const;

    // Twips in, twips out.
    KVPoint& TransformPoint(KVPoint& out, const KVPoint& in) const;
    // Twips in, 16.16 twips out.
    KVPoint& TransformPointFixed(KVPoint& out, const KVPoint& in) const;
    void TransformPoints(int n, const KVPoint* in, KVPoint* out) const;
    KVPoint& TransformVector(KVPoint& out, const KVPoint& in) const;
    KVRect& TransformRect(KVRect& out, const KVRect& in) const;
    int32_t ScaleLineWidth(int32_t width) const;

    // This maps through itself first and then through other.
    KVRenderMatrix& Concat(const KVRenderMatrix& other);
    // The same product into out, which must be neither operand.
    KVRenderMatrix& Multiply(KVRenderMatrix& out, const KVRenderMatrix& other) const;
    void Invert();

    friend bool operator==(const KVRenderMatrix&, const KVRenderMatrix&) = default;
};

KVArchive& WriteSWFMatrix(KVArchive& ar, const KVRenderMatrix& matrix);
KVArchive& ReadSWFMatrix(KVArchive& ar, KVRenderMatrix& matrix);
