// Fixed-point trigonometry: a quarter-degree sine table and a polynomial arctangent.
#include "core/geometry/KVFixedTrig.h"

#include "core/geometry/KVFixedMath.h"

namespace {

constexpr uint32_t kSineTable[512] = {
#include "core/geometry/SineTable.inc"
};

// The angle constants are given with 20 fraction bits.
int32_t AngleConstant(int64_t valueWith20Bits, int bits)
{
    return WrapToInt32(bits <= 20 ? valueWith20Bits >> (20 - bits) : ShiftLeft64(valueWith20Bits, bits - 20));
}

constexpr int64_t k90 = 0x5A00000;
constexpr int64_t k180 = 0xB400000;
constexpr int64_t k360 = 0x16800000;

// 90 degrees rounded to r fraction bits.
int32_t Rounded90(int r)
{
    if (r < 20)
        return WrapToInt32((k90 + (int64_t{1} << (19 - r))) >> (20 - r));
    return AngleConstant(k90, r);
}

// The product of two 25-bit fixed-point values, truncated to 32 bits.
int32_t Mul25(int32_t a, int32_t b)
{
    return WrapToInt32((static_cast<int64_t>(a) * b) >> 25);
}

int32_t Add(int32_t a, int64_t b) { return WrapToInt32(static_cast<int64_t>(a) + b); }

// Brings an angle into 0 .. 360 degrees (360 itself stays for exact negative multiples).
int32_t ReduceAngle(int32_t angle, int bits)
{
    const int32_t full = AngleConstant(k360, bits);
    if (angle >= full)
        angle %= full;
    if (angle < 0) {
        const int64_t turns = -static_cast<int64_t>(angle) / full + 1;
        angle = WrapToInt32(angle + turns * full);
    }
    return angle;
}

} // namespace

int32_t FixedDegrees(int32_t degrees, int fractionBits)
{
    return WrapToInt32(ShiftLeft64(degrees, fractionBits));
}

int32_t FixedSinLookup(int32_t angle, int f, int r)
{
    const int stepShift = f - 2;
    const int64_t i = (static_cast<int64_t>(angle) >> stepShift) & 0x1FF;
    const int64_t w = angle - ShiftLeft64(i, stepShift);
    const int64_t low = kSineTable[i];
    const int64_t high = kSineTable[(i + 1) & 0x1FF];
    // The product is taken on the magnitude of the difference and applied with its sign.
    const int64_t step = ((high >= low ? high - low : low - high) * w) >> (32 - f);
    const int64_t v = high >= low ? low + step : low - step;
    return WrapToInt32(((int64_t{1} << (30 - r)) + v) >> (31 - r));
}

int32_t FixedSin(int32_t angle, int f, int r)
{
    angle = ReduceAngle(angle, f);
    const int32_t half = AngleConstant(k180, f);
    const int32_t quarter = AngleConstant(k90, f);
    bool negate = false;
    if (angle >= half) {
        angle -= half;
        negate = true;
    }
    if (angle > quarter)
        angle = half - angle;
    const int32_t value = FixedSinLookup(angle, f, r);
    return negate ? -value : value;
}

int32_t FixedCos(int32_t angle, int f, int r)
{
    angle = ReduceAngle(angle, f);
    const int32_t half = AngleConstant(k180, f);
    const int32_t quarter = AngleConstant(k90, f);
    const int32_t threeQuarters = WrapToInt32(static_cast<int64_t>(half) + quarter);
    if (angle >= threeQuarters)
        return FixedSinLookup(angle - threeQuarters, f, r);
    if (angle >= quarter) {
        int32_t x = angle - quarter;
        if (x > quarter)
            x = half - x;
        return -FixedSinLookup(x, f, r);
    }
    return FixedSinLookup(quarter - angle, f, r);
}

int32_t FixedAtanRatio(int32_t ratio, int f, int r)
{
    const int32_t x = WrapToInt32(25 >= f ? ShiftLeft64(ratio, 25 - f) : static_cast<int64_t>(ratio) >> (f - 25));
    const int32_t a = Mul25(Add(x, -30198988), static_cast<int32_t>(0xFE34E3A5u));
    const int32_t b = Add(Mul25(Add(a, -51671014), Add(x, -23488102)), 172290461);
    const int32_t c = Mul25(b, Add(x, -16777216));
    const int32_t d = Add(Mul25(Add(c, -174281885), Add(x, -10066329)), -104783335);
    const int32_t e = Mul25(d, Add(x, -3355443));
    const int32_t g = Add(Mul25(Add(e, 381432251), Add(x, -335544)), 4459892);
    const int32_t h = Mul25(g, Add(x, -33554));
    const int32_t k = Add(Mul25(Add(h, -640841711), Add(x, -16777)), -384492);
    const int32_t m = Add(Mul25(k, Add(x, -3355)), 1922527331);
    const int32_t t = Mul25(m, x);
    if (r >= 25)
        return WrapToInt32(ShiftLeft64(t, r - 25));
    return WrapToInt32((static_cast<int64_t>(t) + (int64_t{1} << (24 - r))) >> (25 - r));
}

int32_t FixedAtan(int32_t ratio, int f, int r)
{
    const int64_t magnitude = ratio == INT32_MIN ? INT32_MAX : (ratio < 0 ? -static_cast<int64_t>(ratio) : ratio);
    int32_t result;
    if (magnitude > (int64_t{1} << f))
        result = Rounded90(r) - FixedAtanRatio(WrapToInt32((int64_t{1} << (2 * f)) / magnitude), f, r);
    else
        result = FixedAtanRatio(static_cast<int32_t>(magnitude), f, r);
    return ratio < 0 ? -result : result;
}

int32_t FixedAtan2(int32_t y, int32_t x, int f, int r)
{
    if (x == 0)
        return y < 0 ? -Rounded90(r) : Rounded90(r);
    // A steep ratio beyond 32 bits saturates instead of wrapping into a wrong quadrant.
    const int32_t ratio = SaturateToInt32(ShiftLeft64(y, f) / x);
    const int32_t a = FixedAtan(ratio, f, r);
    if (x < 0) {
        const int32_t half = AngleConstant(k180, r);
        return y < 0 ? a - half : a + half;
    }
    return a;
}
