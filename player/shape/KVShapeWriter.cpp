// Writes shape content as SWF style arrays and SHAPE records: edges chained into paths, the
// style-change records between them, and the pen and style state that the records depend on.
#include "player/shape/KVShapeWriter.h"

#include <algorithm>
#include <cstdlib>

#include "core/file/KVArchive.h"
#include "player/shape/KVFillStyle.h"
#include "player/shape/KVLineStyle.h"
#include "player/shape/KVRenderEdgeMap.h"
#include "swf/model/KVRenderTagCode.h"

namespace {

// An edge record's NumBits field holds 4 bits + 2, so a delta may need at most 17 bits.
constexpr int32_t kMaxEdgeDelta = 65535;

int BitsFor(std::initializer_list<int32_t> values)
{
    int bits = 2;
    for (int32_t v : values)
        bits = std::max(bits, KVArchive::CountBitsSigned(v));
    return bits;
}

} // namespace

KVShapeWriter::KVShapeWriter(KVArchive& ar, const KVPointArray& points, uint16_t kind)
    : m_ar(ar), m_points(points), m_kind(kind)
{
}

const KVPoint& KVShapeWriter::PointAt(uint32_t index) const
{
    static const KVPoint origin;
    return index < static_cast<uint32_t>(m_points.GetCount()) ? m_points[static_cast<int>(index)] : origin;
}

void KVShapeWriter::WriteStyleCount(KVArchive& ar, size_t count)
{
    count = std::min<size_t>(count, 0xFFFF);
    if (count >= 0xFF) {
        ar.WriteByte(0xFF);
        ar.WriteWord(static_cast<uint16_t>(count));
    } else {
        ar.WriteByte(static_cast<uint8_t>(count));
    }
}

void KVShapeWriter::WriteFillStyle(KVArchive& ar, const KVFillStyle& style)
{
    WriteFillStyleRecord(ar, style);
}

void KVShapeWriter::WriteLineStyle(KVArchive& ar, const KVFillStyle& style, uint16_t kind)
{
    const auto* line2 = dynamic_cast<const KVLineStyle2*>(&style);
    if (kind == kTagDefineShape4) {
        if (line2) {
            line2->WriteSWF(ar);
        } else {
            ar.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(style.GetWidth(), 0xFFFF)));
            ar.WriteByte(0);
            ar.WriteByte(0);
            ar.WriteColor(style.GetColor());
        }
        return;
    }
    ar.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(style.GetWidth(), 0xFFFF)));
    ar.WriteColor(style.GetColor());
}

void KVShapeWriter::WriteStyleBits(int fillBits, int lineBits)
{
    m_fillBits = std::min(fillBits, 15);
    m_lineBits = std::min(lineBits, 15);
    m_ar.WriteBits(m_fillBits, 4);
    m_ar.WriteBits(m_lineBits, 4);
    m_lastFill0 = m_lastFill1 = m_lastLine = 0;
}

void KVShapeWriter::WriteStyleArrays(const std::vector<const KVFillStyle*>& fills,
                                     const std::vector<const KVFillStyle*>& lines, bool glyph)
{
    if (glyph && fills.empty() && lines.empty()) {
        WriteStyleBits(1, 0);
        return;
    }
    WriteStyleCount(m_ar, fills.size());
    for (const KVFillStyle* fill : fills)
        WriteFillStyle(m_ar, *fill);
    WriteStyleCount(m_ar, lines.size());
    for (const KVFillStyle* line : lines)
        WriteLineStyle(m_ar, *line, m_kind);
    WriteStyleBits(KVArchive::CountBitsUnsigned(static_cast<uint32_t>(fills.size())),
                   KVArchive::CountBitsUnsigned(static_cast<uint32_t>(lines.size())));
}

void KVShapeWriter::WriteNewStylesRecord()
{
    m_ar.WriteBits(0, 1);
    m_ar.WriteBits(0x10, 5);
}

void KVShapeWriter::WriteEndRecord()
{
    m_ar.WriteBits(0, 6);
    m_ar.FlushBits();
}

