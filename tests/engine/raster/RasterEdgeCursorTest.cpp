// The edge cursor carried down sub-row by sub-row lists the same edges, in the same order, as a
// list made afresh at each sub-row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterEdgeCursor.h"

namespace {

struct EdgeSpec {
    int first;
    int end;
    std::vector<int32_t> xs;   // one per sub-row first..end - 1
};

void Fill(KVRasterCrossingTable& table, int rows, const std::vector<EdgeSpec>& edges)
{
    table.SetHeadCount(rows);
    for (const EdgeSpec& e : edges)
        table.AddEdge(0, e.first, e.end);
    table.PrepareCrossings();
    for (size_t i = 0; i < edges.size(); ++i)
        std::copy(edges[i].xs.begin(), edges[i].xs.end(), table.EdgeXs(static_cast<uint32_t>(i)));
    table.BuildIndex();
}

// (x, edge) of every edge crossing `row`, in crossing order.
std::vector<std::pair<int32_t, uint32_t>> Expected(const std::vector<EdgeSpec>& edges, int row)
{
    std::vector<std::pair<int32_t, uint32_t>> list;
    for (size_t i = 0; i < edges.size(); ++i)
        if (edges[i].first <= row && row < edges[i].end)
            list.emplace_back(edges[i].xs[static_cast<size_t>(row - edges[i].first)], static_cast<uint32_t>(i));
    std::sort(list.begin(), list.end());
    return list;
}

std::vector<std::pair<int32_t, uint32_t>> Listed(KVRasterEdgeCursor& cursor)
{
    std::vector<std::pair<int32_t, uint32_t>> list;
    for (int i = 0; i < cursor.Count(); ++i)
        list.emplace_back(cursor.Edges()[i].x, cursor.Edges()[i].edge);
    return list;
}

// Steps one cursor down every sub-row and starts another afresh at each: both list what the
// table says, and a remembered step stays with its edge as the list is reordered. Each sub-row
// is taken as walked through in full: the edges the cursor then still counts as chained must be
// the first ones of the sub-row before, in that order.
void CheckAllRows(const std::vector<EdgeSpec>& edges, int rows)
{
    KVRasterCrossingTable table;
    Fill(table, rows, edges);
    KVRasterEdgeCursor stepped;
    std::vector<uint32_t> before;
    for (int row = 0; row < rows - 1; ++row) {
        stepped.MoveTo(table, row);
        ASSERT_EQ(Listed(stepped), Expected(edges, row)) << "stepped to sub-row " << row;
        ASSERT_LE(stepped.Chained(), std::min(before.size(), static_cast<size_t>(stepped.Count()))) << "sub-row " << row;
        for (size_t i = 0; i < stepped.Chained(); ++i)
            ASSERT_EQ(stepped.Edges()[i].edge, before[i]) << "chained edge " << i << " on sub-row " << row;
        before.clear();
        for (int i = 0; i < stepped.Count(); ++i)
            before.push_back(stepped.Edges()[i].edge);
        stepped.SetChained(before.size());
        KVRasterEdgeCursor fresh;
        fresh.MoveTo(table, row);
        ASSERT_EQ(Listed(fresh), Expected(edges, row)) << "started at sub-row " << row;
        for (int i = 0; i < stepped.Count(); ++i) {
            KVRasterActiveEdge& a = stepped.Edges()[i];
            if (a.from != KVRasterActiveEdge::kNoState) {
                ASSERT_EQ(a.from, a.edge) << "sub-row " << row;
            }
            a.from = a.to = a.edge;
        }
    }
}

TEST(RasterEdgeCursorTest, SteppedListMatchesFreshList)
{
    // Each case: sub-rows, then edges as (first, end, x at first, x step per sub-row).
    struct Line {
        int first, end;
        int32_t x0, dx;
    };
    struct Case {
        const char* name;
        int rows;
        std::vector<Line> lines;
    };
    // Lengths about the one past which the table lists edges apart as long.
    constexpr int k = KVRasterCrossingTable::kShortRows;
    const Case cases[] = {
        // Two edges swap places once, and a third ties with one of them at x 30 for two rows
        // (ties go by edge number, whichever was listed first).
        {"cross and ties", 12, {{0, 11, 0, 10}, {0, 11, 100, -10}, {2, 6, 30, 0}, {0, 11, 30, 0}}},
        // Ends and starts on the same sub-row, an edge of one sub-row, and edges ending on the
        // last sub-row, with the list in the middle compacted each time.
        {"ends and starts", 10, {{0, 3, 5, 1}, {0, 9, 50, 0}, {3, 4, 7, 0}, {3, 9, 6, 1}, {1, 3, 60, -3}, {4, 9, 70, -20}}},
        // Three edges end on sub-row 4 among edges that go on; the last edge passes one on sub-row
        // 2 and, listed after the last of the three, passes the one before them on sub-row 4.
        {"ends spread over the list", 7, {{0, 4, 0, 0}, {0, 6, 10, 0}, {0, 4, 20, 0}, {0, 6, 30, 0}, {0, 4, 40, 0},
                                          {0, 6, 50, 0}, {0, 6, 77, -12}}},
        // Twelve edges tie on sub-row 1 and reverse their order on sub-row 2: 66 moves, more than
        // the put-backs may take (4 an edge and 16), so the list is sorted whole.
        {"far out of order", 8, {{0, 7, 0, 30}, {0, 7, 10, 20}, {0, 7, 20, 10}, {0, 7, 30, 0}, {0, 7, 40, -10},
                                 {0, 7, 50, -20}, {0, 7, 60, -30}, {0, 7, 70, -40}, {0, 7, 80, -50},
                                 {0, 7, 90, -60}, {0, 7, 100, -70}, {0, 7, 110, -80}}},
        // x at the ends of the 32-bit range (the order key's sign lies in x).
        {"extreme x", 6, {{0, 5, INT32_MAX, 0}, {0, 5, INT32_MIN, 0}, {0, 5, -1, 0}, {1, 4, 0, 0}}},
        // Many edges start on sub-row 3, where two listed edges cross and one ends: fresh edges
        // go before, between and after the listed ones, and tie with one of them (x 30).
        {"starts among moving edges", 9, {{0, 8, 0, 10}, {0, 8, 100, -25}, {0, 3, 50, 0}, {3, 8, 5, 0}, {3, 8, 45, 0},
                                          {3, 8, 200, 0}, {3, 8, -5, 0}, {3, 5, 30, 0}, {3, 8, 55, 0}, {3, 4, 71, 0}}},
        // The same starts where no listed edge ends: the list is stepped in place (the two listed
        // edges crossing) and the fresh edges are moved in, before the first listed edge, tied
        // with one, between and after them all; on sub-row 6 one starts after them all, and the
        // edges before it stay chained.
        {"starts where none ends", 9, {{0, 8, 0, 10}, {0, 8, 100, -25}, {0, 5, 50, 0}, {3, 8, 5, 0}, {3, 8, 45, 0},
                                       {3, 8, 200, 0}, {3, 8, -5, 0}, {3, 5, 30, 0}, {3, 8, 55, 0}, {3, 4, 71, 0},
                                       {0, 8, -50, 0}, {0, 8, -40, 0}, {3, 8, -100, 0}, {6, 8, 1000, 0}}},
        // Fourteen edges tie on sub-row 1 and reverse their order on sub-row 2, where four edges
        // start: more moves than the put-backs may take, so the list is sorted whole.
        {"starts while far out of order", 6, {{0, 5, 0, 30}, {0, 5, 10, 20}, {0, 5, 20, 10}, {0, 5, 30, 0},
                                              {0, 5, 40, -10}, {0, 5, 50, -20}, {0, 5, 60, -30}, {0, 5, 70, -40},
                                              {0, 5, 80, -50}, {0, 5, 90, -60}, {0, 5, 100, -70}, {0, 5, 110, -80},
                                              {0, 5, 120, -90}, {0, 5, 130, -100}, {2, 5, 35, 0}, {2, 5, -100, 0},
                                              {2, 4, 1000, 0}, {2, 5, 40, 1}}},
        // Long stretches where the list keeps its order, so the cursor may step on without
        // comparing: edge 1 passes edge 0 on sub-row 14; edge 2 (numbered below edge 3) comes to
        // tie with it on its last sub-row; edge 5, left of edge 4, ties with it on sub-row 21
        // (and must then go after it) and passes it; edge 6 starts on sub-row 7 among quiet
        // edges and passes edge 7 on sub-row 8; edge 9, left of edge 8, ties with it at the top
        // of the range on its last sub-row.
        {"quiet stretches", 30, {{0, 29, 100, 10}, {0, 29, 300, -5}, {0, 21, 1000, 2}, {0, 29, 1040, 0},
                                 {0, 29, 2000, 0}, {0, 29, 1790, 10}, {7, 29, 3000, 50}, {0, 29, 3030, 0},
                                 {0, 29, INT32_MAX, 0}, {0, 21, INT32_MAX - 20, 1}}},
        // Edges a sub-row either side of the long edges' length, starting in and across blocks of
        // the index: a cursor started on any sub-row finds them all.
        {"about the long edges' length", 3 * k + 20, {{0, k, 0, 1}, {0, k + 1, 5, 1}, {1, k + 2, 900, -2}, {15, k + 15, 40, 0},
                                                      {16, k + 17, 40, 0}, {k - 1, 2 * k - 1, 300, 1}, {k, 2 * k + 1, 200, -1},
                                                      {k + 1, 3 * k + 19, 100, 1}, {2 * k, 2 * k + 1, 50, 0},
                                                      {2 * k + 3, 3 * k + 3, 60, 0}, {0, 3 * k + 19, 1000, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EdgeSpec> edges;
        for (const Line& l : c.lines) {
            EdgeSpec e{l.first, l.end, {}};
            for (int r = l.first; r < l.end; ++r)
                e.xs.push_back(l.x0 + l.dx * (r - l.first));
            edges.push_back(std::move(e));
        }
        CheckAllRows(edges, c.rows);
    }
}

TEST(RasterEdgeCursorTest, RandomEdgesCrossingAndTying)
{
    // Many edges that start, end, wander and share x values (few distinct x, so ties are
    // common), over more sub-rows than one block of the index.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const int rows = 40 + round * 3;
        std::vector<EdgeSpec> edges;
        const int count = 5 + round * 4;
        for (int i = 0; i < count; ++i) {
            const int first = static_cast<int>(random() % static_cast<unsigned>(rows - 1));
            const int end = first + 1 + static_cast<int>(random() % static_cast<unsigned>(rows - first));
            EdgeSpec e{first, end, {}};
            int32_t x = static_cast<int32_t>(random() % 16);
            for (int r = first; r < end; ++r) {
                e.xs.push_back(x);
                x = std::clamp<int32_t>(x + static_cast<int32_t>(random() % 5) - 2, 0, 15);
            }
            edges.push_back(std::move(e));
        }
        SCOPED_TRACE(round);
        CheckAllRows(edges, rows);
    }
}

TEST(RasterEdgeCursorTest, TableCountsEdgesGoingOnAcrossBlocks)
{
    // Edges of every length from one sub-row to the whole table, ending on and off the first
    // sub-row of a block: the count for a block is of those that started above its first sub-row
    // and cross it.
    std::mt19937 random(3);
    const int rows = 5 * KVRasterCrossingTable::kShortRows + 7;
    std::vector<EdgeSpec> edges;
    for (int i = 0; i < 400; ++i) {
        const int first = static_cast<int>(random() % static_cast<unsigned>(rows - 1));
        const int end = first + 1 + static_cast<int>(random() % static_cast<unsigned>(rows - first));
        edges.push_back({first, end, std::vector<int32_t>(static_cast<size_t>(end - first), 0)});
    }
    KVRasterCrossingTable table;
    Fill(table, rows, edges);
    for (int block = 0; (block << KVRasterCrossingTable::kBlockShift) < rows; ++block) {
        const int row = block << KVRasterCrossingTable::kBlockShift;
        const auto count = std::count_if(edges.begin(), edges.end(), [&](const EdgeSpec& e) { return e.first < row && row < e.end; });
        EXPECT_EQ(table.GoingOnCount(block), count) << "block " << block;
    }
}

TEST(RasterEdgeCursorTest, EdgesSaidToFitInPlaceMoveNoCrossings)
{
    // Workers step earlier edges while later ones are added, so a yes from FitsInPlace must
    // mean the crossings stay where they are: each edge's ended slot counts too.
    KVRasterCrossingTable table;
    table.SetHeadCount(64);
    for (int i = 0; i < 10; ++i)
        table.AddEdge(0, 0, 10);
    table.PrepareCrossings();
    struct Case {
        int edges;
        int rowsEach;
    };
    for (const Case c : {Case{5, 10}, Case{6, 9}, Case{9, 10}, Case{11, 9}, Case{10, 10}, Case{1, 60}}) {
        table.Clear();
        for (int i = 0; i < 5; ++i)
            table.AddEdge(0, 0, 10);
        table.PrepareCrossings();
        const int32_t* before = table.Crossings();
        if (!table.FitsInPlace(static_cast<size_t>(c.edges), int64_t(c.edges) * c.rowsEach))
            continue;
        for (int i = 0; i < c.edges; ++i)
            table.AddEdge(0, 0, c.rowsEach);
        table.PrepareCrossings();
        EXPECT_EQ(table.Crossings(), before) << c.edges << " edges of " << c.rowsEach << " rows";
    }
}

TEST(RasterEdgeCursorTest, RandomEdgesMostlyKeepingOrder)
{
    // Long edges that seldom move, on few x values: the list keeps its order for several
    // sub-rows at a time, with ties either way round, edges starting among them and the odd
    // pass.
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        const int rows = 60;
        std::vector<EdgeSpec> edges;
        const int count = 4 + round * 2;
        for (int i = 0; i < count; ++i) {
            const bool late = random() % 4 == 0;
            const int first = late ? static_cast<int>(random() % 40) : 0;
            const int end = rows - 1 - static_cast<int>(random() % 3);
            EdgeSpec e{first, end, {}};
            int32_t x = static_cast<int32_t>(random() % 12);
            for (int r = first; r < end; ++r) {
                e.xs.push_back(x);
                if (random() % 10 == 0)
                    x = std::clamp<int32_t>(x + (random() % 2 ? 1 : -1), 0, 11);
            }
            edges.push_back(std::move(e));
        }
        SCOPED_TRACE(round);
        CheckAllRows(edges, rows);
    }
}

} // namespace
