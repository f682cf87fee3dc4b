// The shape character: construction, the drawing interface, style groups, bounds, bitmap
// references and the stored form.
#include "player/shape/KVRenderShapeDef.h"

#include <algorithm>
#include <cmath>

#include "core/file/KVArchive.h"
#include "core/geometry/KVFixedMath.h"
#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/shape/KVLineStyle.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderArchiveState.h"

KV_IMPLEMENT_SERIAL(KVRenderShapeDef, KVRenderDefinition, kTagDefineShape, kKVTagSchema)

KVRenderShapeDef::KVRenderShapeDef()
{
    SetKind(kTagDefineShape);
    ResetIndexMaps();
}

KVRenderShapeDef::KVRenderShapeDef(int32_t id, const KVRect& bounds, KVRenderDictionary* dictionary)
    : KVRenderShapeDef()
{
    SetCharacterId(id);
    SetBounds(bounds);
    SetDictionary(dictionary);
}

KVRenderShapeDef::~KVRenderShapeDef() = default;

// ---- index maps ----

int32_t KVRenderShapeDef::MapLookup(const KVIntArray& map, int index)
{
    return index >= 0 && index < map.GetSize() ? map[index] : kNoStyle;
}

void KVRenderShapeDef::MapSet(KVIntArray& map, int index, int32_t value)
{
    // Slots between the old end and the index select no style.
    while (map.GetSize() < index)
        map.Add(kNoStyle);
    map.SetAtGrow(index, value);
}

void KVRenderShapeDef::ResetIndexMaps()
{
    for (KVIntArray* map : {&m_fillIndexToPos, &m_lineIndexToPos, &m_fillPosToIndex, &m_linePosToIndex}) {
        map->RemoveAll();
        map->Add(kNoStyle);
    }
}

// ---- styles and groups ----

int KVRenderShapeDef::AddFillStyle(int swfIndex, std::unique_ptr<KVFillStyle> style)
{
    m_hasStyles = 1;
    if (m_groupDirty) {
        m_currentGroup = NextStyleGroup();
        m_groupDirty = 0;
    }
    style->m_group = style->m_group2 = m_currentGroup;
    int position = m_fillStyles.Add(std::move(style));
    MapSet(m_fillIndexToPos, swfIndex, position);
    MapSet(m_fillPosToIndex, position, swfIndex);
    return position;
}

int KVRenderShapeDef::AddLineStyle(int swfIndex, std::unique_ptr<KVFillStyle> style)
{
    m_hasStyles = 1;
    if (m_groupDirty) {
        m_currentGroup = NextStyleGroup();
        m_groupDirty = 0;
    }
    style->m_group = style->m_group2 = m_currentGroup;
    int position = m_lineStyles.Add(std::move(style));
    MapSet(m_lineIndexToPos, swfIndex, position);
    MapSet(m_linePosToIndex, position, swfIndex);
    NoteLineWidth(*m_lineStyles[position]);
    return position;
}

void KVRenderShapeDef::NoteLineWidth(const KVFillStyle& style)
{
    m_largestLineWidth = std::max(m_largestLineWidth, style.GetMaxWidth());
}

void KVRenderShapeDef::SetFillStyle(bool fill1, int index, bool direct)
{
    int32_t position = direct ? index - 1 : MapLookup(m_fillIndexToPos, index);
    (fill1 ? m_currentFill1 : m_currentFill0) = position;
}

void KVRenderShapeDef::SetLineStyle(int index, bool direct)
{
    m_currentLine = direct ? index - 1 : MapLookup(m_lineIndexToPos, index);
}

uint32_t KVRenderShapeDef::NextStyleGroup()
{
    uint32_t g = m_currentGroup;
    if (m_fillStyles.IsEmpty() && m_lineStyles.IsEmpty())
        return g;
    if (m_lineStyles.IsEmpty())
        return g + 2;
    // Line styles of this group are stacked by colour bucket, buckets in ascending key order.
    constexpr int kBuckets = 512;
    std::vector<int32_t> bucketGroup(kBuckets, -1);
    auto keyOf = [](uint32_t color) {
        return ((ColorRed(color) >> 5) << 6) | ((ColorGreen(color) >> 5) << 3) | (ColorBlue(color) >> 5);
    };
    for (const auto& style : m_lineStyles) {
        if (style->m_group == g)
            bucketGroup[static_cast<size_t>(keyOf(style->GetGroupColor()))] = 0;
    }
    uint32_t next = g + 1;
    for (int32_t& group : bucketGroup) {
        if (group == 0)
            group = static_cast<int32_t>(next++);
    }
    for (const auto& style : m_lineStyles) {
        if (style->m_group == g)
            style->m_group = style->m_group2 =
                static_cast<uint32_t>(bucketGroup[static_cast<size_t>(keyOf(style->GetGroupColor()))]);
    }
    return next;
}

