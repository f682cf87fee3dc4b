// Parsing shape bodies: edges, style changes, new styles, the four shape versions, broken input.
#include <gtest/gtest.h>

#include <vector>

#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVLineStyle.h"
#include "player/shape/KVRenderShapeDef.h"
#include "tests/engine/shape/ShapeTestSupport.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0x0000FFFF;
constexpr uint32_t kGreen = 0x00FF00FF;

void Color(kvtest::SWFBits& b, uint16_t kind, uint32_t rgba)
{
    if (kind == 32 || kind == 83)
        b.RGBA(rgba);
    else
        b.RGB(rgba);
}

// One red fill, one blue line (20 twips; a miter LINESTYLE2 for kind 83); a move to (10, 10)
// selecting both, a straight edge, a curve; then a new-styles block with a green fill selected as
// fill 1 and an edge back to the start.
std::vector<uint8_t> SampleBody(uint16_t kind)
{
    kvtest::SWFBits b;
    b.U8(1).U8(0x00);
    Color(b, kind, kRed);
    b.U8(1).U16(20);
    if (kind == 83)
        b.U8(0x20).U8(0x00).U16(0x0280);
    Color(b, kind, kBlue);
    b.Bits(1, 4).Bits(1, 4);
    b.Bits(0, 1).Bits(0b01011, 5).Bits(5, 5).Bits(10, 5).Bits(10, 5).Bits(1, 1).Bits(1, 1);
    b.Line(100, 0, 8);
    b.Curve(50, 50, -50, 50, 8);
    b.Bits(0, 1).Bits(0b10000, 5);
    b.U8(1).U8(0x00);
    Color(b, kind, kGreen);
    b.U8(0).Bits(1, 4).Bits(0, 4);
    b.Bits(0, 1).Bits(0b00100, 5).Bits(1, 1);
    b.Line(-100, -100, 8);
    b.End();
    return b.Bytes();
}

std::unique_ptr<KVRenderShapeDef> ShapeFromBody(uint16_t kind, const std::vector<uint8_t>& body)
{
    auto shape = std::make_unique<KVRenderShapeDef>();
    shape->SetKind(kind);
    shape->SetAlphaColors(kind == 32 || kind == 83);
    shape->SetHasStyles(true);
    shape->SetTagData(body.data(), static_cast<uint32_t>(body.size()));
    return shape;
}

std::vector<KVRenderEdge> EdgesOf(const KVRenderShapeDef& shape)
{
    std::vector<KVRenderEdge> edges;
    for (const KVRenderEdge& e : shape.GetEdges())
        edges.push_back(e);
    return edges;
}

} // namespace

TEST(ShapeRead, EdgesStylesAndNewStyles)
{
    auto shape = ShapeFromBody(32, SampleBody(32));
    ASSERT_TRUE(shape->ParseTagData());
    const KVPointArray& p = shape->GetPoints();
    ASSERT_EQ(p.GetCount(), 6);
    EXPECT_EQ(p[1], KVPoint(10, 10));
    EXPECT_EQ(p[2], KVPoint(110, 10));
    EXPECT_EQ(p[3], KVPoint(160, 60));
    EXPECT_EQ(p[4], KVPoint(110, 110));
    EXPECT_EQ(p[5], KVPoint(10, 10));   // stored shapes never share points

    std::vector<KVRenderEdge> e = EdgesOf(*shape);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].m_start, 1u);
    EXPECT_EQ(e[0].m_end, 2u);
    EXPECT_FALSE(e[0].IsCurved());
    EXPECT_EQ(e[1].m_control, 3u);
    EXPECT_EQ(e[1].m_end, 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(e[static_cast<size_t>(i)].m_fill0, 0);
        EXPECT_EQ(e[static_cast<size_t>(i)].m_fill1, -1);
        EXPECT_EQ(e[static_cast<size_t>(i)].m_line, 0);
        EXPECT_EQ(e[static_cast<size_t>(i)].m_group, 0u);
    }
    EXPECT_EQ(e[2].m_fill1, 1);   // the green fill of the new block
    EXPECT_EQ(e[2].m_start, 4u);
    EXPECT_EQ(e[2].m_end, 5u);

    ASSERT_EQ(shape->GetFillStyles().GetSize(), 2);
    EXPECT_EQ(shape->GetFillStyles()[0]->GetColor(), kRed);
    EXPECT_EQ(shape->GetFillStyles()[1]->GetColor(), kGreen);
    EXPECT_EQ(shape->GetLineStyles()[0]->GetWidth(), 20u);
    // Groups: red fill 0, the blue line restacked into 1, the new block 2, then 3 is current.
    EXPECT_EQ(shape->GetFillStyles()[0]->m_group, 0u);
    EXPECT_EQ(shape->GetLineStyles()[0]->m_group, 1u);
    EXPECT_EQ(shape->GetFillStyles()[1]->m_group, 2u);
    EXPECT_EQ(e[2].m_group, 2u);
    EXPECT_EQ(shape->GetCurrentGroup(), 3u);
    EXPECT_EQ(shape->GetLargestLineWidth(), 20u);
}

