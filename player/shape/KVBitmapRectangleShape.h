// A rectangle shape filled with a clipped bitmap: how pictures become placeable shapes.
#pragma once

#include <cstdint>

#include "core/undo/KVRef.h"

struct KVRect;
class KVRenderBitmapDef;
class KVRenderDictionary;
struct KVRenderMatrix;
class KVRenderShapeDef;

// The bounds filled with the bitmap (its id and definition) under the fill matrix; the shape is
// built and its tag data written, but not stored in the dictionary.
KVRef<KVRenderShapeDef> MakeBitmapRectangleShape(int32_t shapeId, const KVRect& bounds, KVRenderDictionary* dictionary,
                                                 int32_t bitmapId, KVRenderBitmapDef* bitmap,
                                                 const KVRenderMatrix& fillMatrix);