void KVRenderShapeDef::RefreshStyleState()
{
    m_hasStyles = (!m_fillStyles.IsEmpty() || !m_lineStyles.IsEmpty()) ? 1 : 0;
    if (m_groupDirty) {
        m_currentGroup = NextStyleGroup();
        m_groupDirty = 0;
    }
    m_points.FreeIndex();
}

// ---- points and edges ----

int KVRenderShapeDef::AddPoint(const KVPoint& point)
{
    return m_sharePoints ? m_points.FindOrAdd(point) : m_points.Add(point);
}

int KVRenderShapeDef::AddPoints(const KVPoint* points, int n)
{
    int first = m_points.GetCount();
    for (int i = 0; i < n; ++i) {
        int index = AddPoint(points[i]);
        if (i == 0)
            first = index;
    }
    return first;
}

void KVRenderShapeDef::AddEdgeWithCurrentStyles(const KVRenderEdge& edge)
{
    KVRenderEdge copy(edge);
    copy.m_fill0 = m_currentFill0;
    copy.m_fill1 = m_currentFill1;
    copy.m_line = m_currentLine;
    copy.m_group = m_currentGroup;
    m_groupDirty = 1;
    m_edges.AddTail(copy);
}

void KVRenderShapeDef::AddEdgeKeepStyles(const KVRenderEdge& edge)
{
    m_groupDirty = 1;
    KVPOSITION pos = m_edges.AddTail(edge);
    m_edges.GetAt(pos).m_group = m_currentGroup;
}

void KVRenderShapeDef::SetGlyphFlag(bool share)
{
    if (m_points.IsEmpty())
        m_sharePoints = share ? 1 : 0;
}

void KVRenderShapeDef::Clear(bool resetBounds)
{
    m_points.RemoveAll();
    m_edges.RemoveAll();
    m_fillStyles.DeleteAll();
    m_lineStyles.DeleteAll();
    ResetIndexMaps();
    m_pen = KVPoint();
    m_drawnBounds = KVRect();
    m_penPlaced = true;
    m_largestLineWidth = 0;
    m_nonZero = 0;
    m_currentGroup = 0;
    m_groupDirty = 0;
    m_currentPoint = m_subPathStart = -1;
    m_currentFill0 = m_currentFill1 = m_currentLine = kNoStyle;
    m_parsed = 0;
    if (resetBounds)
        SetBounds(KVRect());
}

// ---- drawing interface ----

void KVRenderShapeDef::GrowBounds(const KVPoint& point)
{
    KVRect bounds = GetBoundsRect();
    bounds.IncludePoint(point);
    SetBounds(bounds);
}

void KVRenderShapeDef::GrowDrawnBounds(const KVPoint& point)
{
    int32_t half = 0;
    if (m_currentLine >= 0 && m_currentLine < m_lineStyles.GetSize())
        half = static_cast<int32_t>(std::min<uint32_t>(m_lineStyles[m_currentLine]->GetMaxWidth(), 0xFFFF) / 2);
    // Widened within the twip range: a point at its end stays there.
    auto moved = [](int32_t v, int32_t by) {
        return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) + by, -INT32_MAX, INT32_MAX));
    };
    const KVRect widened(moved(point.x, -half), moved(point.y, -half), moved(point.x, half), moved(point.y, half));
    if (m_drawnBounds.IsUnset())
        m_drawnBounds = widened;
    else
        m_drawnBounds.UnionWith(widened);
}

void KVRenderShapeDef::MoveTo(const KVPoint& point)
{
    m_pen = point;
    m_penPlaced = true;
    m_currentPoint = m_subPathStart = -1;
}

