// Bitmap characters made from decoded pictures: a lossless bitmap with alpha.
#pragma once

#include <cstdint>

class KVMemoryDIB;
class KVRenderBitmapDef;
class KVRenderDictionary;

// A new bitmap definition (undo not yet enabled) holding the picture's pixels, or null when the
// picture has no pixels. Pictures of other depths are converted to 32 bits first.
KVRenderBitmapDef* CreateBitmapDefinition(int32_t id, KVRenderDictionary* dictionary, const KVMemoryDIB& picture);
