// The shape character (DefineShape 1-4) and the shape that code draws at run time. A stored shape
// keeps its SWF tag body and builds points, edges and styles from it only when they are needed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/collections/KVArray.h"
#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "player/shape/KVFillStyle.h"
#include "player/shape/KVPointArray.h"
#include "player/shape/KVRenderEdgeList.h"
#include "player/shape/KVStyleArrays.h"
#include "swf/model/KVRenderDefinition.h"

class KVFillStyleBitmap;
class KVFillStyleGradient;
class KVShapeWriter;

// What the rasterizer consumes after ParseTagData (or after drawing calls):
//   GetPoints()      twip coordinates, indexed by the edges;
//   GetEdges()       KVRenderEdge records: start/end/control point indices (control kNoPoint for
//                    straight edges), fill style 0 (left), fill style 1 (right) and line style as
//                    positions in GetFillStyles()/GetLineStyles() (negative: none), and the style
//                    group that was current when the edge was added;
//   GetFillStyles(), GetLineStyles()  the styles by position, each stamped with its style group.
// Groups stack later above earlier, lines above the fills of their group.
class KVRenderShapeDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderShapeDef)
public:
    static constexpr int32_t kNoStyle = -1;
    static constexpr int32_t kNoLine = -2;   // the drawing interface's "no line"

    KVRenderShapeDef();
    KVRenderShapeDef(int32_t id, const KVRect& bounds, KVRenderDictionary* dictionary);
    ~KVRenderShapeDef() override;

    void Serialize(KVArchive& ar) override;
    void AttachInstance() override;
    void DetachInstance() override;
    void GetBounds(KVRect& out) const override;
    void GetShapeBounds(KVRect& out) const override;
    bool RebuildTagData() override;
    KVRenderDefinition* Clone() const override;
    void ApplyIdRemap(const KVRenderIdMap& idMap) override;
    void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter) override;

    // Builds the content from the tag body when not done yet. A body that ends early or is broken
    // keeps what was read before the damage; returns false then.
    virtual bool ParseTagData();
    bool IsParsed() const { return m_parsed != 0; }
    // Whether the last parse stopped at damaged data.
    bool ParseFailed() const { return m_parseFailed; }

    // Drawing interface (drawing API, glyph builders, wrappers of bitmaps).
    void MoveTo(const KVPoint& point);
    void LineTo(const KVPoint& point);
    // The rectangle's outline from its top-left corner, clockwise, back to that corner.
    void TraceRectangle(const KVRect& rect);
    void CurveTo(const KVPoint& control, const KVPoint& anchor);
    void ClosePath();
    // Return the style's position.
    int AddFillStyle(int swfIndex, std::unique_ptr<KVFillStyle> style);
    int AddLineStyle(int swfIndex, std::unique_ptr<KVFillStyle> style);
    void SetFillStyle(bool fill1, int index, bool direct);
    void SetLineStyle(int index, bool direct);
    virtual int AddPoint(const KVPoint& point);
    // Returns the index of the first point added.
    virtual int AddPoints(const KVPoint* points, int n);
    virtual void AddEdgeWithCurrentStyles(const KVRenderEdge& edge);
    virtual void AddEdgeKeepStyles(const KVRenderEdge& edge);
    virtual void Clear(bool resetBounds);
    virtual void RefreshStyleState();
    virtual void NoteLineWidth(const KVFillStyle& style);
    virtual uint32_t NextStyleGroup();
    // Only while the shape has no points.
    void SetGlyphFlag(bool share);
    // SWF style index 1..count; null outside.
    KVFillStyle* GetFillStyleAt(int swfIndex) const { return m_fillStyles.Find(swfIndex - 1); }
    bool IsBitmapRectangle();

    // The movie clip's drawing operations on its drawing shape.
    void BeginFill(uint32_t color);
    void BeginGradientFill(const KVFillStyleGradient& gradient);
    void SetDrawingLineStyle(int32_t width, uint32_t color);
    void EndFill() { ClosePath(); }
    // What scripts see of drawn paths (unset before the first segment): the exact extent of curves
    // and half of each stroke's width around the points it passes through.
    const KVRect& GetDrawnBounds() const { return m_drawnBounds; }

    const KVPointArray& GetPoints() const { return m_points; }
    const KVRenderEdgeList& GetEdges() const { return m_edges; }
    const KVFillStyleArray& GetFillStyles() const { return m_fillStyles; }
    const KVLineStyleArray& GetLineStyles() const { return m_lineStyles; }
    const KVRect& GetEdgeBounds() const { return m_edgeBounds; }
    void SetEdgeBounds(const KVRect& bounds) { m_edgeBounds = bounds; }
    uint8_t GetShape4Flags() const { return m_shape4Flags; }
    void SetShape4Flags(uint8_t flags) { m_shape4Flags = flags; }
    const KVPoint& GetPen() const { return m_pen; }
    int32_t GetCurrentFill0() const { return m_currentFill0; }
    int32_t GetCurrentFill1() const { return m_currentFill1; }
    int32_t GetCurrentLine() const { return m_currentLine; }
    uint32_t GetCurrentGroup() const { return m_currentGroup; }
    uint32_t GetLargestLineWidth() const { return m_largestLineWidth; }
    bool HasStyles() const { return m_hasStyles != 0; }
    void SetHasStyles(bool has) { m_hasStyles = has ? 1 : 0; }
    bool HasAlphaColors() const { return m_colorsWithAlpha != 0; }
    void SetAlphaColors(bool alpha) { m_colorsWithAlpha = alpha ? 1 : 0; }
    // Drawing as a mask or DefineShape4's fill winding flag (0x04) selects the non-zero rule.
    bool IsNonZero() const { return m_nonZero != 0 || (m_shape4Flags & 0x04) != 0; }
    void SetNonZero(bool nonZero) { m_nonZero = nonZero ? 1 : 0; }
    bool SharesPoints() const { return m_sharePoints != 0; }
    void SetBoundsIncludeLines(bool include) { m_shapeBoundsIncludeLines = include ? 1 : 0; }
    // Maps of SWF style indices (index 0 of each holds -1).
    int32_t FillPositionOfIndex(int swfIndex) const { return MapLookup(m_fillIndexToPos, swfIndex); }
    int32_t LinePositionOfIndex(int swfIndex) const { return MapLookup(m_lineIndexToPos, swfIndex); }

