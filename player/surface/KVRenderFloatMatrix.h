// The float affine transform used when sampling surfaces.
#pragma once

struct KVRenderMatrix;

struct KVFloatPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
class KVRenderFloatMatrix {
public:
    KVRenderFloatMatrix() = default;

    void SetIdentity();
    void SetScale(float sx, float sy);
    // The 16.16 factors as floats; the translation stays in twips.
    void SetFromFixed(const KVRenderMatrix& matrix);
    void Assign(const KVRenderFloatMatrix& other);
    KVFloatPoint TransformPoint(const KVFloatPoint& point) const;
    KVFloatPoint TransformVector(const KVFloatPoint& vector) const;
    // out = this followed by other.
    void Multiply(const KVRenderFloatMatrix& other, KVRenderFloatMatrix& out) const;
    // In place; a nearly singular matrix becomes the identity.
    void Invert();

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};
