// Point arrays, edges, edge lists and the edge map that orders edges around vertices.
#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "player/shape/KVPointArray.h"
#include "player/shape/KVRenderEdgeMap.h"
#include "tests/support/ArchiveBytes.h"

TEST(PointArray, FindOrAddSharesEqualPointsOnly)
{
    KVPointArray points;
    int a = points.FindOrAdd(KVPoint(3, 5));
    EXPECT_EQ(points.FindOrAdd(KVPoint(3, 5)), a);
    // Same bucket (3 ^ 5 == 5 ^ 3), different point.
    EXPECT_NE(points.FindOrAdd(KVPoint(5, 3)), a);
    // Points set directly are not in the index.
    points.SetAtGrow(5, KVPoint(7, 7));
    EXPECT_EQ(points.GetCount(), 6);
    EXPECT_EQ(points.FindOrAdd(KVPoint(7, 7)), 6);
    points.FreeIndex();
    EXPECT_FALSE(points.HasIndex());
    EXPECT_EQ(points.GetCount(), 7);
}

TEST(PointArray, SetSizeKeepsCapacityAndFreesAtZero)
{
    KVPointArray points;
    points.SetSize(3);
    EXPECT_EQ(points.GetCapacity(), 3);
    points.SetSize(4);
    EXPECT_EQ(points.GetCapacity(), 3 + 16);
    points.SetSize(2);
    EXPECT_EQ(points.GetCapacity(), 19);
    points.SetSize(0);
    EXPECT_EQ(points.GetCapacity(), 0);
}

TEST(PointArray, StoredFormRoundTripsAndChecksItsVersion)
{
    KVPointArray points;
    points.Add(KVPoint(1, -2));
    points.Add(KVPoint(-70000, 3));
    kvtest::Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { points.Serialize(ar); });
    EXPECT_EQ(bytes, kvtest::MakeBytes({1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x90, 0xEE,
                                        0xFE, 0xFF, 3, 0, 0, 0}));
    KVPointArray loaded;
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded[1], KVPoint(-70000, 3));

    bytes[0] = 2;
    int cause = -1;
    try {
        kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    } catch (KVException* e) {
        KVCaughtException guard(e);
        cause = static_cast<KVArchiveException*>(e)->m_cause;
    }
    EXPECT_EQ(cause, KVArchiveException::badSchema);

    // A count far beyond the data ends at the data's end.
    kvtest::Bytes huge = kvtest::MakeBytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0});
    cause = -1;
    try {
        kvtest::LoadBytes(huge, [&](KVArchive& ar) { loaded.Serialize(ar); });
    } catch (KVException* e) {
        KVCaughtException guard(e);
        cause = static_cast<KVArchiveException*>(e)->m_cause;
    }
    EXPECT_EQ(cause, KVArchiveException::endOfFile);
}

TEST(RenderEdge, ReverseTwiceRestoresAndSwapsTheRightFields)
{
    KVRenderEdge edge(1, 2, 3);
    edge.m_fill0 = 4;
    edge.m_fill1 = -1;
    edge.m_line = 5;
    edge.m_startAngle = 100;
    edge.m_endAngle = 200;
    edge.m_flags = KVRenderEdge::kFlagStart;
    KVRenderEdge original(edge);
    edge.Reverse();
    EXPECT_EQ(edge.m_start, 2u);
    EXPECT_EQ(edge.m_end, 1u);
    EXPECT_EQ(edge.m_control, 3u);
    EXPECT_EQ(edge.m_fill0, -1);
    EXPECT_EQ(edge.m_fill1, 4);
    EXPECT_EQ(edge.m_line, 5);
    EXPECT_EQ(edge.m_startAngle, 200);
    EXPECT_EQ(edge.m_flags, KVRenderEdge::kFlagEnd);
    edge.Reverse();
    EXPECT_TRUE(edge == original);
    EXPECT_TRUE(*original.Clone() == original);
}

