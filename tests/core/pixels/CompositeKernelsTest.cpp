// Compositing kernels: a table of exact cases per kernel, the pair rules and the helpers.
#include "core/pixels/KVCompositeKernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Span = std::vector<KVSpanPixel>;
using BlendKernel = void (*)(const KVSpanPixel*, KVSpanPixel*, int);
using LayerKernel = void (*)(KVSpanPixel*, const KVSpanPixel*, int);

KVSpanPixel P(int b, int g, int r, int a) { return MakeSpanPixel(b, g, r, a); }

std::string Show(const KVSpanPixel& p)
{
    return "(" + std::to_string(p.B()) + "," + std::to_string(p.G()) + "," + std::to_string(p.R()) + "," +
           std::to_string(p.A()) + ")";
}

struct BlendCase {
    const char* name;
    BlendKernel kernel;
    KVSpanPixel source;
    KVSpanPixel destination;
    KVSpanPixel expected;
};

const BlendCase kBlendCases[] = {
    {"normal opaque", BlendSpanNormal, P(10, 20, 30, 255), P(100, 100, 100, 255), P(10, 20, 30, 255)},
    {"normal half", BlendSpanNormal, P(64, 0, 0, 128), P(0, 0, 200, 255), P(64, 0, 99, 255)},
    {"layer", BlendSpanLayer, P(100, 0, 0, 200), P(50, 50, 50, 128), P(60, 10, 10, 128)},
    {"multiply", BlendSpanMultiply, P(128, 128, 128, 255), P(200, 200, 200, 255), P(100, 100, 100, 255)},
    {"screen white", BlendSpanScreen, P(255, 255, 255, 255), P(100, 0, 255, 255), P(255, 255, 255, 255)},
    {"screen", BlendSpanScreen, P(100, 0, 0, 255), P(100, 50, 0, 128), P(161, 50, 0, 255)},
    {"lighten", BlendSpanLighten, P(200, 10, 0, 255), P(100, 100, 100, 255), P(200, 100, 100, 255)},
    {"darken", BlendSpanDarken, P(200, 10, 0, 255), P(100, 100, 100, 255), P(100, 10, 0, 255)},
    {"difference", BlendSpanDifference, P(200, 50, 0, 255), P(100, 100, 100, 255), P(102, 52, 100, 255)},
    {"add", BlendSpanAdd, P(200, 10, 0, 255), P(100, 10, 0, 255), P(255, 20, 0, 255)},
    {"add alpha", BlendSpanAdd, P(0, 0, 0, 128), P(0, 0, 0, 128), P(0, 0, 0, 128)},
    {"subtract", BlendSpanSubtract, P(200, 10, 0, 255), P(100, 30, 0, 255), P(0, 20, 0, 255)},
    {"invert", BlendSpanInvert, P(0, 0, 0, 255), P(100, 0, 255, 255), P(154, 254, 0, 255)},
    {"alpha", BlendSpanAlpha, P(9, 9, 9, 128), P(200, 100, 50, 255), P(100, 50, 25, 127)},
    {"overlay", BlendSpanOverlay, P(100, 100, 100, 255), P(50, 200, 0, 255), P(39, 188, 0, 255)},
    {"overlay transparent source", BlendSpanOverlay, P(0, 0, 0, 0), P(50, 200, 0, 255), P(50, 200, 0, 255)},
    {"hard light", BlendSpanHardLight, P(100, 200, 0, 255), P(50, 50, 50, 255), P(39, 166, 0, 255)},
};

struct LayerCase {
    const char* name;
    LayerKernel kernel;
    KVSpanPixel first;
    KVSpanPixel second;
    KVSpanPixel expected;
};

void DestAtopAsLayer(KVSpanPixel* first, const KVSpanPixel* second, int count)
{
    CompositeSpanDestAtop(second, first, count);
}

void XorAsLayer(KVSpanPixel* first, const KVSpanPixel* second, int count) { CompositeSpanXor(second, first, count); }

