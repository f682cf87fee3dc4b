// MakeBitmapRectangleShape: a rectangle shape filled with a clipped bitmap.
#include "player/shape/KVBitmapRectangleShape.h"

#include <memory>

#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVRenderShapeDef.h"

KVRef<KVRenderShapeDef> MakeBitmapRectangleShape(int32_t shapeId, const KVRect& bounds, KVRenderDictionary* dictionary,
                                                 int32_t bitmapId, KVRenderBitmapDef* bitmap,
                                                 const KVRenderMatrix& fillMatrix)
{
    // Model objects count references only once undo is enabled: enabled before the first is taken.
    auto* created = new KVRenderShapeDef(shapeId, bounds, dictionary);
    created->EnableUndo();
    KVRef<KVRenderShapeDef> shape(created);
    auto fill = std::make_unique<KVFillStyleBitmap>(kFillClippedBitmap);
    fill->m_bitmapId = bitmapId;
    fill->m_bitmap = bitmap;
    fill->m_matrix = fillMatrix;
    shape->AddFillStyle(1, std::move(fill));
    shape->SetFillStyle(true, 1, true);
    shape->TraceRectangle(bounds);
    shape->EndFill();
    shape->RefreshStyleState();
    shape->RebuildTagData();
    return shape;
}
