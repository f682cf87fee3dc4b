// A picture wrapped for placing: a rectangle shape filled with the bitmap, in a one-frame sprite.
#include <algorithm>
#include <cmath>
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

// A rectangle with a size in both directions (twips).
bool HasArea(const KVRect& rect)
{
    return !rect.IsEmpty() && rect.Width() > 0 && rect.Height() > 0;
}

// The ratio that fits a size into a limit (cover: that fills the limit).
double FitRatio(double limitWidth, double limitHeight, double width, double height, bool cover)
{
    const double x = limitWidth / width;
    const double y = limitHeight / height;
    return cover ? std::max(x, y) : std::min(x, y);
}

} // namespace

KVRenderSpriteDef* KVRenderBitmapDef::CreateSprite(KVRenderDictionary* dictionary, int32_t id,
                                                   const KVString& instanceName, const KVString& exportName,
                                                   const KVRect& contentRect, const KVRect& targetRect, bool force,
                                                   bool cover, bool downsample)
{
    if (!dictionary)
        return nullptr;
    // Held for the whole call. A bitmap that nothing else holds is deleted by the last detach, so
    // nothing may touch it after that.
    AttachInstance();
    KVRenderSpriteDef* sprite =
        WrapInSprite(dictionary, id, instanceName, exportName, contentRect, targetRect, force, cover, downsample);
    DetachInstance();
    return sprite;
}

KVRenderBitmapDef* KVRenderBitmapDef::MakeDownsampledCopy(KVRenderDictionary* dictionary, int32_t spriteId,
                                                          const KVString& exportName, const KVRect& contentRect,
                                                          const KVRect& targetRect, bool force, bool cover)
{
    const KVRenderBitmap* pixels = GetBitmap();
    if (!pixels || !pixels->GetPixels() || !HasArea(targetRect))
        return nullptr;
    const int32_t width = pixels->GetWidth();
    const int32_t height = pixels->GetHeight();
    // A content rectangle larger than the target is shown zoomed out: up to twice the target's
    // pixels are worth keeping.
    double factor = 1.0;
    if (HasArea(contentRect))
        factor = std::max(std::clamp(double(contentRect.Width()) / targetRect.Width(), 1.0, 2.0),
                          std::clamp(double(contentRect.Height()) / targetRect.Height(), 1.0, 2.0));
    const auto budgetWidth = static_cast<int32_t>(targetRect.Width() * factor / kTwips);
    const auto budgetHeight = static_cast<int32_t>(targetRect.Height() * factor / kTwips);
    if (budgetWidth <= 0 || budgetHeight <= 0)
        return nullptr;
    // Only ever smaller: a picture enlarged into a copy would add bytes and no detail.
    const double ratio = FitRatio(budgetWidth, budgetHeight, width, height, cover);
    const bool larger = width > budgetWidth && height > budgetHeight;
    if (ratio >= 1.0 || !(larger || force))
        return nullptr;
    const auto copyWidth = std::max<int32_t>(1, static_cast<int32_t>(std::lround(width * ratio)));
    const auto copyHeight = std::max<int32_t>(1, static_cast<int32_t>(std::lround(height * ratio)));
    KVMemoryDIB full;
    if (!full.CreateFromSpans(pixels->GetPixels(), width, height, false, false))
        return nullptr;
    std::unique_ptr<KVMemoryDIB> scaled =
        full.CreateScaledCopy(copyWidth, copyHeight, false, false, false, 0, KVMemoryDIB::kFilterTriangle);
    if (!scaled)
        return nullptr;
    // Made again for the same name, the copy takes the place of the one before it.
    int32_t copyId = -1;
    if (!exportName.IsEmpty()) {
        auto* previous = dynamic_cast<KVRenderBitmapDef*>(dictionary->LookupName(exportName));
        if (previous && previous != this && (previous->GetOwnerTag() & kOwnerVariant))
            copyId = previous->GetCharacterId();
    }
    if (copyId < 0)
        copyId = dictionary->GetNextFreeId(spriteId);
    if (copyId <= 0 || copyId > 0xFFFF || copyId == spriteId)
        return nullptr;
    KVRenderBitmapDef* copy = CreateBitmapDefinition(copyId, dictionary, *scaled, true);
    if (!copy)
        return nullptr;
    copy->SetOwnerTag(GetOwnerTag() | kOwnerVariant);
    copy->EnableUndo();
    dictionary->SetAt(copyId, copy);
    if (!exportName.IsEmpty())
        dictionary->SetName(exportName, copyId);
    return copy;
}

KVRenderSpriteDef* KVRenderBitmapDef::WrapInSprite(KVRenderDictionary* dictionary, int32_t id,
                                                   const KVString& instanceName, const KVString& exportName,
                                                   const KVRect& contentRect, const KVRect& targetRect, bool force,
                                                   bool cover, bool downsample)
{
    if (downsample) {
        if (KVRenderBitmapDef* copy =
                MakeDownsampledCopy(dictionary, id, exportName, contentRect, targetRect, force, cover))
            return copy->CreateSprite(dictionary, id, instanceName, KVString(), contentRect, targetRect, force, cover,
                                      false);
    }
    const KVRenderBitmap* pixels = GetBitmap();
    const int32_t width = pixels ? pixels->GetWidth() : 0;
    const int32_t height = pixels ? pixels->GetHeight() : 0;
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

    const bool targetSet = HasArea(targetRect);
    double s = 1.0;
    if (width > kLargestSide || height > kLargestSide) {
        const double limitWidth = targetSet ? targetRect.Width() / kTwips : kLargestSide;
        const double limitHeight = targetSet ? targetRect.Height() / kTwips : kLargestSide;
        s = FitRatio(limitWidth, limitHeight, width, height, cover);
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
            const double scale = FitRatio(targetWidth, targetHeight, shapeWidth, shapeHeight, cover);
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
