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
// The first id of the top range, which the high range stops before.
constexpr int32_t kTopIdsStart = 49152;
// Sent once for every picture added.
constexpr KVChangeCode kImageSpriteAdded = 10200;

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
    // Ids the program adds come from the high range. All three are found before anything is
    // stored, so a full range leaves the dictionary as it was.
    const int32_t bitmapId = FindFreeHighId();
    if (bitmapId < 0)
        return nullptr;
    int32_t shapeId = -1;
    int32_t spriteId = -1;
    for (int32_t id = bitmapId + 1; id < kTopIdsStart && spriteId < 0; ++id) {
        if (Lookup(id))
            continue;
        (shapeId < 0 ? shapeId : spriteId) = id;
    }
    if (spriteId < 0)
        return nullptr;
    KVRef<KVRenderBitmapDef> bitmap(Counted(CreateBitmapDefinition(bitmapId, this, image)));
    if (!bitmap)
        return nullptr;
    // The sprite shows the picture from its top-left corner: the themes place snapshots and strips
    // by that corner.
    const KVRect bounds(0, 0, image.GetWidth() * kTwips, image.GetHeight() * kTwips);

    KVRef<KVRenderShapeDef> shape = MakeBitmapRectangleShape(shapeId, bounds, this, bitmapId, bitmap.get(),
                                                             KVRenderMatrix(kTwips << 16, 0, 0, kTwips << 16, 0, 0));

    KVRef<KVRenderSpriteDef> sprite(Counted(new KVRenderSpriteDef(spriteId, 1, this)));
    KVRef<KVRenderPlaceObject> place(
        Counted(new KVRenderPlaceObject(shapeId, 1, KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0))));
    place->UpdateUnnamedFlag();
    sprite->GetFrame(0)->AddTag(place.get());
    sprite->SetBounds(bounds);

    SetAt(bitmapId, bitmap.get());
    SetAt(shapeId, shape.get());
    SetAt(spriteId, sprite.get());
    SetName(name, spriteId);
    // Written with the first frame, as the themes attach it from there.
    sprite->ModifyDefinitionFlags(0, KVRenderDefinition::kExported | KVRenderDefinition::kExportedFirstFrame);
    // One step of the progress a document shows while it adds pictures.
    NotifyChange(kImageSpriteAdded, KVChangeArgOf(&name));
    return sprite.get();
}
