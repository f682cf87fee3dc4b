// Pictures turned into exported sprites of a dictionary: bitmap, filled rectangle, sprite.
#include <memory>

#include "core/pixels/KVMemoryDIB.h"
#include "player/shape/KVBitmapRectangleShape.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/bitmap/KVRenderBitmapFromDIB.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

constexpr int32_t kTwips = 20;

// Model objects count references only once undo is enabled: enabled before the first is taken.
template <class T>
T* Counted(T* object)
{
    if (object)
        object->EnableUndo();
    return object;
}

} // namespace

KVRenderSpriteDef* KVRenderDictionary::AddImageSprite(const KVMemoryDIB& image, const KVString& name)
{
    // All three ids are found before anything is stored, so a full dictionary is left as it was.
    const int32_t bitmapId = FindFreeId();
    if (bitmapId < 0)
        return nullptr;
    int32_t shapeId = -1;
    int32_t spriteId = -1;
    for (int32_t id = bitmapId + 1; id <= 0xFFFF && spriteId < 0; ++id) {
        if (Lookup(id))
            continue;
        (shapeId < 0 ? shapeId : spriteId) = id;
    }
    if (spriteId < 0)
        return nullptr;
    KVRef<KVRenderBitmapDef> bitmap(Counted(CreateBitmapDefinition(bitmapId, this, image)));
    if (!bitmap)
        return nullptr;
    const KVRect bounds(0, 0, image.GetWidth() * kTwips, image.GetHeight() * kTwips);

    KVRef<KVRenderShapeDef> shape = MakeBitmapRectangleShape(shapeId, bounds, this, bitmapId, bitmap.get(),
                                                             KVRenderMatrix(kTwips << 16, 0, 0, kTwips << 16, 0, 0));

    KVRef<KVRenderSpriteDef> sprite(Counted(new KVRenderSpriteDef(spriteId, 1, this)));
    KVRef<KVRenderPlaceObject> place(
        Counted(new KVRenderPlaceObject(shapeId, 1, KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0))));
    place->UpdateUnnamedFlag();
    sprite->GetFrame(0)->AddTag(place.get());

    SetAt(bitmapId, bitmap.get());
    SetAt(shapeId, shape.get());
    SetAt(spriteId, sprite.get());
    SetName(name, spriteId);
    return sprite.get();
}