const LayerCase kLayerCases[] = {
    {"under", CompositeSpanUnder, P(0, 0, 100, 128), P(200, 200, 200, 255), P(99, 99, 199, 254)},
    {"atop", CompositeSpanAtop, P(100, 100, 100, 200), P(50, 0, 0, 128), P(68, 49, 49, 149)},
    {"knock out 254", KnockOutSpan, P(1, 2, 3, 254), P(10, 20, 30, 40), P(0, 0, 0, 0)},
    {"knock out 253", KnockOutSpan, P(1, 2, 3, 253), P(10, 20, 30, 40), P(10, 20, 30, 40)},
    {"copy inside", CopySpanInside, P(1, 2, 3, 128), P(10, 20, 30, 200), P(10, 20, 30, 100)},
    {"copy inside outside", CopySpanInside, P(1, 2, 3, 0), P(10, 20, 30, 200), P(1, 2, 3, 0)},
    {"erase by alpha", EraseSpanByAlpha, P(1, 2, 3, 200), P(100, 100, 100, 55), P(60, 60, 60, 156)},
    {"erase outside", EraseSpanByAlpha, P(1, 2, 3, 0), P(100, 100, 100, 55), P(1, 2, 3, 0)},
    // first = destination, second = source
    {"dest atop", DestAtopAsLayer, P(50, 50, 50, 100), P(100, 100, 100, 200), P(99, 99, 99, 200)},
    {"xor", XorAsLayer, P(0, 50, 0, 100), P(100, 0, 0, 200), P(60, 10, 0, 144)},
    {"alpha difference above", CompositeSpanAlphaDifference, P(10, 10, 10, 100), P(20, 20, 20, 200),
     P(20, 20, 20, 100)},
    {"alpha difference below", CompositeSpanAlphaDifference, P(10, 10, 10, 200), P(20, 20, 20, 100),
     P(10, 10, 10, 100)},
};

} // namespace

TEST(CompositeKernels, BlendTable)
{
    for (const BlendCase& c : kBlendCases) {
        // Pad to a pair with an opaque copy so the two-pixel kernels run their step.
        Span source{c.source, c.source};
        Span destination{c.destination, c.destination};
        c.kernel(source.data(), destination.data(), 1);
        EXPECT_EQ(Show(destination[0]), Show(c.expected)) << c.name;
        EXPECT_EQ(Show(destination[1]), Show(c.destination)) << c.name << ": wrote past the count";
    }
}

TEST(CompositeKernels, LayerTable)
{
    for (const LayerCase& c : kLayerCases) {
        Span first{c.first, c.first};
        Span second{c.second, c.second};
        c.kernel(first.data(), second.data(), 1);
        EXPECT_EQ(Show(first[0]), Show(c.expected)) << c.name;
        EXPECT_EQ(Show(first[1]), Show(c.first)) << c.name << ": wrote past the count";
    }
}

TEST(CompositeKernels, NormalSkipsOnlyWholeTransparentPairs)
{
    const KVSpanPixel d = P(100, 100, 100, 100);
    Span destination{d, d, d};
    // Both source alphas of the first pair are 0: untouched. The odd last pixel is alone.
    Span source{P(0, 0, 0, 0), P(0, 0, 0, 0), P(0, 0, 0, 0)};
    BlendSpanNormal(source.data(), destination.data(), 3);
    EXPECT_EQ(destination, (Span{d, d, d}));

    // A transparent pixel paired with a visible one is blended: its colour loses the >> 8 step.
    source = {P(0, 0, 0, 0), P(10, 10, 10, 10)};
    destination = {d, d};
    BlendSpanNormal(source.data(), destination.data(), 2);
    EXPECT_EQ(Show(destination[0]), Show(P(99, 99, 99, 100)));
    EXPECT_EQ(Show(destination[1]), Show(P(105, 105, 105, 107)));

    // The single-pixel form does nothing for a transparent source.
    KVSpanPixel one = d;
    const KVSpanPixel clear = P(0, 0, 0, 0);
    BlendPixelNormal(&clear, &one);
    EXPECT_EQ(one, d);
}

TEST(CompositeKernels, AtopLeavesTransparentPairs)
{
    Span first{P(0, 0, 0, 0), P(0, 0, 0, 0)};
    Span second{P(50, 50, 50, 255), P(50, 50, 50, 255)};
    CompositeSpanAtop(first.data(), second.data(), 2);
    EXPECT_EQ(first, (Span{P(0, 0, 0, 0), P(0, 0, 0, 0)}));
}

TEST(CompositeKernels, Scaling)
{
    Span span{P(200, 100, 0, 255)};
    ScaleSpanClamped(span.data(), 512, 1);
    EXPECT_EQ(Show(span[0]), Show(P(255, 200, 0, 255)));
    ScaleSpanClamped(span.data(), -256, 1);
    EXPECT_EQ(Show(span[0]), Show(P(0, 0, 0, 0)));

    span = {P(100, 100, 100, 100)};
    const int16_t factors[4] = {256, 512, -256, 128};
    ScaleSpanPerLaneClamped(span.data(), factors, 1);
    EXPECT_EQ(Show(span[0]), Show(P(100, 200, 0, 50)));

    span = {P(200, 100, 50, 128)};
    PremultiplySpan(span.data(), 1);
    EXPECT_EQ(Show(span[0]), Show(P(100, 50, 25, 128)));
}

TEST(CompositeKernels, Helpers)
{
    EXPECT_EQ(ReverseBytes32(0xAABBCCDDu), 0xDDCCBBAAu);
    // The seed starts at 1 and nothing else in this program reseeds or draws from it.
    EXPECT_EQ(NextRandom31(), 1812445598u);
    EXPECT_EQ(NextRandom31(), (1812445598u * 1812433253u + 12345u) & 0x7FFFFFFFu);
}
