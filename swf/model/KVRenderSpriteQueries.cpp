// KVRenderSpriteDef: what the first frame shows (wrappers of images and videos), fitting, wrapping.
#include <algorithm>

#include "player/shape/KVRenderShapeDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderVideoFrame.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

namespace {

bool IsPlain(const KVRenderPlaceObject& place)
{
    return place.m_matrix.IsIdentity() && place.m_colorTransform.IsIdentity();
}

// The uniform scale that fits the content into the target, as 16.16 (through single precision).
float FitScale(float contentWidth, float contentHeight, float targetWidth, float targetHeight)
{
    if (contentWidth / contentHeight >= targetWidth / targetHeight)
        return targetWidth / contentWidth;
    return targetHeight / contentHeight;
}

bool IsUnsetOrFlat(const KVRect& rect)
{
    return rect.IsEmpty() || rect.Width() == 0 || rect.Height() == 0;
}

// Walks the video streams a frame places, passing sound stream heads, video frames and placements
// of characters the dictionary lacks; visit(stream, place) returns true to stop there. False when
// the frame holds anything else before the walk stops.
template <class Visit>
bool ScanVideoPlacements(KVRenderFrame& frame, KVRenderDictionary* dictionary, Visit visit)
{
    KVPOSITION pos = frame.GetTags().GetHeadPosition();
    while (pos) {
        auto* tag = static_cast<KVRenderControlTag*>(frame.GetTags().GetNext(pos));
        uint32_t code = tag->GetClassID();
        if (code == kTagSoundStreamHead || code == kTagSoundStreamHead2 || code == kTagVideoFrame)
            continue;
        auto* place = dynamic_cast<KVRenderPlaceObject*>(tag);
        if (code != kTagPlaceObject2 || !place)
            return false;
        KVRenderDefinition* shown = dictionary ? dictionary->Lookup(place->m_characterId) : nullptr;
        if (!shown)
            continue;
        auto* stream = dynamic_cast<KVRenderVideoStreamDef*>(shown);
        if (!stream)
            return false;
        if (visit(*stream, *place))
            return true;
    }
    return true;
}

} // namespace

void KVRenderSpriteDef::LinkVideoFrame(KVRenderVideoFrame* frame, KVRenderDictionary* dictionary)
{
    if (auto* stream = dynamic_cast<KVRenderVideoStreamDef*>(dictionary->Lookup(frame->m_streamId)))
        stream->StoreFrame(frame, frame->m_frameNumber);
}

KVRenderDefinition* KVRenderSpriteDef::FindVideoStream() const
{
    KVRenderFrame* first = GetFrame(0);
    if (!first)
        return nullptr;
    KVRenderDefinition* found = nullptr;
    ScanVideoPlacements(*first, GetDictionary(),
                        [&](KVRenderVideoStreamDef& stream, const KVRenderPlaceObject& place) {
                            if (IsPlain(place))
                                found = &stream;
                            return found != nullptr;
                        });
    return found;
}

bool KVRenderSpriteDef::IsImageWrapper() const
{
    KVRenderFrame* first = GetFrame(0);
    KVRenderDictionary* dictionary = GetDictionary();
    if (!first || !dictionary)
        return false;
    int images = 0;
    KVPOSITION pos = first->GetTags().GetHeadPosition();
    while (pos) {
        auto* tag = static_cast<KVRenderControlTag*>(first->GetTags().GetNext(pos));
        if (tag->GetClassID() == kTagSoundStreamHead2)
            continue;
        auto* place = dynamic_cast<KVRenderPlaceObject*>(tag);
        if (tag->GetClassID() != kTagPlaceObject2 || !place)
            return false;
        auto* shape = dynamic_cast<KVRenderShapeDef*>(dictionary->Lookup(place->m_characterId));
        if (!shape || !shape->IsBitmapRectangle() || !IsPlain(*place))
            return false;
        ++images;
    }
    return images > 0;
}

bool KVRenderSpriteDef::IsVideoWrapper() const
{
    KVRenderFrame* first = GetFrame(0);
    if (!first)
        return false;
    bool video = false;
    const bool onlyVideo =
        ScanVideoPlacements(*first, GetDictionary(), [&](KVRenderVideoStreamDef&, const KVRenderPlaceObject&) {
            video = true;
            return false;
        });
    return onlyVideo && video;
}