void KVRenderShapeDef::TraceRectangle(const KVRect& rect)
{
    MoveTo(KVPoint(rect.left, rect.top));
    LineTo(KVPoint(rect.right, rect.top));
    LineTo(KVPoint(rect.right, rect.bottom));
    LineTo(KVPoint(rect.left, rect.bottom));
    LineTo(KVPoint(rect.left, rect.top));
}

void KVRenderShapeDef::LineTo(const KVPoint& point)
{
    if (m_currentPoint < 0) {
        m_currentPoint = m_subPathStart = AddPoint(m_pen);
    }
    int end = AddPoint(point);
    AddEdgeWithCurrentStyles(KVRenderEdge(static_cast<uint32_t>(m_currentPoint), static_cast<uint32_t>(end)));
    m_currentPoint = end;
    GrowBounds(m_pen);
    GrowBounds(point);
    // A segment widens its end by its own stroke; its start only where a path begins, since a
    // joined start is the previous segment's end.
    if (m_penPlaced)
        GrowDrawnBounds(m_pen);
    GrowDrawnBounds(point);
    m_penPlaced = false;
    m_pen = point;
}

void KVRenderShapeDef::CurveTo(const KVPoint& control, const KVPoint& anchor)
{
    if (m_currentPoint < 0) {
        m_currentPoint = m_subPathStart = AddPoint(m_pen);
    }
    int c = AddPoint(control);
    int end = AddPoint(anchor);
    AddEdgeWithCurrentStyles(KVRenderEdge(static_cast<uint32_t>(m_currentPoint), static_cast<uint32_t>(end),
                                          static_cast<uint32_t>(c)));
    m_currentPoint = end;
    GrowBounds(m_pen);
    GrowBounds(control);
    GrowBounds(anchor);
    if (m_penPlaced)
        GrowDrawnBounds(m_pen);
    // Where the curve turns on each axis (0 < t < 1), as truncated twips.
    const double x0 = m_pen.x, y0 = m_pen.y, x1 = control.x, y1 = control.y, x2 = anchor.x, y2 = anchor.y;
    auto turn = [](double p0, double p1, double p2) {
        const double denominator = p0 - 2 * p1 + p2;
        const double t = denominator == 0 ? -1 : (p0 - p1) / denominator;
        return t > 0 && t < 1 ? t : -1.0;
    };
    auto at = [](double p0, double p1, double p2, double t) {
        return static_cast<int32_t>(std::trunc((1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * p1 + t * t * p2));
    };
    for (double t : {turn(x0, x1, x2), turn(y0, y1, y2)}) {
        if (t > 0)
            GrowDrawnBounds(KVPoint(at(x0, x1, x2, t), at(y0, y1, y2, t)));
    }
    GrowDrawnBounds(anchor);
    m_penPlaced = false;
    m_pen = anchor;
}

void KVRenderShapeDef::ClosePath()
{
    if (m_currentPoint >= 0 && m_subPathStart >= 0 && m_subPathStart < m_points.GetCount() &&
        !(m_points[m_currentPoint] == m_points[m_subPathStart]))
        LineTo(m_points[m_subPathStart]);
    RefreshStyleState();
}

void KVRenderShapeDef::BeginFill(uint32_t color)
{
    auto style = std::make_unique<KVFillStyleColor>(color);
    int index = m_fillStyles.GetSize() + 1;
    AddFillStyle(index, std::move(style));
    SetFillStyle(true, index, true);
}

void KVRenderShapeDef::BeginGradientFill(const KVFillStyleGradient& gradient)
{
    auto style = std::make_unique<KVFillStyleGradient>(gradient);
    style->UpdateTransparency();
    style->BuildColorRamp(true);
    int index = m_fillStyles.GetSize() + 1;
    AddFillStyle(index, std::move(style));
    SetFillStyle(true, index, true);
}

void KVRenderShapeDef::SetDrawingLineStyle(int32_t width, uint32_t color)
{
    if (width < 0) {
        SetLineStyle(-1, true);
        return;
    }
    auto style = std::make_unique<KVLineStyle>(color, static_cast<uint16_t>(std::min<int32_t>(width, 0xFFFF)));
    int index = m_lineStyles.GetSize() + 1;
    AddLineStyle(index, std::move(style));
    SetLineStyle(index, true);
}

// ---- bounds ----

void KVRenderShapeDef::GetBounds(KVRect& out) const
{
    out = GetBoundsRect();
    if (!out.IsEmpty()) {
        int32_t w = static_cast<int32_t>(std::min<uint32_t>(m_largestLineWidth, INT32_MAX));
        out.InflateRect(w, w);
    }
}

void KVRenderShapeDef::GetShapeBounds(KVRect& out) const
{
    if (m_shapeBoundsIncludeLines)
        GetBounds(out);
    else
        out = GetBoundsRect();
}

bool KVRenderShapeDef::IsBitmapRectangle()
{
    ParseTagData();
    if (m_edges.GetCount() != 4 || m_fillStyles.GetSize() != 1)
        return false;
    const KVFillStyle* style = m_fillStyles[0];
    if (!style->IsBitmap() || !static_cast<const KVFillStyleBitmap*>(style)->IsClipped())
        return false;
    for (const KVRenderEdge& edge : m_edges) {
        if (edge.HasLine())
            return false;
        bool leftOnly = edge.m_fill0 == 0 && edge.m_fill1 < 0;
        bool rightOnly = edge.m_fill0 < 0 && (edge.m_fill1 == 0 || edge.m_fill1 < 0);
        if (!leftOnly && !rightOnly)
            return false;
    }
    return true;
}

// ---- bitmap references ----

std::vector<KVFillStyle*> KVRenderShapeDef::StylesWithBitmaps() const
{
    std::vector<KVFillStyle*> found;
    for (const KVStyleArray* array : {static_cast<const KVStyleArray*>(&m_fillStyles),
                                      static_cast<const KVStyleArray*>(&m_lineStyles)}) {
        for (const auto& style : *array) {
            if (style->GetBitmapFill())
                found.push_back(style.get());
        }
    }
    return found;
}

void KVRenderShapeDef::ResolveBitmap(KVFillStyle& style) const
{
    KVFillStyleBitmap* fill = style.GetBitmapFill();
    KVRenderDefinition* found = fill->m_bitmapId >= 0 ? LookupCharacter(fill->m_bitmapId) : nullptr;
    // An id naming something else than a bitmap (a broken file) leaves the fill without a bitmap.
    fill->m_bitmap = found && found->IsKindOf(KV_RUNTIME_CLASS(KVRenderBitmapDef))
                         ? static_cast<KVRenderBitmapDef*>(found)
                         : nullptr;
    style.SyncBitmapFill();
}

void KVRenderShapeDef::AttachInstance()
{
    ParseTagData();
    if (!(HasDefinitionFlag(kCountedOnce) && GetInstanceUses() > 0)) {
        for (KVFillStyle* style : StylesWithBitmaps()) {
            ResolveBitmap(*style);
            if (KVRenderBitmapDef* bitmap = style->GetBitmapFill()->m_bitmap)
                bitmap->AttachInstance();
        }
    }
    KVRenderDefinition::AttachInstance();
}

void KVRenderShapeDef::DetachInstance()
{
    // Mirrors AttachInstance: a counted-once shape let its bitmaps go with its last use.
    if (GetInstanceUses() > 0 && !(HasDefinitionFlag(kCountedOnce) && GetInstanceUses() > 1)) {
        for (KVFillStyle* style : StylesWithBitmaps()) {
            if (KVRenderBitmapDef* bitmap = style->GetBitmapFill()->m_bitmap)
                bitmap->DetachInstance();
        }
    }
    KVRenderDefinition::DetachInstance();   // may delete this
}

void KVRenderShapeDef::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter)
{
    if (HasDefinitionFlag(kWritten) || HasDefinitionFlag(kCollected))
        return;
    KVRenderDefinition::CollectDependencies(list, nameFilter);
    bool wasParsed = IsParsed();
    ParseTagData();
    for (KVFillStyle* style : StylesWithBitmaps()) {
        if (!style->GetBitmapFill()->m_bitmap)
            ResolveBitmap(*style);
        if (KVRenderBitmapDef* bitmap = style->GetBitmapFill()->m_bitmap)
            bitmap->CollectDependencies(list, nameFilter);
    }
    if (!wasParsed && GetTagLength() > 0 && GetInstanceUses() == 0)
        Clear(false);
}

