// Matrices, colour transforms, sound transforms and their SWF records.
#include <gtest/gtest.h>

#include "swf/model/KVRenderArchiveState.h"
#include "swf/model/KVRenderColorTransform.h"
#include "swf/model/KVRenderMatrix.h"
#include "swf/model/KVRenderSoundTransform.h"
#include "tests/support/ArchiveBytes.h"

using kvtest::Bytes;
using kvtest::MakeBytes;

namespace {

struct MatrixCase {
    KVRenderMatrix matrix;
    Bytes bytes;
};

// One table drives both directions; the bytes are worked out by hand from the field layout.
const MatrixCase kMatrixCases[] = {
    {KVRenderMatrix(), MakeBytes({0x02, 0x00})},
    // No scale, no rotate, NTranslateBits 5: tx 10 (01010), ty -4 (11100).
    {KVRenderMatrix(0x10000, 0, 0, 0x10000, 10, -4), MakeBytes({0x0A, 0xAE, 0x00})},
    // HasScale, NScaleBits 19: a = d = 0x20000; then no rotate and a 1-bit zero translation.
    {KVRenderMatrix(0x20000, 0, 0, 0x20000, 0, 0), MakeBytes({0xCD, 0x00, 0x00, 0x20, 0x00, 0x00, 0x40})},
    // A zero scale still has HasScale (1-bit fields); HasRotate, NRotateBits 18.
    {KVRenderMatrix(0, 0x10000, -0x10000, 0, 0, 0), MakeBytes({0x84, 0xC9, 0x00, 0x00, 0xC0, 0x00, 0x02, 0x00})},
};

} // namespace

TEST(SWFRecord, MatrixTableWritesAndReads)
{
    for (const MatrixCase& c : kMatrixCases) {
        Bytes written = kvtest::StoreBytes([&](KVArchive& ar) { WriteSWFMatrix(ar, c.matrix); ar.WriteByte(0xEE); },
                                           KVArchive::modeSWF);
        Bytes expected = c.bytes;
        expected.push_back(0xEE);
        EXPECT_EQ(written, expected) << "tx " << c.matrix.tx;
        KVRenderMatrix read(1, 2, 3, 4, 5, 6);
        kvtest::LoadBytes(expected, [&](KVArchive& ar) { ReadSWFMatrix(ar, read); }, KVArchive::modeSWF);
        EXPECT_EQ(read, c.matrix);
    }
}

TEST(SWFRecord, MatrixRoundTripsAwkwardValues)
{
    const KVRenderMatrix cases[] = {
        KVRenderMatrix(-0x10000, 0, 0, 0x10000, -1, 0),
        KVRenderMatrix(0x7FFF, -0x3, 0x12345, -0x7FFFFF, 32767, -32768),
        KVRenderMatrix(0x10000, 0, 1, 0x10000, 0x3FFFFFFF, -0x40000000),
    };
    for (const KVRenderMatrix& m : cases) {
        Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { WriteSWFMatrix(ar, m); }, KVArchive::modeSWF);
        KVRenderMatrix read;
        kvtest::LoadBytes(bytes, [&](KVArchive& ar) { ReadSWFMatrix(ar, read); }, KVArchive::modeSWF);
        EXPECT_EQ(read, m);
    }
}

TEST(SWFRecord, ColorTransformRecords)
{
    struct Case {
        KVRenderColorTransform cxform;
        Bytes bytes;
    };
    KVRenderColorTransform addOnly;
    addOnly.redAdd = 1;
    addOnly.alphaAdd = -1;
    KVRenderColorTransform mulOnly;
    mulOnly.greenMul = 128;
    const Case cases[] = {
        {KVRenderColorTransform(), MakeBytes({0x00})},
        // HasAdd, Nbits 2: 01 00 00 11.
        {addOnly, MakeBytes({0x89, 0x0C})},
        // HasMult, Nbits 10: 256, 128, 256, 256.
        {mulOnly, MakeBytes({0x69, 0x00, 0x20, 0x10, 0x04, 0x00})},
    };
    for (const Case& c : cases) {
        Bytes written = kvtest::StoreBytes([&](KVArchive& ar) { WriteSWFColorTransform(ar, c.cxform); },
                                           KVArchive::modeSWF);
        EXPECT_EQ(written, c.bytes);
        KVRenderColorTransform read;
        read.redAdd = 77;
        kvtest::LoadBytes(c.bytes, [&](KVArchive& ar) { ReadSWFColorTransform(ar, read); }, KVArchive::modeSWF);
        EXPECT_TRUE(KVRenderColorTransform::IsEqual(read, c.cxform));
    }
}

TEST(SWFRecord, RectRecords)
{
    Bytes unset = kvtest::StoreBytes([](KVArchive& ar) { WriteSWFRectRecord(ar, KVRect()); }, KVArchive::modeSWF);
    EXPECT_EQ(unset, MakeBytes({0x00}));
    KVRect frame(0, 0, 11000, 8000);
    Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { WriteSWFRectRecord(ar, frame); }, KVArchive::modeSWF);
    EXPECT_EQ(bytes, MakeBytes({0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}));
    KVRect read;
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { ReadSWFRectRecord(ar, read); }, KVArchive::modeSWF);
    EXPECT_EQ(read, frame);
}

