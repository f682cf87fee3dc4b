// KVRenderDrawPass: shapes drawn under masks, and shapes drawn as masks.
#include "player/display/KVRenderDrawPass.h"

#include "player/raster/KVRasterizer.h"
#include "player/shape/KVRenderShapeDef.h"

bool KVRenderDrawPass::DrawShape(KVRenderShapeDef& shape, KVShapeDrawParams params) const
{
    if (!target.rasterizer)
        return false;
    if (!maskHead) {
        params.clip = clip;
        return KVShapeRasterizer::Draw(shape, target, params);
    }
    // The records count the style groups, which are known once the body is read.
    shape.ParseTagData();
    params.maskMode = true;
    params.clip = maskHead;
    params.maskRecords = KVShapeRasterizer::CreateRasterStyles(shape, *target.rasterizer, params.owner);
    if (!params.maskRecords)
        return false;
    return KVShapeRasterizer::Draw(shape, target, params);
}

KVRasterFillStyle* KVRenderDrawPass::NewMaskHead() const
{
    if (!target.rasterizer)
        return nullptr;
    KVRasterFillStyle* head = target.rasterizer->AllocateRasterStyles(1);
    head->Reset();
    head->key = -1;
    // Inside an outer mask only what both cover shows.
    head->clip = clip;
    return head;
}
