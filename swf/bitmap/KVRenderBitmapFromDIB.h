// Bitmap characters made from decoded pictures: a lossless bitmap with alpha.
#pragma once

#include <cstdint>

class KVMemoryDIB;
class KVRenderBitmapDef;
class KVRenderDictionary;

// A new bitmap definition (undo not yet enabled) holding the pixels of a 24- or 32-bit picture;
// null for another depth or a picture without pixels.
KVRenderBitmapDef* CreateBitmapDefinition(int32_t id, KVRenderDictionary* dictionary, const KVMemoryDIB& picture);
