// Morph shapes: reading both shapes, style values at ratios 0 and 65535, writing them back.
#include <gtest/gtest.h>

#include <memory>

#include "player/shape/KVMorphFillStyle.h"
#include "player/shape/KVMorphLineStyle.h"
#include "player/shape/KVRenderMorphDef.h"
#include "tests/engine/shape/ShapeTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kClearBlue = 0x0000FF00;

// Solid fill red -> transparent blue, a line 20 -> 40 twips; start: a move to (10, 10), a straight
// edge and a curve; end: the same edges from (20, 20), twice as long.
std::vector<uint8_t> MorphBody(uint16_t kind)
{
    kvtest::SWFBits b;
    b.U32(0);
    b.U8(1).U8(0x00).RGBA(kRed).RGBA(kClearBlue);
    b.U8(1).U16(20).U16(40);
    if (kind == 84)
        b.U8(0x00).U8(0x00);
    b.RGBA(0x000000FF).RGBA(0xFFFFFFFF);
    b.Bits(1, 4).Bits(1, 4);
    b.Bits(0, 1).Bits(0b01011, 5).Bits(5, 5).Bits(10, 5).Bits(10, 5).Bits(1, 1).Bits(1, 1);
    b.Line(100, 0, 8).Curve(10, 10, -10, 10, 6).End();
    b.Bits(0, 4).Bits(0, 4);
    b.Bits(0, 1).Bits(0b00001, 5).Bits(6, 5).Bits(20, 6).Bits(20, 6);
    b.Line(200, 0, 9).Curve(20, 20, -20, 20, 7).End();
    return b.Bytes();
}

std::unique_ptr<KVRenderMorphDef> MorphFromBody(uint16_t kind, const std::vector<uint8_t>& body)
{
    auto morph = std::make_unique<KVRenderMorphDef>();
    morph->SetKind(kind);
    morph->SetTagData(body.data(), static_cast<uint32_t>(body.size()));
    return morph;
}

} // namespace

TEST(MorphShape, ReadsStartAndEndShapes)
{
    for (uint16_t kind : {46, 84}) {
        auto morph = MorphFromBody(kind, MorphBody(kind));
        ASSERT_TRUE(morph->ParseTagData()) << kind;
        ASSERT_EQ(morph->GetEdges().GetCount(), 2);
        ASSERT_EQ(morph->GetEndEdges().GetCount(), 2);
        const KVPointArray& start = morph->GetPoints();
        const KVPointArray& end = morph->GetEndPoints();
        EXPECT_EQ(start[2], KVPoint(110, 10));
        EXPECT_EQ(end[2], KVPoint(220, 20));
        EXPECT_EQ(end[end.GetCount() - 1], KVPoint(220, 60));
        EXPECT_TRUE(morph->GetEndEdges().GetTail().IsCurved());
        EXPECT_EQ(morph->GetLargestLineWidth(), 40u);   // the larger of start and end
        EXPECT_EQ(morph->GetEdges().GetHead().m_fill0, 0);
    }
}

TEST(MorphShape, StylesAtRatiosZeroAndOne)
{
    auto morph = MorphFromBody(46, MorphBody(46));
    morph->ParseTagData();
    const KVFillStyle* fill = morph->GetFillStyles()[0];
    const KVFillStyle* line = morph->GetLineStyles()[0];
    morph->InterpolateStyles(0);
    EXPECT_EQ(fill->GetColor(), kRed);
    EXPECT_FALSE(fill->IsTransparent());
    EXPECT_EQ(line->GetWidth(), 20u);
    morph->InterpolateStyles(65535);
    EXPECT_LE(ColorRed(fill->GetColor()), 1);
    EXPECT_GE(ColorBlue(fill->GetColor()), 254);
    EXPECT_LE(ColorAlpha(fill->GetColor()), 1);
    EXPECT_GE(line->GetWidth(), 39u);
    // Opaque red to clear blue is transparent at every ratio above 0.
    morph->InterpolateStyles(1);
    EXPECT_TRUE(fill->IsTransparent());
    EXPECT_TRUE(fill->IsMorphSolid());
    EXPECT_FALSE(fill->IsSolid());
}