void KVRenderShapeDef::ApplyIdRemap(const KVRenderIdMap& idMap)
{
    if (!HasDefinitionFlag(kRenumbered))
        return;
    bool wasParsed = IsParsed();
    ParseTagData();
    KVRenderDefinition::ApplyIdRemap(idMap);
    for (KVFillStyle* style : StylesWithBitmaps()) {
        KVFillStyleBitmap* fill = style->GetBitmapFill();
        uint32_t newId = 0;
        if (fill->m_bitmapId >= 0 && idMap.Lookup(static_cast<uint32_t>(fill->m_bitmapId), newId)) {
            fill->m_bitmapId = static_cast<int32_t>(newId);
            if (fill->m_idOffset >= 0)
                PatchTagWord(static_cast<uint16_t>(newId), static_cast<uint32_t>(fill->m_idOffset));
        }
        fill->m_bitmap = nullptr;
        style->SyncBitmapFill();
    }
    if (!wasParsed && GetTagLength() > 0 && GetInstanceUses() == 0)
        Clear(false);
}

// ---- copies and the stored form ----

void KVRenderShapeDef::CopyShapeFieldsTo(KVRenderShapeDef& copy) const
{
    copy.CopyFrom(*this);
    copy.m_colorsWithAlpha = m_colorsWithAlpha;
    copy.m_hasStyles = m_hasStyles;
    copy.m_edgeBounds = m_edgeBounds;
    copy.m_drawnBounds = m_drawnBounds;
    copy.m_penPlaced = m_penPlaced;
    copy.m_shape4Flags = m_shape4Flags;
    copy.m_shapeBoundsIncludeLines = m_shapeBoundsIncludeLines;
    if (GetTagLength() == 0 && (!m_edges.IsEmpty() || !m_fillStyles.IsEmpty() || !m_lineStyles.IsEmpty())) {
        // A shape built in code has no body yet: the copy gets the body its content encodes.
        uint16_t kind = ChooseWriteKind();
        std::vector<uint8_t> body = BuildTagBody(kind);
        copy.SetKind(kind);
        copy.m_colorsWithAlpha = (kind == kTagDefineShape3 || kind == kTagDefineShape4) ? 1 : m_colorsWithAlpha;
        copy.m_hasStyles = m_hasStyles;
        copy.SetTagData(body.data(), static_cast<uint32_t>(body.size()));
    }
}