void KVRenderSpriteDef::AccumulateFrameCounts(int32_t& max, int32_t& total, KVRenderDictionary* dictionary) const
{
    max = std::max(max, GetFrameCount());
    total += GetFrameCount();
    if (!dictionary)
        return;
    for (const auto& frame : m_frames) {
        KVPOSITION pos = frame->GetTags().GetHeadPosition();
        while (pos) {
            auto* place = dynamic_cast<KVRenderPlaceObject*>(frame->GetTags().GetNext(pos));
            if (!place || place->GetClassID() != kTagPlaceObject2)
                continue;
            auto* sprite = dynamic_cast<KVRenderSpriteDef*>(dictionary->Lookup(place->m_characterId));
            // A sprite that places itself, directly or not, would never end.
            if (sprite && sprite != this && total < (1 << 30))
                sprite->AccumulateFrameCounts(max, total, dictionary);
        }
    }
}

bool KVRenderSpriteDef::FitToRect(const KVRect& content, const KVRect& target)
{
    KVRenderFrame* first = GetFrame(0);
    auto* place = first ? dynamic_cast<KVRenderPlaceObject*>(first->GetTagAt(0)) : nullptr;
    if (!place || IsUnsetOrFlat(target) || content.IsEmpty() || content.IsPoint() || content.Width() == 0 ||
        content.Height() == 0)
        return false;
    if (content.Width() <= target.Width() && content.Height() <= target.Height())
        return true;
    float s = FitScale(static_cast<float>(content.Width()), static_cast<float>(content.Height()),
                       static_cast<float>(target.Width()), static_cast<float>(target.Height()));
    float cx = (static_cast<float>(content.left) + static_cast<float>(content.right)) / 2.0f;
    float cy = (static_cast<float>(content.top) + static_cast<float>(content.bottom)) / 2.0f;
    int32_t scale = static_cast<int32_t>(s * 65536.0f);
    place->m_matrix = KVRenderMatrix(scale, 0, 0, scale, static_cast<int32_t>(-cx * s), static_cast<int32_t>(-cy * s));
    return true;
}

KVRenderSpriteDef* KVRenderSpriteDef::CreateSprite(KVRenderDictionary* dictionary, int32_t id,
                                                   const KVString& instanceName, const KVString&,
                                                   const KVRect& contentRect, const KVRect& targetRect, bool force,
                                                   bool, bool)
{
    if (!dictionary)
        return nullptr;
    // Held while the wrapper is built, as a display object would hold it.
    AttachInstance();
    auto* sprite = new KVRenderSpriteDef(id, 1, dictionary);
    sprite->EnableUndo();
    sprite->SetOwnerTag(GetOwnerTag() | kOwnerVariant);

    auto* place = new KVRenderPlaceObject();
    place->SetCode(kTagPlaceObject2);
    place->m_flags = KVRenderPlaceObject::kHasCharacter | KVRenderPlaceObject::kHasMatrix | KVRenderPlaceObject::kHasName;
    place->m_characterId = GetCharacterId();
    place->m_depth = 1;
    place->m_instanceName = instanceName;
    place->m_clipDepth = -16385;
    place->EnableUndo();

    KVRect content = contentRect;
    if (content.IsEmpty()) {
        if (auto* stream = dynamic_cast<KVRenderVideoStreamDef*>(FindVideoStream()))
            content = KVRect(0, 0, stream->GetWidth(), stream->GetHeight());
    }
    if (!IsUnsetOrFlat(targetRect) && !IsUnsetOrFlat(content)) {
        int32_t targetWidth = targetRect.Width() / 20;
        int32_t targetHeight = targetRect.Height() / 20;
        if (targetWidth > 0 && targetHeight > 0 &&
            (content.Width() > targetWidth || content.Height() > targetHeight || force)) {
            float s = FitScale(static_cast<float>(content.Width()), static_cast<float>(content.Height()),
                               static_cast<float>(targetWidth), static_cast<float>(targetHeight));
            float cx = (static_cast<float>(content.left) + static_cast<float>(content.right)) / 2.0f;
            float cy = (static_cast<float>(content.top) + static_cast<float>(content.bottom)) / 2.0f;
            int32_t scale = static_cast<int32_t>(s * 65536.0f);
            place->m_matrix = KVRenderMatrix(scale, 0, 0, scale, static_cast<int32_t>(-cx * s * 20.0f),
                                             static_cast<int32_t>(-cy * s * 20.0f));
        }
    }
    KVRect bounds;
    place->m_matrix.TransformRect(bounds, GetBoundsRect());
    sprite->SetBounds(bounds);
    sprite->GetFrame(0)->AddTag(place);
    dictionary->SetAt(id, sprite);
    DetachInstance();
    return sprite;
}