TEST(ShapeRead, FourShapeVersions)
{
    struct Case {
        uint16_t kind;
        bool alpha;
    } cases[] = {{2, false}, {22, false}, {32, true}, {83, true}};
    for (const Case& c : cases) {
        auto shape = ShapeFromBody(c.kind, SampleBody(c.kind));
        ASSERT_TRUE(shape->ParseTagData()) << c.kind;
        EXPECT_EQ(shape->GetEdges().GetCount(), 3) << c.kind;
        EXPECT_EQ(shape->GetFillStyles()[1]->GetColor(), kGreen) << c.kind;
        const KVFillStyle* line = shape->GetLineStyles()[0];
        EXPECT_EQ(line->GetColor(), kBlue) << c.kind;
        const auto* line2 = dynamic_cast<const KVLineStyle2*>(line);
        EXPECT_EQ(line2 != nullptr, c.kind == 83) << c.kind;
        if (line2) {
            EXPECT_EQ(line2->m_flags, 0x2000);
            EXPECT_EQ(line2->m_miterLimit, 0x0280);
        }
    }
}

TEST(ShapeRead, ParsingTwiceGivesTheSamePoints)
{
    auto shape = ShapeFromBody(32, SampleBody(32));
    shape->ParseTagData();
    std::vector<KVPoint> first(shape->GetPoints().GetData(), shape->GetPoints().GetData() + 6);
    shape->Clear(false);
    ASSERT_TRUE(shape->ParseTagData());
    ASSERT_EQ(shape->GetPoints().GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shape->GetPoints()[i], first[static_cast<size_t>(i)]);
}

TEST(ShapeRead, EmptyStyleArraysSurviveADiscardedParse)
{
    kvtest::SWFBits b;
    b.U8(0).U8(0).Bits(0, 4).Bits(0, 4);
    b.Bits(0, 1).Bits(0b00001, 5).Bits(2, 5).Bits(1, 2).Bits(1, 2).Line(3, 0, 4).End();
    auto shape = ShapeFromBody(2, b.Bytes());
    ASSERT_TRUE(shape->ParseTagData());
    EXPECT_EQ(shape->GetEdges().GetCount(), 1);
    shape->Clear(false);
    ASSERT_TRUE(shape->ParseTagData());
    EXPECT_EQ(shape->GetEdges().GetCount(), 1);
    EXPECT_EQ(shape->GetPoints()[2], KVPoint(4, 1));
}

TEST(ShapeRead, ExtendedStyleCount)
{
    kvtest::SWFBits b;
    b.U8(0xFF).U16(300);
    for (int i = 0; i < 300; ++i)
        b.U8(0).RGB(static_cast<uint32_t>(i) << 8);
    b.U8(0).Bits(9, 4).Bits(0, 4);
    b.Bits(0, 1).Bits(0b00011, 5).Bits(1, 5).Bits(0, 1).Bits(0, 1).Bits(300, 9);
    b.Line(20, 20, 6).End();
    auto shape = ShapeFromBody(22, b.Bytes());
    ASSERT_TRUE(shape->ParseTagData());
    ASSERT_EQ(shape->GetFillStyles().GetSize(), 300);
    EXPECT_EQ(shape->GetEdges().GetHead().m_fill0, 299);
    EXPECT_EQ(shape->GetFillStyleAt(300)->GetColor(), (299u << 8) | 0xFF);
}

