// RGBA surface: storage reuse, copies, conversion from pixel surfaces, sampling, effect layers
// and the float matrix.
#include "player/surface/KVRenderBitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/pixels/KVMemoryDIB.h"
#include "player/surface/KVRenderFloatMatrix.h"

namespace {

KVSpanPixel P(int b, int g, int r, int a) { return MakeSpanPixel(b, g, r, a); }

} // namespace

TEST(RenderBitmap, SetSizeReusesStorage)
{
    KVRenderBitmap bitmap;
    bitmap.SetSize(8, 8);
    ASSERT_EQ(bitmap.GetCapacity(), 64);
    bitmap.Fill(P(1, 2, 3, 255));
    KVSpanPixel* storage = bitmap.GetPixels();
    bitmap.SetSize(4, 4);
    EXPECT_EQ(bitmap.GetPixels(), storage);
    EXPECT_EQ(bitmap.GetCapacity(), 64);
    EXPECT_EQ(bitmap.GetRow(3)[3], P(1, 2, 3, 255));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(storage) % 16, 0u);
    bitmap.SetSize(0, 10);
    EXPECT_EQ(bitmap.GetPixels(), nullptr);
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(bitmap.GetCapacity(), 0);
    bitmap.Erase();   // nothing to do, nothing to crash
    EXPECT_EQ(bitmap.GetPixelAt(0, 0), nullptr);
}

TEST(RenderBitmap, FillAndCopyTrackTransparency)
{
    KVRenderBitmap source;
    source.SetSize(3, 2);
    source.Fill(P(9, 9, 9, 255));
    EXPECT_FALSE(source.HasTransparency());
    KVRenderBitmap copy;
    for (int alpha : {250, 249}) {
        source.GetRow(1)[2] = P(9, 9, 9, alpha);
        copy.CopyFrom(source, KVRect(0, 0, 3, 2));
        EXPECT_EQ(copy.HasTransparency(), alpha < 250) << alpha;
        EXPECT_EQ(copy.GetRow(1)[2].A(), alpha);
    }
    source.Fill(P(0, 0, 0, 128));
    EXPECT_TRUE(source.HasTransparency());
}

TEST(RenderBitmap, SetFromDIB)
{
    KVMemoryDIB dib;
    ASSERT_TRUE(dib.Create(2, 2, 32));
    std::memcpy(dib.GetStoredScanLine(0), "\xC8\x64\x32\x80\x01\x02\x03\xFF", 8);
    dib.SetTransparency();
    KVRenderBitmap straight(&dib, false, false, false);
    EXPECT_EQ(straight.GetRow(0)[0], P(200, 100, 50, 128));   // stored row 0 stays row 0
    EXPECT_TRUE(straight.HasTransparency());

    KVRenderBitmap flipped(&dib, true, true, false);
    EXPECT_EQ(flipped.GetRow(1)[0], P(100, 50, 25, 128));     // premultiplied, bottom row last
    EXPECT_EQ(flipped.GetRow(1)[1], P(0, 1, 2, 255));   // x * 255 >> 8 for opaque pixels too

    KVRenderBitmap inverted(&dib, true, false, true);
    EXPECT_EQ(inverted.GetRow(1)[0].A(), 127);
    EXPECT_EQ(dib.GetStoredScanLine(0)[3], 127);   // the DIB's own alpha was inverted

    KVMemoryDIB rgb;
    ASSERT_TRUE(rgb.Create(1, 1, 24));
    std::memcpy(rgb.GetBits(), "\x0A\x14\x1E", 3);
    KVRenderBitmap opaque(&rgb, false, true, false);
    EXPECT_EQ(opaque.GetRow(0)[0], P(10, 20, 30, 255));

    KVRenderBitmap none(nullptr, false, false, false);
    EXPECT_EQ(none.GetPixels(), nullptr);
}

TEST(RenderBitmap, SampleBox)
{
    KVRenderBitmap bitmap;
    bitmap.SetSize(40, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 40; ++x)
            bitmap.GetRow(y)[x] = P(x * x, 1, 0, 255);
    KVSpanPixel out;
    // 3 x 3 around column 5: columns 4..6 on every row.
    bitmap.SampleBox(out, 1, 5, 3, 3);
    EXPECT_EQ(out.B(), (16 + 25 + 36) / 3);
    // 20 x 20 around column 20: columns 10, 14, 18, 22, 26 and 30, six rows (clamped).
    bitmap.SampleBox(out, 1, 20, 20, 20);
    EXPECT_EQ(out.B(), (100 + 196 + 324 + 484 + 676 + 900) / 6);
    EXPECT_EQ(out.G(), 1);

    KVRenderBitmap empty;
    out = P(5, 5, 5, 5);
    empty.SampleBox(out, 0, 0, 3, 3);
    EXPECT_EQ(out, P(0, 0, 0, 0));
}

TEST(RenderBitmap, ShiftedLayers)
{
    KVRenderBitmap source;
    source.SetSize(3, 1);
    source.GetRow(0)[0] = P(10, 10, 10, 100);
    source.GetRow(0)[1] = P(0, 0, 0, 0);
    source.GetRow(0)[2] = P(20, 20, 20, 255);
    KVRenderBitmap layer;
    layer.ShiftTinted(source, P(200, 100, 0, 77), 1, 0);
    EXPECT_EQ(layer.GetRow(0)[0], P(0, 0, 0, 0));
    EXPECT_EQ(layer.GetRow(0)[1], P(78, 39, 0, 100));
    EXPECT_EQ(layer.GetRow(0)[2], P(0, 0, 0, 0));

    layer.ShiftInverted(source, P(200, 100, 0, 0), -1, 0);
    EXPECT_EQ(layer.GetRow(0)[0], P(200 * 255 >> 8, 100 * 255 >> 8, 0, 255));
    EXPECT_EQ(layer.GetRow(0)[1], P(20, 20, 20, 0));   // opaque keeps its colour, alpha 0
    EXPECT_EQ(layer.GetRow(0)[2], P(200 * 255 >> 8, 100 * 255 >> 8, 0, 255));

    // A shift longer than the surface leaves nothing.
    layer.ShiftTinted(source, P(1, 1, 1, 1), 0, 5);
    EXPECT_EQ(layer.GetRow(0)[2], P(0, 0, 0, 0));
}

TEST(RenderFloatMatrix, ProductsAndInverse)
{
    KVRenderFloatMatrix m;
    m.SetScale(2.0f, 4.0f);
    m.tx = 10.0f;
    KVRenderFloatMatrix n;
    n.SetIdentity();
    n.b = 1.0f;
    KVRenderFloatMatrix product;
    m.Multiply(n, product);
    const KVFloatPoint p = product.TransformPoint({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 16.0f);   // b' = a * ob = 2, so y = 2 + 4 + 10

    KVRenderFloatMatrix inverse = m;
    inverse.Invert();
    const KVFloatPoint back = inverse.TransformPoint(m.TransformPoint({3.0f, 5.0f}));
    EXPECT_FLOAT_EQ(back.x, 3.0f);
    EXPECT_FLOAT_EQ(back.y, 5.0f);

    KVRenderFloatMatrix singular;
    singular.SetScale(1e-3f, 1e-3f);
    singular.tx = 7.0f;
    singular.Invert();
    EXPECT_FLOAT_EQ(singular.a, 1.0f);
    EXPECT_FLOAT_EQ(singular.tx, 0.0f);
}
