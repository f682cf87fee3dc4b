// The morph shape (DefineMorphShape, DefineMorphShape2): a start shape in the inherited points and
// edges, an end shape with the same edges in the same order, and styles with start and end values.
#include "player/shape/KVRenderMorphDef.h"

#include "core/file/KVArchive.h"
#include "player/shape/KVMorphFillStyle.h"
#include "player/shape/KVMorphLineStyle.h"
#include "player/shape/KVShapeWriter.h"
#include "swf/model/KVRenderArchiveState.h"

KV_IMPLEMENT_SERIAL(KVRenderMorphDef, KVRenderShapeDef, kTagDefineMorphShape, kKVTagSchema)

KVRenderMorphDef::KVRenderMorphDef()
{
    SetKind(kTagDefineMorphShape);
    m_colorsWithAlpha = 1;
    m_hasStyles = 1;
}

KVRenderDefinition* KVRenderMorphDef::Clone() const
{
    auto* copy = new KVRenderMorphDef;
    CopyShapeFieldsTo(*copy);
    copy->m_colorsWithAlpha = 1;
    copy->m_hasStyles = 1;
    copy->m_endBounds = m_endBounds;
    copy->m_endEdgeBounds = m_endEdgeBounds;
    return copy;
}

int KVRenderMorphDef::AddPoint(const KVPoint& point)
{
    return m_buildingEnd ? m_endPoints.Add(point) : KVRenderShapeDef::AddPoint(point);
}

int KVRenderMorphDef::AddPoints(const KVPoint* points, int n)
{
    if (!m_buildingEnd)
        return KVRenderShapeDef::AddPoints(points, n);
    int first = m_endPoints.GetCount();
    for (int i = 0; i < n; ++i)
        m_endPoints.Add(points[i]);
    return first;
}

void KVRenderMorphDef::AddEdgeWithCurrentStyles(const KVRenderEdge& edge)
{
    if (m_buildingEnd)
        m_endEdges.AddTail(edge);
    else
        KVRenderShapeDef::AddEdgeWithCurrentStyles(edge);
}

void KVRenderMorphDef::AddEdgeKeepStyles(const KVRenderEdge& edge)
{
    if (m_buildingEnd)
        m_endEdges.AddTail(edge);
    else
        KVRenderShapeDef::AddEdgeKeepStyles(edge);
}

void KVRenderMorphDef::Clear(bool resetBounds)
{
    KVRenderShapeDef::Clear(resetBounds);
    m_endPoints.RemoveAll();
    m_endEdges.RemoveAll();
    m_buildingEnd = 0;
}

void KVRenderMorphDef::RefreshStyleState()
{
    KVRenderShapeDef::RefreshStyleState();
    m_endPoints.FreeIndex();
}

bool KVRenderMorphDef::ParseTagData()
{
    if (m_parsed || GetTagLength() == 0)
        return !m_parseFailed;
    m_colorsWithAlpha = 1;
    bool ok = ParseWith([this](KVArchive& ar) {
        ar.ReadDWord();   // offset of the end shape: the records are read in order instead
        ReadStyleArrays(ar);
        m_buildingEnd = 0;
        ReadShapeRecords(ar);
        m_buildingEnd = 1;
        ReadShapeRecords(ar);
    });
    m_buildingEnd = 0;
    m_hasStyles = 1;
    return ok;
}

void KVRenderMorphDef::ReadStyleArrays(KVArchive& ar)
{
    m_fillIndexToPos.RemoveAll();
    m_fillIndexToPos.Add(kNoStyle);
    m_lineIndexToPos.RemoveAll();
    m_lineIndexToPos.Add(kNoStyle);
    auto readCount = [&ar]() -> uint32_t {
        uint32_t count = ar.ReadByte();
        return count == 0xFF ? ar.ReadWord() : count;
    };
    uint32_t fillCount = readCount();
    for (uint32_t i = 1; i <= fillCount; ++i) {
        std::unique_ptr<KVMorphFillStyle> style = KVMorphFillStyle::Read(ar, ar.ReadByte());
        KVFillStyle& added = *style;
        AddFillStyle(static_cast<int>(i), std::move(style));
        if (added.GetBitmapFill())
            ResolveBitmap(added);
    }
    uint32_t lineCount = readCount();
    for (uint32_t i = 1; i <= lineCount; ++i) {
        std::unique_ptr<KVFillStyle> style;
        if (GetKind() == kTagDefineMorphShape2) {
            auto line = std::make_unique<KVMorphLineStyle2>();
            line->ReadSWF(ar);
            style = std::move(line);
        } else {
            auto line = std::make_unique<KVMorphLineStyle>();
            line->ReadSWF(ar);
            style = std::move(line);
        }
        KVFillStyle& added = *style;
        AddLineStyle(static_cast<int>(i), std::move(style));
        if (added.GetBitmapFill())
            ResolveBitmap(added);
    }
}

void KVRenderMorphDef::InterpolateStyles(int32_t ratio)
{
    ParseTagData();
    for (const auto& style : m_fillStyles)
        style->Interpolate(ratio);
    for (const auto& style : m_lineStyles)
        style->Interpolate(ratio);
}