// Broken bodies end the records where the damage starts: no crash, no read past the body.
TEST(ShapeRead, BrokenBodies)
{
    std::vector<uint8_t> sample = SampleBody(32);
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        bool ok;
        int edges;
    };
    std::vector<Case> cases;
    for (size_t cut : {size_t{1}, size_t{5}, size_t{12}, sample.size() - 3, sample.size() - 1})
        cases.push_back({"truncated", std::vector<uint8_t>(sample.begin(), sample.begin() + static_cast<long>(cut)),
                         false, -1});
    {
        kvtest::SWFBits b;   // a fill count far beyond the data
        b.U8(0xFF).U16(0xFFFF).U8(0).RGB(kRed);
        cases.push_back({"count beyond data", b.Bytes(), false, 0});
    }
    {
        kvtest::SWFBits b;   // move bits beyond the body
        b.U8(0).U8(0).Bits(0, 8).Bits(0, 1).Bits(1, 5).Bits(31, 5).Bits(0, 5);
        cases.push_back({"move bits beyond data", b.Bytes(), false, 0});
    }
    {
        kvtest::SWFBits b;   // a gradient whose stops run out
        b.U8(1).U8(0x10).IdentityMatrix().Bits(0, 4).Bits(15, 4).U8(0).RGB(kRed);
        cases.push_back({"gradient stops beyond data", b.Bytes(), false, 0});
    }
    {
        kvtest::SWFBits b;   // indices past the arrays select nothing
        b.U8(1).U8(0).RGB(kRed).U8(0).Bits(4, 4).Bits(4, 4);
        b.Bits(0, 1).Bits(0b01111, 5).Bits(2, 5).Bits(0, 2).Bits(0, 2).Bits(9, 4).Bits(15, 4).Bits(1, 4);
        b.Line(4, 0, 4).End();
        cases.push_back({"indices beyond arrays", b.Bytes(), true, 1});
    }
    for (const Case& c : cases) {
        auto shape = ShapeFromBody(22, c.body);
        EXPECT_EQ(shape->ParseTagData(), c.ok) << c.name;
        EXPECT_TRUE(shape->IsParsed()) << c.name;
        if (c.edges >= 0) {
            EXPECT_EQ(shape->GetEdges().GetCount(), c.edges) << c.name;
        }
        for (const KVRenderEdge& e : shape->GetEdges()) {
            EXPECT_LT(e.m_fill0, shape->GetFillStyles().GetSize()) << c.name;
            EXPECT_LT(e.m_fill1, shape->GetFillStyles().GetSize()) << c.name;
            EXPECT_LT(e.m_line, shape->GetLineStyles().GetSize()) << c.name;
            EXPECT_LT(e.m_end, static_cast<uint32_t>(shape->GetPoints().GetCount())) << c.name;
        }
    }
}

TEST(ShapeRead, TruncationKeepsTheEdgesBeforeIt)
{
    std::vector<uint8_t> sample = SampleBody(32);
    sample.resize(sample.size() - 3);
    auto shape = ShapeFromBody(32, sample);
    EXPECT_FALSE(shape->ParseTagData());
    EXPECT_TRUE(shape->ParseFailed());
    EXPECT_EQ(shape->GetEdges().GetCount(), 2);
}

TEST(ShapeRead, GlyphShapesUseIndicesAsPositions)
{
    kvtest::SWFBits b;
    b.Bits(1, 4).Bits(0, 4);
    b.Bits(0, 1).Bits(0b00011, 5).Bits(1, 5).Bits(0, 1).Bits(0, 1).Bits(1, 1);
    b.Line(10, 0, 5).Line(0, 10, 5).End();
    auto shape = ShapeFromBody(2, b.Bytes());
    shape->SetHasStyles(false);
    ASSERT_TRUE(shape->ParseTagData());
    EXPECT_EQ(shape->GetEdges().GetCount(), 2);
    EXPECT_EQ(shape->GetEdges().GetHead().m_fill0, 0);
}