TEST(MorphShape, GradientsWithUnpairedStopsDrawNothing)
{
    KVMorphFillStyleGradient g;
    g.m_start.AddStop(0, kRed);
    g.m_start.AddStop(255, kRed);
    g.m_end.AddStop(0, kRed);
    g.Interpolate(30000);
    EXPECT_EQ(g.m_current.m_stopCount, 0);
    g.m_end.AddStop(255, kClearBlue);
    g.m_start.BuildColorRamp(true);
    g.m_end.BuildColorRamp(true);
    g.Interpolate(65535);
    EXPECT_EQ(g.m_current.m_stopCount, 2);
    EXPECT_TRUE(g.IsTransparent());
}

TEST(MorphShape, WritesBothShapesPairedAndTheEndOffset)
{
    for (uint16_t kind : {46, 84}) {
        auto morph = MorphFromBody(kind, MorphBody(kind));
        morph->ParseTagData();
        morph->SetTagData(nullptr, 0);
        ASSERT_TRUE(morph->RebuildTagData());
        const uint8_t* body = morph->GetTagData();
        uint32_t offset = body[0] | (body[1] << 8) | (body[2] << 16) | (uint32_t{body[3]} << 24);
        ASSERT_LT(offset + 4, morph->GetTagLength());
        // The end shape starts with NumFillBits 0 and NumLineBits 0.
        EXPECT_EQ(body[offset + 4], 0x00);

        auto read = MorphFromBody(kind, std::vector<uint8_t>(body, body + morph->GetTagLength()));
        ASSERT_TRUE(read->ParseTagData()) << kind;
        ASSERT_EQ(read->GetEndEdges().GetCount(), 2);
        EXPECT_EQ(read->GetEndPoints()[read->GetEndPoints().GetCount() - 1], KVPoint(220, 60));
        EXPECT_EQ(read->GetPoints()[read->GetPoints().GetCount() - 1], KVPoint(110, 30));
        read->InterpolateStyles(0);
        EXPECT_EQ(read->GetFillStyles()[0]->GetColor(), kRed);
        EXPECT_EQ(read->GetLineStyles()[0]->GetMaxWidth(), 40u);
    }
}

TEST(MorphShape, FilledMorphLineStyle2ReadsAMorphFill)
{
    kvtest::SWFBits b;
    b.U16(10).U16(30).U8(0x28).U8(0x00).U16(0x0100).U8(0x00).RGBA(kRed).RGBA(kClearBlue);
    KVMorphLineStyle2 line;
    std::vector<uint8_t> bytes = b.Bytes();
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { line.ReadSWF(ar); }, KVArchive::modeSWF);
    ASSERT_NE(line.m_fill, nullptr);
    EXPECT_EQ(line.m_current.m_miterLimit, 0x0100);
    line.Interpolate(65535);
    EXPECT_LE(ColorAlpha(line.m_fill->GetColor()), 1);
    EXPECT_GE(line.GetWidth(), 29u);
    EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { line.WriteSWF(ar); }, KVArchive::modeSWF), bytes);
}

TEST(MorphShape, BrokenBodiesStopCleanly)
{
    std::vector<uint8_t> body = MorphBody(46);
    for (size_t cut : {size_t{3}, size_t{9}, body.size() / 2, body.size() - 2}) {
        auto morph = MorphFromBody(46, std::vector<uint8_t>(body.begin(), body.begin() + static_cast<long>(cut)));
        EXPECT_FALSE(morph->ParseTagData()) << cut;
        EXPECT_LE(morph->GetEndEdges().GetCount(), morph->GetEdges().GetCount() + 2) << cut;
    }
}