protected:
    friend class KVShapeWriter;

    // Style arrays of one SHAPEWITHSTYLE or new-styles block (counts, then each style).
    virtual void ReadStyleArrays(KVArchive& ar);
    // SHAPE records up to the end record.
    void ReadShapeRecords(KVArchive& ar);
    // The body in the current layout; the kind decides colours and line-style encoding.
    virtual std::vector<uint8_t> BuildTagBody(uint16_t kind) const;
    // The code a shape built in code is written under: DefineShape unless its content needs more.
    virtual uint16_t ChooseWriteKind() const;
    // The bitmap fills of every style, in position order (fills, then lines).
    std::vector<KVFillStyle*> StylesWithBitmaps() const;
    void ResolveBitmap(KVFillStyle& style) const;
    // Runs a parser over the tag body (colours by the shape's flag, no point sharing), ending at the
    // first damaged field, then refreshes the style state and marks the content parsed.
    bool ParseWith(const std::function<void(KVArchive&)>& parse);
    // The rectangles between the character id and the body (and the DefineShape4 flags byte).
    virtual void SerializeRects(KVArchive& ar);
    void CopyShapeFieldsTo(KVRenderShapeDef& copy) const;
    static int32_t MapLookup(const KVIntArray& map, int index);
    static void MapSet(KVIntArray& map, int index, int32_t value);
    void ResetIndexMaps();
    void GrowBounds(const KVPoint& point);
    // Adds a point, widened by the current stroke, to the drawn bounds.
    void GrowDrawnBounds(const KVPoint& point);
    void SetParsed(bool parsed) { m_parsed = parsed ? 1 : 0; }

    KVPointArray m_points;
    KVRenderEdgeList m_edges;
    KVFillStyleArray m_fillStyles;
    KVLineStyleArray m_lineStyles;
    KVIntArray m_fillIndexToPos;
    KVIntArray m_lineIndexToPos;
    KVIntArray m_fillPosToIndex;
    KVIntArray m_linePosToIndex;
    KVPoint m_pen;
    uint8_t m_shapeBoundsIncludeLines = 0;
    uint8_t m_sharePoints = 1;
    int32_t m_currentPoint = -1;
    int32_t m_subPathStart = -1;
    uint32_t m_largestLineWidth = 0;
    KVRect m_edgeBounds;
    KVRect m_drawnBounds;
    // The pen was placed (moveTo, start, clear) and its point is not yet in the drawn bounds.
    bool m_penPlaced = true;
    uint8_t m_shape4Flags = 0;
    int32_t m_currentFill0 = kNoStyle;
    int32_t m_currentFill1 = kNoStyle;
    int32_t m_currentLine = kNoStyle;
    uint32_t m_currentGroup = 0;
    uint8_t m_groupDirty = 0;
    uint8_t m_nonZero = 0;
    uint8_t m_colorsWithAlpha = 0;
    uint8_t m_hasStyles = 0;
    uint8_t m_parsed = 0;
    bool m_parseFailed = false;
};
