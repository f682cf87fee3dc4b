// The morph shape (DefineMorphShape, DefineMorphShape2): a start shape in the inherited points and
// edges, an end shape with the same edges in the same order, and styles with start and end values.
#pragma once

#include <cstdint>
#include <vector>

#include "player/shape/KVRenderShapeDef.h"

// For the rasterizer: GetEdges()/GetPoints() hold the start shape and GetEndEdges()/GetEndPoints()
// the end shape, edge i of one paired with edge i of the other (styles and groups come from the
// start edge); InterpolateStyles sets every style's current value for a ratio 0..65535.
class KVRenderMorphDef : public KVRenderShapeDef {
    KV_DECLARE_SERIAL(KVRenderMorphDef)
public:
    KVRenderMorphDef();

    KVRenderDefinition* Clone() const override;
    bool ParseTagData() override;
    int AddPoint(const KVPoint& point) override;
    int AddPoints(const KVPoint* points, int n) override;
    void AddEdgeWithCurrentStyles(const KVRenderEdge& edge) override;
    void AddEdgeKeepStyles(const KVRenderEdge& edge) override;
    void Clear(bool resetBounds) override;
    void RefreshStyleState() override;

    void InterpolateStyles(int32_t ratio);
    // Bounds at a ratio: each coordinate between the start and end bounds; GetBoundsAt adds the
    // largest line width on every side.
    void GetShapeBoundsAt(int32_t ratio, KVRect& out) const;
    void GetBoundsAt(int32_t ratio, KVRect& out) const;

    const KVPointArray& GetEndPoints() const { return m_endPoints; }
    const KVRenderEdgeList& GetEndEdges() const { return m_endEdges; }
    const KVRect& GetEndBounds() const { return m_endBounds; }
    void SetEndBounds(const KVRect& bounds) { m_endBounds = bounds; }
    const KVRect& GetEndEdgeBounds() const { return m_endEdgeBounds; }
    void SetEndEdgeBounds(const KVRect& bounds) { m_endEdgeBounds = bounds; }
    void SetBuildingEnd(bool building) { m_buildingEnd = building ? 1 : 0; }

protected:
    void ReadStyleArrays(KVArchive& ar) override;
    std::vector<uint8_t> BuildTagBody(uint16_t kind) const override;
    uint16_t ChooseWriteKind() const override { return GetKind(); }
    void SerializeRects(KVArchive& ar) override;

private:
    KVPointArray m_endPoints;
    KVRenderEdgeList m_endEdges;
    KVRect m_endBounds;
    KVRect m_endEdgeBounds;
    uint8_t m_buildingEnd = 0;
};
