// Blend-mode dispatch: one table from mode to kernel.
#include "player/raster/KVRasterBlend.h"

#include "core/pixels/KVCompositeKernels.h"

namespace {

using Kernel = void (*)(const KVSpanPixel*, KVSpanPixel*, int);

// Mode 12 (erase) composes exactly as overlay does.
constexpr Kernel kKernels[15] = {
    &BlendSpanNormal,     &BlendSpanNormal,   &BlendSpanLayer,    &BlendSpanMultiply, &BlendSpanScreen,
    &BlendSpanLighten,    &BlendSpanDarken,   &BlendSpanDifference, &BlendSpanAdd,    &BlendSpanSubtract,
    &BlendSpanInvert,     &BlendSpanAlpha,    &BlendSpanOverlay,  &BlendSpanOverlay,  &BlendSpanHardLight,
};

} // namespace

void BlendRasterSpan(uint8_t mode, const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    if (mode < 15 && count > 0)
        kKernels[mode](source, destination, count);
}

void BlendRasterPixel(uint8_t mode, const KVSpanPixel& source, KVSpanPixel& destination)
{
    if (mode <= 1) {
        BlendPixelNormal(&source, &destination);
        return;
    }
    if (mode >= 15)
        return;
    // Two-pixel kernels read a second pixel: give them one.
    alignas(16) KVSpanPixel s[2] = {source, KVSpanPixel{}};
    alignas(16) KVSpanPixel d[2] = {destination, KVSpanPixel{}};
    kKernels[mode](s, d, 1);
    destination = d[0];
}

const char16_t* BlendModeName(uint8_t mode)
{
    return mode < 15 ? kBlendModeNames[mode] : kBlendModeNames[0];
}

int BlendModeFromName(const char16_t* name, int length)
{
    for (int mode = 1; mode < 15; ++mode) {
        const char16_t* candidate = kBlendModeNames[mode];
        int i = 0;
        while (i < length && candidate[i] && candidate[i] == name[i])
            ++i;
        if (i == length && !candidate[i])
            return mode;
    }
    return -1;
}