void KVShapeWriter::WriteStyleChange(bool moveTo, const KVPoint& to, int32_t fill0, int32_t fill1, int32_t line,
                                     bool styles)
{
    bool fill0Changed = styles && fill0 != m_lastFill0;
    bool fill1Changed = styles && fill1 != m_lastFill1;
    bool lineChanged = styles && line != m_lastLine;
    if (!moveTo && !fill0Changed && !fill1Changed && !lineChanged)
        return;
    m_ar.WriteBits(0, 1);
    m_ar.WriteBits(0, 1);
    m_ar.WriteBits(lineChanged, 1);
    m_ar.WriteBits(fill1Changed, 1);
    m_ar.WriteBits(fill0Changed, 1);
    m_ar.WriteBits(moveTo, 1);
    if (moveTo) {
        int bits = std::max(KVArchive::CountBitsSigned(to.x), KVArchive::CountBitsSigned(to.y));
        m_ar.WriteBits(bits, 5);
        m_ar.WriteBits(to.x, bits);
        m_ar.WriteBits(to.y, bits);
        m_pen = to;
    }
    if (fill0Changed && m_fillBits > 0)
        m_ar.WriteBits(fill0, m_fillBits);
    if (fill1Changed && m_fillBits > 0)
        m_ar.WriteBits(fill1, m_fillBits);
    if (lineChanged && m_lineBits > 0)
        m_ar.WriteBits(line, m_lineBits);
    if (fill0Changed)
        m_lastFill0 = fill0;
    if (fill1Changed)
        m_lastFill1 = fill1;
    if (lineChanged)
        m_lastLine = line;
}

void KVShapeWriter::WriteStraight(int32_t dx, int32_t dy)
{
    int bits = dx == 0 ? BitsFor({dy}) : dy == 0 ? BitsFor({dx}) : BitsFor({dx, dy});
    m_ar.WriteBits(1, 1);
    m_ar.WriteBits(1, 1);
    m_ar.WriteBits(bits - 2, 4);
    if (dy == 0) {
        m_ar.WriteBits(0, 1);
        m_ar.WriteBits(0, 1);
        m_ar.WriteBits(dx, bits);
    } else if (dx == 0) {
        m_ar.WriteBits(0, 1);
        m_ar.WriteBits(1, 1);
        m_ar.WriteBits(dy, bits);
    } else {
        m_ar.WriteBits(1, 1);
        m_ar.WriteBits(dx, bits);
        m_ar.WriteBits(dy, bits);
    }
}

void KVShapeWriter::WriteCurved(int32_t cx, int32_t cy, int32_t ax, int32_t ay)
{
    int bits = BitsFor({cx, cy, ax, ay});
    m_ar.WriteBits(1, 1);
    m_ar.WriteBits(0, 1);
    m_ar.WriteBits(bits - 2, 4);
    m_ar.WriteBits(cx, bits);
    m_ar.WriteBits(cy, bits);
    m_ar.WriteBits(ax, bits);
    m_ar.WriteBits(ay, bits);
}

void KVShapeWriter::WriteCurveSplit(const KVPoint& from, const KVPoint& control, const KVPoint& anchor, int depth)
{
    int64_t cx = int64_t{control.x} - from.x, cy = int64_t{control.y} - from.y;
    int64_t ax = int64_t{anchor.x} - control.x, ay = int64_t{anchor.y} - control.y;
    bool fits = std::max({std::llabs(cx), std::llabs(cy), std::llabs(ax), std::llabs(ay)}) <= kMaxEdgeDelta;
    if (fits || depth > 24) {
        WriteCurved(static_cast<int32_t>(cx), static_cast<int32_t>(cy), static_cast<int32_t>(ax),
                    static_cast<int32_t>(ay));
        m_pen = anchor;
        return;
    }
    // Too long for one record: halve the curve.
    auto mid = [](const KVPoint& a, const KVPoint& b) {
        return KVPoint(static_cast<int32_t>((int64_t{a.x} + b.x) >> 1), static_cast<int32_t>((int64_t{a.y} + b.y) >> 1));
    };
    KVPoint q0 = mid(from, control);
    KVPoint q1 = mid(control, anchor);
    KVPoint m = mid(q0, q1);
    WriteCurveSplit(from, q0, m, depth + 1);
    WriteCurveSplit(m, q1, anchor, depth + 1);
}