KVRenderDefinition* KVRenderShapeDef::Clone() const
{
    auto* copy = new KVRenderShapeDef;
    CopyShapeFieldsTo(*copy);
    return copy;
}

bool KVRenderShapeDef::RebuildTagData()
{
    uint16_t kind = ChooseWriteKind();
    std::vector<uint8_t> body = BuildTagBody(kind);
    if (kind != GetKind()) {
        SetKind(kind);
        if (kind == kTagDefineShape3 || kind == kTagDefineShape4)
            m_colorsWithAlpha = 1;
    }
    SetTagData(body.data(), static_cast<uint32_t>(body.size()));
    // Content and body now agree: nothing to parse.
    m_parsed = 1;
    return true;
}

void KVRenderShapeDef::SerializeRects(KVArchive& ar)
{
    KVRect bounds = GetBoundsRect();
    if (ar.IsStoring()) {
        WriteSWFRectRecord(ar, bounds);
        if (GetKind() == kTagDefineShape4) {
            WriteSWFRectRecord(ar, m_edgeBounds);
            ar.WriteByte(m_shape4Flags);
        }
        return;
    }
    ReadSWFRectRecord(ar, bounds);
    SetBounds(bounds);
    if (GetKind() == kTagDefineShape4) {
        ReadSWFRectRecord(ar, m_edgeBounds);
        m_shape4Flags = ar.ReadByte();
    }
}

void KVRenderShapeDef::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        if (GetTagLength() == 0)
            RebuildTagData();
        SerializeHeader(ar);
        SerializeRects(ar);
        if (GetTagLength() > 0)
            ar.Write(GetTagData(), GetTagLength());
        return;
    }
    Clear(false);
    TakeKindFromRecord(ar);
    SerializeHeader(ar);
    SerializeRects(ar);
    ReadRestAsTagData(ar);
    m_colorsWithAlpha = (GetKind() == kTagDefineShape3 || GetKind() == kTagDefineShape4) ? 1 : 0;
    m_hasStyles = 1;
}
