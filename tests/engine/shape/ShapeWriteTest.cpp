// Shapes built by drawing calls: style groups, the SWF body they write, and round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/collections/KVMaps.h"
#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVLineStyle.h"
#include "player/shape/KVRenderShapeDef.h"
#include "tests/engine/shape/ShapeTestSupport.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0x0000FFFF;

void Square(KVRenderShapeDef& shape, int32_t x, int32_t y, int32_t size)
{
    shape.MoveTo(KVPoint(x, y));
    shape.LineTo(KVPoint(x + size, y));
    shape.LineTo(KVPoint(x + size, y + size));
    shape.LineTo(KVPoint(x, y + size));
    shape.EndFill();
}

// Every visible edge as (from, control, to, left colour, right colour, line colour), oriented so
// that the direction the writer chose does not matter.
using EdgeKey = std::tuple<int, int, int, int, int, int, uint32_t, uint32_t, uint32_t>;
std::vector<EdgeKey> Geometry(KVRenderShapeDef& shape)
{
    shape.ParseTagData();
    const KVPointArray& p = shape.GetPoints();
    auto color = [](const KVStyleArray& styles, int32_t i) { return i >= 0 ? styles[i]->GetColor() : 0u; };
    std::vector<EdgeKey> keys;
    for (const KVRenderEdge& e : shape.GetEdges()) {
        KVPoint a = p[static_cast<int>(e.m_start)], b = p[static_cast<int>(e.m_end)];
        KVPoint c = e.IsCurved() ? p[static_cast<int>(e.m_control)] : KVPoint(INT32_MIN, INT32_MIN);
        uint32_t f0 = color(shape.GetFillStyles(), e.m_fill0), f1 = color(shape.GetFillStyles(), e.m_fill1);
        if (std::tie(b.x, b.y) < std::tie(a.x, a.y)) {
            std::swap(a, b);
            std::swap(f0, f1);
        }
        if (f0 == f1 && e.m_line < 0)
            continue;
        keys.emplace_back(a.x, a.y, c.x, c.y, b.x, b.y, f0, f1, color(shape.GetLineStyles(), e.m_line));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::unique_ptr<KVRenderShapeDef> Reparse(const KVRenderShapeDef& shape)
{
    auto copy = std::make_unique<KVRenderShapeDef>();
    copy->SetKind(shape.GetKind());
    copy->SetAlphaColors(shape.GetKind() == 32 || shape.GetKind() == 83);
    copy->SetHasStyles(true);
    copy->SetTagData(shape.GetTagData(), shape.GetTagLength());
    return copy;
}

} // namespace

TEST(ShapeWrite, FilledSquareGoldenBody)
{
    KVRenderShapeDef shape;
    shape.BeginFill(kRed);
    Square(shape, 0, 0, 100);
    EXPECT_EQ(shape.GetPoints().GetCount(), 4);   // the closing point is shared
    EXPECT_EQ(shape.GetEdges().GetCount(), 4);
    EXPECT_EQ(shape.GetBoundsRect(), KVRect(0, 0, 100, 100));
    ASSERT_TRUE(shape.RebuildTagData());
    EXPECT_EQ(shape.GetKind(), 2);

    kvtest::SWFBits b;
    b.U8(1).U8(0).RGB(kRed).U8(0).Bits(1, 4).Bits(0, 4);
    b.Bits(0, 1).Bits(0b00101, 5).Bits(1, 5).Bits(0, 1).Bits(0, 1).Bits(1, 1);
    b.Line(100, 0, 8).Line(0, 100, 8).Line(-100, 0, 8).Line(0, -100, 8).End();
    EXPECT_EQ(std::vector<uint8_t>(shape.GetTagData(), shape.GetTagData() + shape.GetTagLength()), b.Bytes());
}

TEST(ShapeWrite, ClosingAClosedPathAddsNoEdge)
{
    KVRenderShapeDef shape;
    shape.BeginFill(kRed);
    shape.MoveTo(KVPoint(0, 0));
    shape.LineTo(KVPoint(10, 0));
    shape.LineTo(KVPoint(0, 10));
    shape.LineTo(KVPoint(0, 0));
    shape.EndFill();
    EXPECT_EQ(shape.GetEdges().GetCount(), 3);
}

TEST(ShapeWrite, StyleGroups)
{
    // Without line styles the next group is two on.
    KVRenderShapeDef fills;
    fills.BeginFill(kRed);
    Square(fills, 0, 0, 10);
    EXPECT_EQ(fills.GetCurrentGroup(), 2u);

    // Lines of one colour bucket share a number; blue's bucket sorts below red's.
    KVRenderShapeDef lines;
    lines.SetDrawingLineStyle(20, kRed);
    lines.SetDrawingLineStyle(40, 0xF01010FF);
    lines.SetDrawingLineStyle(20, kBlue);
    lines.MoveTo(KVPoint(0, 0));
    lines.LineTo(KVPoint(10, 0));
    lines.ClosePath();
    const KVLineStyleArray& styles = lines.GetLineStyles();
    EXPECT_EQ(styles[0]->m_group, styles[1]->m_group);
    EXPECT_LT(styles[2]->m_group, styles[0]->m_group);
    EXPECT_EQ(styles[2]->m_group, 1u);
    EXPECT_EQ(lines.GetCurrentGroup(), 3u);
    EXPECT_EQ(lines.GetLargestLineWidth(), 40u);
}

TEST(ShapeWrite, EdgesWithTheSameFillOnBothSidesAreLeftOut)
{
    KVRenderShapeDef shape;
    shape.BeginFill(kRed);
    shape.SetFillStyle(false, 1, true);
    Square(shape, 0, 0, 50);
    shape.RebuildTagData();
    auto read = Reparse(shape);
    ASSERT_TRUE(read->ParseTagData());
    EXPECT_EQ(read->GetEdges().GetCount(), 0);
    EXPECT_EQ(read->GetFillStyles().GetSize(), 1);
}

TEST(ShapeWrite, GroupsRoundTripAsNewStyleBlocks)
{
    KVRenderShapeDef shape;
    shape.BeginFill(kRed);
    Square(shape, 0, 0, 100);
    shape.SetDrawingLineStyle(20, kBlue);
    shape.BeginFill(0x00FF0080);
    Square(shape, 50, 50, 100);
    shape.CurveTo(KVPoint(300, 0), KVPoint(400, 400));
    shape.RebuildTagData();
    EXPECT_EQ(shape.GetKind(), 32);   // two style blocks and alpha need DefineShape3
    std::vector<EdgeKey> drawn = Geometry(shape);
    auto read = Reparse(shape);
    ASSERT_TRUE(read->ParseTagData());
    EXPECT_EQ(Geometry(*read), drawn);
    // A fill that a later block uses again is written in that block too.
    EXPECT_EQ(read->GetFillStyles().GetSize(), 3);
    EXPECT_EQ(read->GetFillStyles()[2]->GetColor(), 0x00FF0080u);
}

TEST(ShapeWrite, LongEdgesAreSplitIntoRecordsThatFit)
{
    KVRenderShapeDef shape;
    shape.SetDrawingLineStyle(20, kRed);
    shape.MoveTo(KVPoint(0, 0));
    shape.LineTo(KVPoint(200000, 10));
    shape.RebuildTagData();
    auto read = Reparse(shape);
    ASSERT_TRUE(read->ParseTagData());
    EXPECT_EQ(read->GetEdges().GetCount(), 4);
    const KVPointArray& p = read->GetPoints();
    EXPECT_EQ(p[p.GetCount() - 1], KVPoint(200000, 10));
}

TEST(ShapeWrite, StoredShapesWriteTheirBodyBackUnchanged)
{
    KVRenderShapeDef shape;
    shape.SetCharacterId(7);
    shape.SetDrawingLineStyle(20, kRed);
    shape.BeginFill(kBlue);
    Square(shape, -40, -40, 80);
    std::vector<uint8_t> record = kvtest::WriteSWFRecord(shape);
    std::unique_ptr<KVObject> object(kvtest::ReadSWFRecord(record));
    auto* read = dynamic_cast<KVRenderShapeDef*>(object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCharacterId(), 7);
    EXPECT_EQ(read->GetKind(), 2);
    EXPECT_EQ(read->GetBoundsRect(), KVRect(-40, -40, 40, 40));
    EXPECT_FALSE(read->IsParsed());
    EXPECT_EQ(kvtest::WriteSWFRecord(*read), record);
    EXPECT_EQ(Geometry(*read), Geometry(shape));

    std::vector<uint8_t> own = kvtest::WriteOwnRecord(*read);
    std::unique_ptr<KVObject> ownObject(kvtest::ReadOwnRecord(own));
    auto* ownRead = dynamic_cast<KVRenderShapeDef*>(ownObject.get());
    ASSERT_NE(ownRead, nullptr);
    EXPECT_EQ(kvtest::WriteOwnRecord(*ownRead), own);
}

TEST(ShapeWrite, DefineShape4KeepsEdgeBoundsAndFlags)
{
    kvtest::SWFBits body;
    body.U8(0).U8(1).U16(20).U8(0x10).U8(0x04).RGBA(kRed).Bits(0, 4).Bits(1, 4);
    body.Bits(0, 1).Bits(0b01001, 5).Bits(2, 5).Bits(0, 2).Bits(0, 2).Bits(1, 1).Line(5, 0, 4).End();
    kvtest::SWFBits tag;
    tag.U16(3).Bits(2, 5).Bits(0, 2).Bits(1, 2).Bits(0, 2).Bits(1, 2);   // bounds (0,0)-(1,1)
    tag.Align().Bits(2, 5).Bits(0, 2).Bits(1, 2).Bits(0, 2).Bits(0, 2).U8(0x05);
    std::vector<uint8_t> bytes = tag.Bytes();
    bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
    std::vector<uint8_t> record = kvtest::SWFRecord(83, bytes);
    std::unique_ptr<KVObject> object(kvtest::ReadSWFRecord(record));
    auto* shape = dynamic_cast<KVRenderShapeDef*>(object.get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetKind(), 83);
    EXPECT_EQ(shape->GetEdgeBounds(), KVRect(0, 0, 1, 0));
    EXPECT_EQ(shape->GetShape4Flags(), 0x05);
    ASSERT_TRUE(shape->ParseTagData());
    ASSERT_NE(dynamic_cast<const KVLineStyle2*>(shape->GetLineStyles()[0]), nullptr);
    EXPECT_EQ(kvtest::WriteSWFRecord(*shape), record);
}

TEST(ShapeWrite, RemappedBitmapIdIsPatchedInPlace)
{
    kvtest::SWFBits body;
    body.U8(1).U8(0x41).U16(5).IdentityMatrix().U8(0).Bits(1, 4).Bits(0, 4);
    body.Bits(0, 1).Bits(0b00011, 5).Bits(1, 5).Bits(0, 1).Bits(0, 1).Bits(1, 1).Line(4, 0, 4).End();
    auto shape = std::make_unique<KVRenderShapeDef>();
    shape->SetKind(22);
    shape->SetHasStyles(true);
    shape->SetTagData(body.Bytes().data(), static_cast<uint32_t>(body.Bytes().size()));
    KVRenderIdMap map;
    map.SetAt(5, 9);
    shape->ApplyIdRemap(map);   // not marked for renumbering: nothing happens
    EXPECT_EQ(shape->GetTagData()[2], 5);
    shape->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
    shape->ApplyIdRemap(map);
    EXPECT_EQ(shape->GetTagData()[2], 9);
    EXPECT_EQ(shape->GetTagData()[3], 0);
    EXPECT_FALSE(shape->IsParsed());   // the parse made for the remap was let go
    shape->ParseTagData();
    auto* fill = shape->GetFillStyles()[0]->GetBitmapFill();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_bitmapId, 9);
    EXPECT_EQ(fill->m_bitmap, nullptr);   // no dictionary: no bitmap
    EXPECT_TRUE(shape->IsBitmapRectangle() == false);   // one edge only
}

TEST(ShapeWrite, CloneOfADrawnShapeCarriesItsContent)
{
    KVRenderShapeDef shape;
    shape.BeginFill(kRed);
    Square(shape, 0, 0, 30);
    std::unique_ptr<KVRenderDefinition> copy(shape.Clone());
    auto* clone = static_cast<KVRenderShapeDef*>(copy.get());
    EXPECT_GT(clone->GetTagLength(), 0u);
    EXPECT_EQ(Geometry(*clone), Geometry(shape));
}
