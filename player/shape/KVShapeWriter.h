// Writes shape content as SWF style arrays and SHAPE records: edges chained into paths, the
// style-change records between them, and the pen and style state that the records depend on.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/KVPoint.h"
#include "player/shape/KVPointArray.h"
#include "player/shape/KVRenderEdgeList.h"

class KVArchive;
class KVFillStyle;

class KVShapeWriter {
public:
    // Edges handed to the writer hold SWF style indices (0: none), not positions.
    KVShapeWriter(KVArchive& ar, const KVPointArray& points, uint16_t kind);

    // Counts, styles, NumFillBits and NumLineBits; with neither fills nor lines the glyph form
    // (NumFillBits 1, NumLineBits 0) when glyph is set.
    void WriteStyleArrays(const std::vector<const KVFillStyle*>& fills, const std::vector<const KVFillStyle*>& lines,
                          bool glyph = false);
    // A style-change record that only announces new style arrays.
    void WriteNewStylesRecord();
    // Chains the edges into paths through the edge map and writes them; edges with the same fill
    // on both sides and no line are left out.
    void WriteChainedRecords(KVRenderEdgeList& edges);
    // Every edge in list order (the pairing a morph needs), a move only where the pen is elsewhere;
    // withStyles false writes no style indices (a morph's end shape).
    void WriteOrderedRecords(const KVRenderEdgeList& edges, bool withStyles);
    void WriteEndRecord();
    // Sets the bit widths of the indices directly (a morph's end shape writes 0 and 0).
    void WriteStyleBits(int fillBits, int lineBits);

    static void WriteFillStyle(KVArchive& ar, const KVFillStyle& style);
    static void WriteLineStyle(KVArchive& ar, const KVFillStyle& style, uint16_t kind);
    static void WriteStyleCount(KVArchive& ar, size_t count);

private:
    const KVPoint& PointAt(uint32_t index) const;
    void WriteFirstEdge(KVRenderEdge& edge);
    // False when the edge does not touch the pen's point.
    bool WriteNextEdge(const KVRenderEdge& previous, KVRenderEdge& edge);
    void WriteStyleChange(bool moveTo, const KVPoint& to, int32_t fill0, int32_t fill1, int32_t line, bool styles);
    // From the pen; a step with all deltas zero writes nothing unless forced.
    void WriteEdgeTo(const KVPoint* control, const KVPoint& anchor, bool force = false);
    void WriteStraight(int32_t dx, int32_t dy);
    void WriteCurved(int32_t cx, int32_t cy, int32_t ax, int32_t ay);
    void WriteCurveSplit(const KVPoint& from, const KVPoint& control, const KVPoint& anchor, int depth);

    KVArchive& m_ar;
    const KVPointArray& m_points;
    uint16_t m_kind;
    int m_fillBits = 0;
    int m_lineBits = 0;
    int32_t m_lastFill0 = 0;
    int32_t m_lastFill1 = 0;
    int32_t m_lastLine = 0;
    KVPoint m_pen;
};
