// KVRenderColorTransform: 8.8 products with arithmetic shifts, and the CXFORMWITHALPHA record.
#include "swf/model/KVRenderColorTransform.h"

#include <algorithm>

#include "core/file/KVArchive.h"

namespace {

int32_t Mul88(int32_t v, int32_t factor)
{
    return static_cast<int32_t>((static_cast<int64_t>(v) * factor) >> 8);
}

uint32_t Channel(uint32_t word, int shift, int32_t mul, int32_t add)
{
    int64_t v = static_cast<int64_t>(Mul88(static_cast<int32_t>((word >> shift) & 0xFF), mul)) + add;
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)) << shift;
}

// The record's 4-bit width allows at most 15 bits per field.
int FieldBits(int32_t v)
{
    return std::min(15, KVArchive::CountBitsSigned(v));
}

} // namespace

void KVRenderColorTransform::Assign(const KVRenderColorTransform& other)
{
    if (&other != this)
        *this = other;
}

void KVRenderColorTransform::UpdateIdentityFlag()
{
    isIdentity = alphaMul == 256 && redMul == 256 && greenMul == 256 && blueMul == 256 && alphaAdd == 0 &&
                 redAdd == 0 && greenAdd == 0 && blueAdd == 0;
}

bool KVRenderColorTransform::IsEqual(const KVRenderColorTransform& x, const KVRenderColorTransform& y)
{
    return x.alphaMul == y.alphaMul && x.alphaAdd == y.alphaAdd && x.redMul == y.redMul && x.redAdd == y.redAdd &&
           x.greenMul == y.greenMul && x.greenAdd == y.greenAdd && x.blueMul == y.blueMul && x.blueAdd == y.blueAdd;
}

void KVRenderColorTransform::Concat(const KVRenderColorTransform& inner)
{
    if (inner.isIdentity)
        return;
    auto combine = [](int32_t& mul, int32_t& add, int32_t innerMul, int32_t innerAdd) {
        int32_t m = mul;
        add = std::clamp(add + Mul88(innerAdd, m), -256, 256);
        mul = Mul88(innerMul, m);
    };
    combine(alphaMul, alphaAdd, inner.alphaMul, inner.alphaAdd);
    combine(redMul, redAdd, inner.redMul, inner.redAdd);
    combine(greenMul, greenAdd, inner.greenMul, inner.greenAdd);
    combine(blueMul, blueAdd, inner.blueMul, inner.blueAdd);
    UpdateIdentityFlag();
}

bool KVRenderColorTransform::ApplyToPixels(const uint32_t* source, uint32_t* destination, int n) const
{
    bool translucent = false;
    for (int i = 0; i < n; ++i) {
        uint32_t word = source[i];
        uint32_t alpha = Channel(word, 0, alphaMul, alphaAdd);
        uint32_t result = Channel(word, 24, redMul, redAdd) | Channel(word, 16, greenMul, greenAdd) |
                          Channel(word, 8, blueMul, blueAdd) | alpha;
        destination[i] = result;
        if (alpha < 255)
            translucent = true;
    }
    return translucent;
}

KVArchive& WriteSWFColorTransform(KVArchive& ar, const KVRenderColorTransform& t)
{
    ar.FlushBits();
    bool hasAdd = t.redAdd != 0 || t.greenAdd != 0 || t.blueAdd != 0 || t.alphaAdd != 0;
    bool hasMul = t.redMul != 256 || t.greenMul != 256 || t.blueMul != 256 || t.alphaMul != 256;
    int addBits = hasAdd ? std::max({FieldBits(t.redAdd), FieldBits(t.greenAdd), FieldBits(t.blueAdd),
                                     FieldBits(t.alphaAdd)})
                         : 0;
    int mulBits = hasMul ? std::max({FieldBits(t.redMul), FieldBits(t.greenMul), FieldBits(t.blueMul),
                                     FieldBits(t.alphaMul)})
                         : 0;
    int n = std::max(addBits, mulBits);
    ar.WriteBits(hasAdd ? 1 : 0, 1);
    ar.WriteBits(hasMul ? 1 : 0, 1);
    ar.WriteBits(n, 4);
    if (hasMul) {
        ar.WriteBits(t.redMul, n);
        ar.WriteBits(t.greenMul, n);
        ar.WriteBits(t.blueMul, n);
        ar.WriteBits(t.alphaMul, n);
    }
    if (hasAdd) {
        ar.WriteBits(t.redAdd, n);
        ar.WriteBits(t.greenAdd, n);
        ar.WriteBits(t.blueAdd, n);
        ar.WriteBits(t.alphaAdd, n);
    }
    return ar;
}

KVArchive& ReadSWFColorTransform(KVArchive& ar, KVRenderColorTransform& t)
{
    ar.ResetBits();
    bool hasAdd = ar.ReadUBits(1) != 0;
    bool hasMul = ar.ReadUBits(1) != 0;
    int n = static_cast<int>(ar.ReadUBits(4));
    if (hasMul) {
        t.redMul = ar.ReadSBits(n);
        t.greenMul = ar.ReadSBits(n);
        t.blueMul = ar.ReadSBits(n);
        t.alphaMul = ar.ReadSBits(n);
    } else {
        t.redMul = t.greenMul = t.blueMul = t.alphaMul = 256;
    }
    if (hasAdd) {
        t.redAdd = ar.ReadSBits(n);
        t.greenAdd = ar.ReadSBits(n);
        t.blueAdd = ar.ReadSBits(n);
        t.alphaAdd = ar.ReadSBits(n);
    } else {
        t.redAdd = t.greenAdd = t.blueAdd = t.alphaAdd = 0;
    }
    return ar;
}
