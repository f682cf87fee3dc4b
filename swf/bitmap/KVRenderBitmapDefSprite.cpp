// A picture wrapped for placing: a rectangle shape filled with the bitmap, in a one-frame sprite.
#include <algorithm>
#include <memory>

#include "player/shape/KVBitmapRectangleShape.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

constexpr int32_t kTwips = 20;
// Wider or taller pictures are shrunk in the shape itself.
constexpr int32_t kLargestSide = 3200;
constexpr int32_t kUnflaggedClipDepth = -16385;

// Model objects count references only once undo is enabled: enabled before the first is taken.
template <class T>
T* Counted(T* object)
{
    object->EnableUndo();
    return object;
}

int32_t Fixed(double value)
{
    return static_cast<int32_t>(static_cast<float>(value) * 65536.0f);
}

// The shape a variant copy at id places, or -1 when id holds no such copy.
int32_t ShapeOfCopy(KVRenderDictionary* dictionary, int32_t id)
{
    auto* previous = dynamic_cast<KVRenderSpriteDef*>(dictionary->Lookup(id));
    if (!previous || !(previous->GetOwnerTag() & KVRenderDefinition::kOwnerVariant))
        return -1;
    const KVRenderFrame* first = previous->GetFrame(0);
    if (!first || first->GetTagCount() != 1)
        return -1;
    auto* placement = dynamic_cast<KVRenderPlaceObject*>(first->GetTagAt(0));
    if (!placement)
        return -1;
    auto* shape = dynamic_cast<KVRenderShapeDef*>(dictionary->Lookup(placement->m_characterId));
    return shape && (shape->GetOwnerTag() & KVRenderDefinition::kOwnerVariant) ? placement->m_characterId : -1;
}

} // namespace

KVRenderSpriteDef* KVRenderBitmapDef::CreateSprite(KVRenderDictionary* dictionary, int32_t id,
                                                   const KVString& instanceName, const KVRect&,
                                                   const KVRect& targetRect, bool force)
{
    if (!dictionary)
        return nullptr;
    AttachInstance();
    const KVRenderBitmap* pixels = GetBitmap();
    const int32_t width = pixels ? pixels->GetWidth() : 0;
    const int32_t height = pixels ? pixels->GetHeight() : 0;
    DetachInstance();
    if (width <= 0 || height <= 0)
        return nullptr;
    // A copy made again under the same id takes its predecessor's shape slot: a new slot each
    // time would leave the old shape in the dictionary with nothing placing it.
    int32_t shapeId = ShapeOfCopy(dictionary, id);
    for (int32_t candidate = id + 1; candidate <= 0xFFFF && shapeId < 0; ++candidate)
        if (!dictionary->Lookup(candidate))
            shapeId = candidate;
    if (shapeId < 0)
        return nullptr;

    const bool targetSet = !targetRect.IsEmpty() && targetRect.Width() != 0 && targetRect.Height() != 0;
    double s = 1.0;
    if (width > kLargestSide || height > kLargestSide) {
        const double limitWidth = targetSet ? targetRect.Width() / kTwips : kLargestSide;
        const double limitHeight = targetSet ? targetRect.Height() / kTwips : kLargestSide;
        s = std::min(limitWidth / width, limitHeight / height);
    }
    const auto halfWidth = static_cast<int32_t>(10.0 * width * s);
    const auto halfHeight = static_cast<int32_t>(10.0 * height * s);
    const KVRect bounds(-halfWidth, -halfHeight, halfWidth, halfHeight);

    KVRef<KVRenderShapeDef> shape = MakeBitmapRectangleShape(
        shapeId, bounds, dictionary, GetCharacterId(), this,
        KVRenderMatrix(Fixed(kTwips * s), 0, 0, Fixed(kTwips * s), -halfWidth, -halfHeight));
    shape->SetOwnerTag(GetOwnerTag() | kOwnerVariant);
    dictionary->SetAt(shapeId, shape.get());

    auto* sprite = Counted(new KVRenderSpriteDef(id, 1, dictionary));
    sprite->SetClassName(instanceName);
    sprite->SetOwnerTag(GetOwnerTag() | kOwnerVariant);
    KVRef<KVRenderPlaceObject> placement(Counted(new KVRenderPlaceObject));
    placement->m_flags = KVRenderPlaceObject::kHasCharacter | KVRenderPlaceObject::kHasMatrix | KVRenderPlaceObject::kHasName;
    placement->m_characterId = shapeId;
    placement->m_depth = 1;
    placement->m_instanceName = instanceName;
    placement->m_clipDepth = kUnflaggedClipDepth;
    placement->UpdateUnnamedFlag();
    // Fitted into the target, keeping the ratio, when larger than it (or always when forced).
    const int32_t shapeWidth = bounds.Width() / kTwips;
    const int32_t shapeHeight = bounds.Height() / kTwips;
    if (targetSet && shapeWidth > 0 && shapeHeight > 0) {
        const int32_t targetWidth = targetRect.Width() / kTwips;
        const int32_t targetHeight = targetRect.Height() / kTwips;
        if (force || shapeWidth > targetWidth || shapeHeight > targetHeight) {
            const double scale = std::min(static_cast<double>(targetWidth) / shapeWidth,
                                          static_cast<double>(targetHeight) / shapeHeight);
            placement->m_matrix.SetScale(Fixed(scale), Fixed(scale));
        }
    }
    KVRect spriteBounds;
    placement->m_matrix.TransformRect(spriteBounds, bounds);
    sprite->SetBounds(spriteBounds);
    if (KVRenderFrame* first = sprite->GetFrame(0))
        first->AddTag(placement.get());
    dictionary->SetAt(id, sprite);
    return sprite;
}