TEST(Matrix, TransformsRoundTowardMinusInfinity)
{
    KVRenderMatrix identity;
    KVPoint out;
    EXPECT_EQ(identity.TransformPoint(out, KVPoint(-7, 9)), KVPoint(-7, 9));
    KVRenderMatrix half(0x8000, 0, 0, 0x8000, 0, 0);
    EXPECT_EQ(half.TransformPoint(out, KVPoint(-1, 3)), KVPoint(-1, 1));
    EXPECT_EQ(half.TransformPointFixed(out, KVPoint(-1, 3)), KVPoint(-0x10000, 0x10000));
    KVRect rect;
    EXPECT_EQ(identity.TransformRect(rect, KVRect()), KVRect(0, 0, 0, 0));
    EXPECT_EQ(identity.TransformRect(rect, KVRect(5, 5, 5, 5)), KVRect(0, 0, 0, 0));
    KVRenderMatrix rotate(0, 0x10000, -0x10000, 0, 0, 0);
    EXPECT_EQ(rotate.TransformRect(rect, KVRect(0, 0, 20, 10)), KVRect(-10, 0, 0, 20));
}

TEST(Matrix, ScaleLineWidth)
{
    KVRenderMatrix identity;
    EXPECT_EQ(identity.ScaleLineWidth(20), 19);
    EXPECT_EQ(identity.ScaleLineWidth(100), 99);
    EXPECT_EQ(identity.ScaleLineWidth(0), 0);
    KVRenderMatrix tenth(6554, 0, 0, 6554, 0, 0);
    EXPECT_EQ(tenth.ScaleLineWidth(1), 1);
}

TEST(Matrix, ConcatAndMultiply)
{
    KVRenderMatrix m(0x20000, 0x1000, -0x3000, 0x8000, 100, -50);
    KVRenderMatrix a = m;
    a.Concat(KVRenderMatrix());
    EXPECT_EQ(a, m);
    KVRenderMatrix b;
    b.Concat(m);
    EXPECT_EQ(b, m);
    // Scale 2 then translate (10, 20): (1, 1) -> (12, 22).
    KVRenderMatrix scale(0x20000, 0, 0, 0x20000, 0, 0);
    KVRenderMatrix product;
    scale.Multiply(product, KVRenderMatrix(0x10000, 0, 0, 0x10000, 10, 20));
    KVPoint out;
    EXPECT_EQ(product.TransformPoint(out, KVPoint(1, 1)), KVPoint(12, 22));
}

TEST(Matrix, InvertTable)
{
    struct Case {
        KVRenderMatrix in;
        KVRenderMatrix out;
    };
    const Case cases[] = {
        {KVRenderMatrix(0x20000, 0, 0, 0x20000, 100, -40), KVRenderMatrix(0x8000, 0, 0, 0x8000, -50, 20)},
        {KVRenderMatrix(0, 0x10000, -0x10000, 0, 200, 0), KVRenderMatrix(0, -0x10000, 0x10000, 0, 0, 200)},
        {KVRenderMatrix(0x10000, 0x10000, 0x10000, 0x10000, 5, 5), KVRenderMatrix()},
        {KVRenderMatrix(0, 0, 0, 0x10000, 10, 10), KVRenderMatrix(0, 0, 0, 0x10000, 0, -10)},
    };
    for (const Case& c : cases) {
        KVRenderMatrix m = c.in;
        m.Invert();
        EXPECT_EQ(m, c.out);
    }
}

TEST(ColorTransform, ConcatClampsAddends)
{
    KVRenderColorTransform outer;
    outer.redAdd = 200;
    outer.UpdateIdentityFlag();
    KVRenderColorTransform inner = outer;
    outer.Concat(inner);
    EXPECT_EQ(outer.redAdd, 256);
    EXPECT_FALSE(outer.IsIdentity());
    KVRenderColorTransform identity;
    KVRenderColorTransform before = outer;
    outer.Concat(identity);
    EXPECT_TRUE(KVRenderColorTransform::IsEqual(outer, before));
}

TEST(ColorTransform, ApplyToPixels)
{
    KVRenderColorTransform half;
    half.alphaMul = 128;
    half.UpdateIdentityFlag();
    uint32_t pixels[2] = {0x102030FF, 0xFFFFFFFF};
    uint32_t out[2] = {};
    EXPECT_TRUE(half.ApplyToPixels(pixels, out, 2));
    EXPECT_EQ(out[0], 0x1020307Fu);
    KVRenderColorTransform identity;
    EXPECT_FALSE(identity.ApplyToPixels(pixels, out, 2));
    EXPECT_EQ(out[0], pixels[0]);
    EXPECT_FALSE(identity.ApplyToPixels(pixels, out, 0));
    // In place, with an addend that clamps.
    KVRenderColorTransform brighter;
    brighter.redAdd = 300;
    brighter.UpdateIdentityFlag();
    brighter.ApplyToPixels(pixels, pixels, 1);
    EXPECT_EQ(pixels[0], 0xFF2030FFu);
}

TEST(SoundTransform, ClampsEachFormat)
{
    KVRenderSoundTransform loud;
    loud.f0 = 512;
    int16_t mono[2] = {20000, -20000};
    loud.ApplyMono16(2, mono);
    EXPECT_EQ(mono[0], 32767);
    EXPECT_EQ(mono[1], -32768);
    uint8_t bytes[1] = {200};
    loud.ApplyMono8(1, bytes);
    EXPECT_EQ(bytes[0], 255);
    KVRenderSoundTransform swap;
    swap.f0 = 0;
    swap.f1 = 256;
    swap.f2 = 256;
    swap.f3 = 0;
    int16_t stereo[2] = {100, -5};
    swap.ApplyStereo16(1, stereo);
    EXPECT_EQ(stereo[0], -5);
    EXPECT_EQ(stereo[1], 100);
    EXPECT_TRUE(KVRenderSoundTransform().IsIdentity());
}
