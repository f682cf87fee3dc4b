// The four-channel colour transform in 8.8 fixed point, and its SWF CXFORMWITHALPHA record.
#pragma once

#include <cstdint>

class KVArchive;

struct KVRenderColorTransform {
    // Multipliers 8.8 (256 = 1.0); addends in 0..255 colour units.
    int32_t alphaMul = 256;
    int32_t alphaAdd = 0;
    int32_t redMul = 256;
    int32_t redAdd = 0;
    int32_t greenMul = 256;
    int32_t greenAdd = 0;
    int32_t blueMul = 256;
    int32_t blueAdd = 0;
    // Cached: code that sets fields directly calls UpdateIdentityFlag afterwards.
    bool isIdentity = true;

    void SetIdentity() { *this = KVRenderColorTransform(); }
    void Assign(const KVRenderColorTransform& other);
    void UpdateIdentityFlag();
    bool IsIdentity() const { return isIdentity; }
    // The eight fields; the flag is not compared.
    static bool IsEqual(const KVRenderColorTransform& first, const KVRenderColorTransform& second);
    // This becomes inner applied first, then the old this.
    void Concat(const KVRenderColorTransform& inner);
    // Colour words 0xRRGGBBAA, not premultiplied; source and destination may be the same.
    // True when any resulting alpha is below 255.
    bool ApplyToPixels(const uint32_t* source, uint32_t* destination, int n) const;
};

KVArchive& WriteSWFColorTransform(KVArchive& ar, const KVRenderColorTransform& transform);
// Leaves the identity flag as it was; the caller recomputes it.
KVArchive& ReadSWFColorTransform(KVArchive& ar, KVRenderColorTransform& transform);