TEST(RenderEdgeList, NodesComeFromBlocksAndGoWithTheLastEdge)
{
    KVRenderEdgeList list;
    for (uint32_t i = 0; i < 20; ++i)
        list.AddTail(KVRenderEdge(i, i + 1));
    EXPECT_EQ(list.GetCount(), 20);
    KVRenderEdge head = list.RemoveHead();
    EXPECT_EQ(head.m_start, 0u);
    while (!list.IsEmpty())
        list.RemoveHead();
    EXPECT_FALSE(list.HasBlocks());
}

namespace {

void SquarePoints(KVPointArray& points)
{
    for (KVPoint p : {KVPoint(0, 0), KVPoint(100, 0), KVPoint(100, 100), KVPoint(0, 100), KVPoint(50, -50)})
        points.Add(p);
}

} // namespace

TEST(RenderEdgeMap, AnglesOfTheFourDirections)
{
    KVPointArray points;
    SquarePoints(points);
    KVRenderEdgeList edges;
    edges.AddTail(KVRenderEdge(0, 1));   // east
    edges.AddTail(KVRenderEdge(1, 2));   // down (y grows)
    KVRenderEdgeMap map;
    map.ComputeEdgeAngles(edges, points);
    const KVRenderEdge& east = edges.GetHead();
    EXPECT_EQ(east.m_startAngle, 62831);
    EXPECT_EQ(east.m_endAngle, 31415);
    const KVRenderEdge& down = edges.GetTail();
    EXPECT_EQ(down.m_startAngle, 47123);
    EXPECT_EQ(down.m_endAngle, 15707);
}

TEST(RenderEdgeMap, ZeroLengthEdgesLeaveTheListAndIdenticalCurvesStayTogether)
{
    KVPointArray points;
    SquarePoints(points);
    KVRenderEdgeList edges;
    edges.AddTail(KVRenderEdge(0, 1, 4));
    edges.AddTail(KVRenderEdge(0, 0));          // zero length
    edges.AddTail(KVRenderEdge(0, 1));          // same direction? no: straight, other angle
    edges.AddTail(KVRenderEdge(1, 0, 4));       // the first curve reversed
    KVRenderEdgeMap map;
    map.ComputeEdgeAngles(edges, points);
    EXPECT_EQ(edges.GetCount(), 3);
    const KVRenderVertexList* vertex = map.Lookup(0);
    ASSERT_NE(vertex, nullptr);
    ASSERT_EQ(vertex->GetCount(), 3);
    // The two descriptions of one curve leave vertex 0 at the same angle and sit side by side.
    int first = -1;
    for (int i = 0; i < 3; ++i) {
        if (vertex->GetAt(i)->IsCurved()) {
            first = i;
            break;
        }
    }
    ASSERT_GE(first, 0);
    ASSERT_LT(first + 1, 3);
    EXPECT_TRUE(vertex->GetAt(first + 1)->IsCurved());
}

TEST(RenderEdgeMap, BestContinuationKeepsBothFills)
{
    KVPointArray points;
    SquarePoints(points);
    KVRenderEdgeList edges;
    KVRenderEdge current(0, 1);
    current.m_fill0 = 1;
    current.m_fill1 = 2;
    current.m_written = KVRenderEdge::kForward;
    current.m_flags = KVRenderEdge::kFlagsWritten;
    edges.AddTail(current);
    KVRenderEdge other(1, 3);   // shares one fill
    other.m_fill0 = 1;
    other.m_fill1 = 5;
    edges.AddTail(other);
    KVRenderEdge reversed(2, 1);   // written reversed its fills swap: keeps both
    reversed.m_fill0 = 2;
    reversed.m_fill1 = 1;
    edges.AddTail(reversed);
    KVRenderEdgeMap map;
    map.ComputeEdgeAngles(edges, points);
    const KVRenderVertexList* vertex = map.Lookup(1);
    ASSERT_NE(vertex, nullptr);
    KVRenderEdge* best = KVRenderEdgeMap::BestContinuation(*vertex, edges.GetHead());
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->m_start, 2u);
    best->m_flags = KVRenderEdge::kFlagsWritten;
    best = KVRenderEdgeMap::BestContinuation(*vertex, edges.GetHead());
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->m_end, 3u);
}
