// Bitmap characters made from decoded pictures: JPEG, with the alpha lane deflated beside it.
#pragma once

#include <cstdint>

class KVMemoryDIB;
class KVRenderBitmap;
class KVRenderBitmapDef;
class KVRenderDictionary;

// The pixels of a 24- or 32-bit picture as the engine's upright, premultiplied surface; false for
// another depth or a picture without pixels. A premultiplied picture's colour is taken as it is.
bool PictureToSurface(const KVMemoryDIB& picture, bool premultiplied, KVRenderBitmap& out);

// A new bitmap definition (undo not yet enabled) holding the picture as a JPEG at the quality the
// program makes pictures with; a picture with any pixel that shows through keeps its alpha deflated
// beside the JPEG. Its bounds are its size centred on the origin. Null for another depth, a
// picture without pixels or one larger than a bitmap record can hold.
KVRenderBitmapDef* CreateBitmapDefinition(int32_t id, KVRenderDictionary* dictionary, const KVMemoryDIB& picture,
                                          bool premultiplied = false);
