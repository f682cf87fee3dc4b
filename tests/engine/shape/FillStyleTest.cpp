// Fill and line styles: colour ramps, equality, SWF encodings of gradients and LINESTYLE2.
#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/shape/KVLineStyle.h"
#include "tests/engine/shape/ShapeTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0x0000FFFF;

KVFillStyleGradient TwoStops(uint8_t r0, uint32_t c0, uint8_t r1, uint32_t c1)
{
    KVFillStyleGradient g(kFillLinearGradient);
    g.AddStop(r0, c0);
    g.AddStop(r1, c1);
    g.UpdateTransparency();
    g.BuildColorRamp(true);
    return g;
}

} // namespace

TEST(FillStyleGradient, RampStepsInSixteenSixteen)
{
    KVFillStyleGradient g = TwoStops(0, kRed, 255, kBlue);
    struct Case {
        int entry, red, blue;
    } cases[] = {{0, 255, 0}, {128, 127, 127}, {255, 0, 254}};
    for (const Case& c : cases) {
        EXPECT_EQ(g.m_ramp[static_cast<size_t>(c.entry)].r, c.red) << c.entry;
        EXPECT_EQ(g.m_ramp[static_cast<size_t>(c.entry)].b, c.blue) << c.entry;
        EXPECT_EQ(g.m_ramp[static_cast<size_t>(c.entry)].a, 255) << c.entry;
    }
    EXPECT_FALSE(g.IsTransparent());
}

TEST(FillStyleGradient, CoincidentAndSingleStops)
{
    KVFillStyleGradient g(kFillRadialGradient);
    g.AddStop(0, kRed);
    g.AddStop(0, kBlue);
    g.AddStop(255, 0x00FF00FF);
    g.BuildColorRamp(true);
    EXPECT_EQ(g.m_ramp[0].r, 255);   // the first pair's one entry
    EXPECT_EQ(g.m_ramp[1].b, 255);   // the second pair starts at its first stop's colour
    EXPECT_EQ(g.m_ramp[1].g, 0);

    KVFillStyleGradient one(kFillLinearGradient);
    one.AddStop(100, 0x10203080);
    one.BuildColorRamp(true);
    EXPECT_EQ(one.m_ramp[0], (KVRampEntry{0x30, 0x20, 0x10, 0x80}));   // not premultiplied
    EXPECT_EQ(one.m_ramp[255], one.m_ramp[0]);
    EXPECT_TRUE(one.IsSimple());
}

TEST(FillStyleGradient, HalfAlphaPremultipliesAndMarksTransparent)
{
    KVFillStyleGradient g = TwoStops(0, 0xFF000080, 255, 0xFF000080);
    EXPECT_TRUE(g.IsTransparent());
    EXPECT_EQ(g.m_ramp[10].r, (255 * 128) >> 8);
    EXPECT_EQ(g.m_ramp[10].a, 128);
}

TEST(FillStyleGradient, EqualityIgnoresSpreadAndFocus)
{
    KVFillStyleGradient a = TwoStops(0, kRed, 255, kBlue);
    KVFillStyleGradient b = TwoStops(0, kRed, 255, kBlue);
    b.m_spreadMode = 2;
    b.m_focalPoint = 7;
    EXPECT_TRUE(a.IsEqual(b));
    b.m_matrix.tx = 1;
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(KVFillStyleColor(kRed)));
}

TEST(FillStyles, EqualityTable)
{
    KVLineStyle thin(kRed, 20);
    KVLineStyle thick(kRed, 200);
    KVFillStyleColor red(kRed);
    KVFillStyleBitmap bitmap;
    EXPECT_TRUE(thin.IsEqual(thick));     // widths are not compared
    EXPECT_TRUE(red.IsEqual(thin));       // a line style is of the colour kind
    EXPECT_FALSE(red.IsEqual(KVFillStyleColor(kBlue)));
    EXPECT_FALSE(bitmap.IsEqual(bitmap)); // bitmap fills are never equal
    EXPECT_TRUE(KVFillStyleColor(0xFFFFFF7F).IsTransparent());
    EXPECT_TRUE(thin.IsKindOf(KV_RUNTIME_CLASS(KVFillStyleColor)));
}

TEST(FillStyleGradient, SWFEncodingRoundTrips)
{
    KVFillStyleGradient g(kFillFocalGradient);
    g.AddStop(0, 0x11223344);
    g.AddStop(200, 0x55667788);
    g.m_spreadMode = 1;
    g.m_interpolationMode = 1;
    g.m_focalPoint = 0x0180;
    kvtest::Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { g.WriteSWF(ar); }, KVArchive::modeSWF);
    kvtest::SWFBits expected;
    expected.IdentityMatrix().Bits(1, 2).Bits(1, 2).Bits(2, 4).U8(0).RGBA(0x11223344).U8(200).RGBA(0x55667788).U16(
        0x0180);
    EXPECT_EQ(bytes, expected.Bytes());
    KVFillStyleGradient read(kFillFocalGradient);
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { read.ReadSWF(ar); }, KVArchive::modeSWF);
    EXPECT_TRUE(read.IsSame(g));
    EXPECT_EQ(read.m_focalPoint, 0x0180);
    EXPECT_EQ(read.m_spreadMode, 1);
}

TEST(LineStyle2, MiterLimitOnlyForMiterJoins)
{
    struct Case {
        uint16_t flags;
        bool miter;
    } cases[] = {{0x2000, true}, {0x0000, false}, {0x1000 | 0x0004 | 0x4000 | 0x0002, false}};
    for (const Case& c : cases) {
        KVLineStyle2 line;
        line.m_width = 40;
        line.m_flags = c.flags;
        line.m_miterLimit = 0x0300;
        line.m_color = 0x01020304;
        kvtest::Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { line.WriteSWF(ar); }, KVArchive::modeSWF);
        kvtest::SWFBits expected;
        expected.U16(40).U8(c.flags >> 8).U8(c.flags & 0xFF);
        if (c.miter)
            expected.U16(0x0300);
        expected.RGBA(0x01020304);
        EXPECT_EQ(bytes, expected.Bytes()) << c.flags;
        KVLineStyle2 read;
        kvtest::LoadBytes(bytes, [&](KVArchive& ar) { read.ReadSWF(ar); }, KVArchive::modeSWF);
        EXPECT_EQ(read.m_flags, c.flags);
        EXPECT_EQ(read.m_miterLimit, c.miter ? 0x0300 : 0);
        EXPECT_EQ(read.m_color, 0x01020304u);
    }
}

TEST(LineStyle2, FilledLinesCarryAFillStyle)
{
    kvtest::SWFBits body;
    body.U16(60).U8(0x08).U8(0x00).U8(0x41).U16(7).IdentityMatrix();
    KVLineStyle2 read;
    kvtest::LoadBytes(body.Bytes(), [&](KVArchive& ar) { read.ReadSWF(ar); }, KVArchive::modeSWF);
    ASSERT_NE(read.GetBitmapFill(), nullptr);
    EXPECT_EQ(read.GetBitmapFill()->m_bitmapId, 7);
    EXPECT_EQ(read.GetBitmapFill()->m_idOffset, 5);
    KVLineStyle2 copy(read);
    ASSERT_NE(copy.GetBitmapFill(), nullptr);
    EXPECT_NE(copy.GetBitmapFill(), read.GetBitmapFill());
    kvtest::Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { copy.WriteSWF(ar); }, KVArchive::modeSWF);
    EXPECT_EQ(bytes, body.Bytes());
}
