// The shape's SWF body writer: one block of style arrays and records per style group.
#include <algorithm>
#include <set>

#include "core/file/KVArchive.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/shape/KVRenderShapeDef.h"
#include "player/shape/KVShapeWriter.h"

namespace {

bool StyleHasAlpha(const KVFillStyle& style)
{
    if (style.IsGradient()) {
        const auto& gradient = static_cast<const KVFillStyleGradient&>(style);
        for (int i = 0; i < gradient.m_stopCount; ++i) {
            if (ColorAlpha(gradient.m_colors[static_cast<size_t>(i)]) < 255)
                return true;
        }
        return false;
    }
    return !style.IsBitmap() && ColorAlpha(style.GetColor()) < 255;
}

// The styles a group writes: its own and those its edges use, in position order; the local SWF
// index of each position is its place in the list + 1.
struct GroupStyles {
    std::vector<int> positions;
    std::vector<const KVFillStyle*> styles;

    int32_t IndexOf(int32_t position) const
    {
        auto it = std::lower_bound(positions.begin(), positions.end(), position);
        return it != positions.end() && *it == position ? static_cast<int32_t>(it - positions.begin()) + 1 : 0;
    }
};

GroupStyles GatherStyles(const KVStyleArray& array, uint32_t group, const std::set<int>& used)
{
    GroupStyles result;
    for (int i = 0; i < array.GetSize(); ++i) {
        if (array[i]->m_group == group || used.count(i)) {
            result.positions.push_back(i);
            result.styles.push_back(array[i]);
        }
    }
    return result;
}

} // namespace

uint16_t KVRenderShapeDef::ChooseWriteKind() const
{
    uint16_t kind = GetKind();
    if (kind != kTagDefineShape && kind != kTagDefineShape2)
        return kind;
    // DefineShape has no room for several style blocks, 255 or more styles, or alpha.
    std::set<uint32_t> groups;
    for (const KVRenderEdge& edge : m_edges)
        groups.insert(edge.m_group);
    if (groups.size() > 1 || m_fillStyles.GetSize() >= 255 || m_lineStyles.GetSize() >= 255)
        kind = kTagDefineShape2;
    for (const KVStyleArray* array : {static_cast<const KVStyleArray*>(&m_fillStyles),
                                      static_cast<const KVStyleArray*>(&m_lineStyles)}) {
        for (const auto& style : *array) {
            if (StyleHasAlpha(*style))
                kind = kTagDefineShape3;
        }
    }
    return kind;
}

std::vector<uint8_t> KVRenderShapeDef::BuildTagBody(uint16_t kind) const
{
    KVMemoryFile file;
    {
        KVArchive ar(&file, KVArchive::modeStore | KVArchive::modeSWF | KVArchive::modeNoClose);
        ar.SetAlpha(kind == kTagDefineShape3 || kind == kTagDefineShape4);
        KVShapeWriter writer(ar, m_points, kind);

        if (!m_hasStyles) {
            // Glyph form: the one fill of a glyph is index 1.
            KVRenderEdgeList edges;
            for (const KVRenderEdge& edge : m_edges) {
                KVRenderEdge copy(edge);
                copy.m_fill0 = edge.m_fill0 >= 0 || (edge.m_fill1 < 0 && edge.m_line < 0) ? 1 : 0;
                copy.m_fill1 = edge.m_fill1 >= 0 ? 1 : 0;
                copy.m_line = 0;
                edges.AddTail(copy);
            }
            writer.WriteStyleArrays({}, {}, true);
            writer.WriteChainedRecords(edges);
            writer.WriteEndRecord();
        } else {
            uint32_t lastGroup = m_currentGroup;
            for (const KVRenderEdge& edge : m_edges)
                lastGroup = std::max(lastGroup, edge.m_group);
            bool wroteGroup = false;
            for (uint32_t g = 0; g <= lastGroup; ++g) {
                std::set<int> usedFills, usedLines;
                bool hasEdges = false;
                for (const KVRenderEdge& edge : m_edges) {
                    if (edge.m_group != g)
                        continue;
                    hasEdges = true;
                    for (int32_t fill : {edge.m_fill0, edge.m_fill1}) {
                        if (fill >= 0 && fill < m_fillStyles.GetSize())
                            usedFills.insert(fill);
                    }
                    if (edge.m_line >= 0 && edge.m_line < m_lineStyles.GetSize())
                        usedLines.insert(edge.m_line);
                }
                if (!hasEdges)
                    continue;
                GroupStyles fills = GatherStyles(m_fillStyles, g, usedFills);
                GroupStyles lines = GatherStyles(m_lineStyles, g, usedLines);
                if (fills.styles.empty() && lines.styles.empty())
                    continue;
                KVRenderEdgeList edges;
                for (const KVRenderEdge& edge : m_edges) {
                    if (edge.m_group != g)
                        continue;
                    KVRenderEdge copy(edge);
                    copy.m_fill0 = fills.IndexOf(edge.m_fill0);
                    copy.m_fill1 = fills.IndexOf(edge.m_fill1);
                    copy.m_line = lines.IndexOf(edge.m_line);
                    edges.AddTail(copy);
                }
                if (wroteGroup)
                    writer.WriteNewStylesRecord();
                writer.WriteStyleArrays(fills.styles, lines.styles);
                writer.WriteChainedRecords(edges);
                wroteGroup = true;
            }
            if (!wroteGroup) {
                std::vector<const KVFillStyle*> fills, lines;
                for (const auto& style : m_fillStyles)
                    fills.push_back(style.get());
                for (const auto& style : m_lineStyles)
                    lines.push_back(style.get());
                writer.WriteStyleArrays(fills, lines);
            }
            writer.WriteEndRecord();
        }
        ar.Flush();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}