void KVShapeWriter::WriteEdgeTo(const KVPoint* control, const KVPoint& anchor, bool force)
{
    if (control) {
        if (!force && *control == m_pen && anchor == m_pen)
            return;
        WriteCurveSplit(m_pen, *control, anchor, 0);
        return;
    }
    int64_t dx = int64_t{anchor.x} - m_pen.x;
    int64_t dy = int64_t{anchor.y} - m_pen.y;
    if (!force && dx == 0 && dy == 0)
        return;
    // Too long for one record: equal pieces.
    int64_t pieces = std::max<int64_t>(1, (std::max(std::llabs(dx), std::llabs(dy)) + kMaxEdgeDelta - 1) / kMaxEdgeDelta);
    KVPoint from = m_pen;
    KVPoint at = from;
    for (int64_t k = 1; k <= pieces; ++k) {
        KVPoint next(static_cast<int32_t>(from.x + dx * k / pieces), static_cast<int32_t>(from.y + dy * k / pieces));
        WriteStraight(next.x - at.x, next.y - at.y);
        at = next;
    }
    m_pen = anchor;
}

void KVShapeWriter::WriteFirstEdge(KVRenderEdge& edge)
{
    edge.m_flags |= KVRenderEdge::kFlagsWritten;
    edge.m_written = KVRenderEdge::kForward;
    if (edge.m_fill0 == edge.m_fill1 && edge.m_line == 0)
        return;
    WriteStyleChange(true, PointAt(edge.m_start), edge.m_fill0, edge.m_fill1, edge.m_line, true);
    WriteEdgeTo(edge.IsCurved() ? &PointAt(edge.m_control) : nullptr, PointAt(edge.m_end));
}

bool KVShapeWriter::WriteNextEdge(const KVRenderEdge& previous, KVRenderEdge& edge)
{
    uint32_t pen = previous.m_written == KVRenderEdge::kReversed ? previous.m_start : previous.m_end;
    bool forward = edge.m_start == pen;
    if (!forward && edge.m_end != pen)
        return false;
    edge.m_flags |= KVRenderEdge::kFlagsWritten;
    edge.m_written = forward ? KVRenderEdge::kForward : KVRenderEdge::kReversed;
    int32_t fill0 = forward ? edge.m_fill0 : edge.m_fill1;
    int32_t fill1 = forward ? edge.m_fill1 : edge.m_fill0;
    WriteStyleChange(false, m_pen, fill0, fill1, edge.m_line, true);
    const KVPoint* control = edge.IsCurved() ? &PointAt(edge.m_control) : nullptr;
    WriteEdgeTo(control, PointAt(forward ? edge.m_end : edge.m_start));
    return true;
}

void KVShapeWriter::WriteChainedRecords(KVRenderEdgeList& edges)
{
    m_ar.FlushBits();
    KVRenderEdgeMap map;
    map.ComputeEdgeAngles(edges, m_points);
    edges.ClearWrittenFlags();
    for (KVRenderEdge& edge : edges) {
        edge.m_written = KVRenderEdge::kNotWritten;
    }
    for (KVRenderEdge& first : edges) {
        if (first.IsWritten())
            continue;
        bool invisible = first.m_fill0 == first.m_fill1 && first.m_line == 0;
        WriteFirstEdge(first);
        if (invisible)
            continue;
        KVRenderEdge* current = &first;
        for (;;) {
            uint32_t pen = current->m_written == KVRenderEdge::kReversed ? current->m_start : current->m_end;
            const KVRenderVertexList* vertex = map.Lookup(pen);
            KVRenderEdge* next = vertex ? KVRenderEdgeMap::BestContinuation(*vertex, *current) : nullptr;
            if (!next)
                break;
            if (next->m_fill0 == next->m_fill1 && next->m_line == 0) {
                // Draws nothing: dropped, and the path goes on from the same edge.
                next->m_flags |= KVRenderEdge::kFlagsWritten;
                continue;
            }
            if (!WriteNextEdge(*current, *next))
                break;
            current = next;
        }
    }
}

void KVShapeWriter::WriteOrderedRecords(const KVRenderEdgeList& edges, bool withStyles)
{
    m_ar.FlushBits();
    bool first = true;
    for (const KVRenderEdge& edge : edges) {
        const KVPoint& start = PointAt(edge.m_start);
        bool move = first || !(start == m_pen);
        WriteStyleChange(move, start, edge.m_fill0, edge.m_fill1, edge.m_line, withStyles);
        WriteEdgeTo(edge.IsCurved() ? &PointAt(edge.m_control) : nullptr, PointAt(edge.m_end), true);
        first = false;
    }
}