void KVRenderMorphDef::GetShapeBoundsAt(int32_t ratio, KVRect& out) const
{
    const KVRect& a = GetBoundsRect();
    const KVRect& b = m_endBounds;
    if (a.IsEmpty() || b.IsEmpty()) {
        out = a.IsEmpty() ? b : a;
        return;
    }
    out = KVRect(MorphValue(a.left, b.left, ratio), MorphValue(a.top, b.top, ratio), MorphValue(a.right, b.right, ratio),
                 MorphValue(a.bottom, b.bottom, ratio));
}

void KVRenderMorphDef::GetBoundsAt(int32_t ratio, KVRect& out) const
{
    GetShapeBoundsAt(ratio, out);
    if (!out.IsEmpty()) {
        int32_t w = static_cast<int32_t>(std::min<uint32_t>(m_largestLineWidth, INT32_MAX));
        out.InflateRect(w, w);
    }
}

void KVRenderMorphDef::SerializeRects(KVArchive& ar)
{
    KVRect start = GetBoundsRect();
    bool two = GetKind() == kTagDefineMorphShape2;
    if (ar.IsStoring()) {
        WriteSWFRectRecord(ar, start);
        WriteSWFRectRecord(ar, m_endBounds);
        if (two) {
            WriteSWFRectRecord(ar, m_edgeBounds);
            WriteSWFRectRecord(ar, m_endEdgeBounds);
            ar.WriteByte(m_shape4Flags);
        }
        return;
    }
    ReadSWFRectRecord(ar, start);
    SetBounds(start);
    ReadSWFRectRecord(ar, m_endBounds);
    if (two) {
        ReadSWFRectRecord(ar, m_edgeBounds);
        ReadSWFRectRecord(ar, m_endEdgeBounds);
        m_shape4Flags = ar.ReadByte();
    }
}

std::vector<uint8_t> KVRenderMorphDef::BuildTagBody(uint16_t kind) const
{
    KVMemoryFile file;
    uint32_t endOffset = 0;
    {
        KVArchive ar(&file, KVArchive::modeStore | KVArchive::modeSWF | KVArchive::modeNoClose);
        ar.SetAlpha(true);
        ar.WriteDWord(0);   // offset of the end shape, filled in below
        auto count = static_cast<size_t>(m_fillStyles.GetSize());
        KVShapeWriter::WriteStyleCount(ar, count);
        for (const auto& style : m_fillStyles) {
            if (const auto* morph = dynamic_cast<const KVMorphFillStyle*>(style.get()))
                morph->WriteSWF(ar);
        }
        KVShapeWriter::WriteStyleCount(ar, static_cast<size_t>(m_lineStyles.GetSize()));
        for (const auto& style : m_lineStyles) {
            if (const auto* line2 = dynamic_cast<const KVMorphLineStyle2*>(style.get())) {
                if (kind == kTagDefineMorphShape2) {
                    line2->WriteSWF(ar);
                } else {
                    KVMorphLineStyle plain;
                    plain.m_start = line2->m_start;
                    plain.m_end = line2->m_end;
                    plain.WriteSWF(ar);
                }
            } else if (const auto* line = dynamic_cast<const KVMorphLineStyle*>(style.get())) {
                if (kind == kTagDefineMorphShape2) {
                    KVMorphLineStyle2 wide;
                    wide.m_start = line->m_start;
                    wide.m_end = line->m_end;
                    wide.WriteSWF(ar);
                } else {
                    line->WriteSWF(ar);
                }
            }
        }
        // Every morph style is one block: style positions + 1 are the SWF indices.
        KVRenderEdgeList startEdges;
        for (const KVRenderEdge& edge : m_edges) {
            KVRenderEdge copy(edge);
            copy.m_fill0 = edge.m_fill0 >= 0 ? edge.m_fill0 + 1 : 0;
            copy.m_fill1 = edge.m_fill1 >= 0 ? edge.m_fill1 + 1 : 0;
            copy.m_line = edge.m_line >= 0 ? edge.m_line + 1 : 0;
            startEdges.AddTail(copy);
        }
        KVShapeWriter start(ar, m_points, kind);
        start.WriteStyleBits(KVArchive::CountBitsUnsigned(static_cast<uint32_t>(m_fillStyles.GetSize())),
                             KVArchive::CountBitsUnsigned(static_cast<uint32_t>(m_lineStyles.GetSize())));
        start.WriteOrderedRecords(startEdges, true);
        start.WriteEndRecord();
        ar.Flush();
        // Counted from the byte after the offset field itself.
        endOffset = static_cast<uint32_t>(ar.GetPosition() - 4);
        KVShapeWriter end(ar, m_endPoints, kind);
        end.WriteStyleBits(0, 0);
        end.WriteOrderedRecords(m_endEdges, false);
        end.WriteEndRecord();
        ar.Flush();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    for (int i = 0; i < 4 && bytes.size() >= 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(endOffset >> (8 * i));
    return bytes;
}
