// KVRenderVideoStreamDef: the stream header, its frame table and the wrapper sprite.
#include "swf/tags/KVRenderVideoStreamDef.h"

#include <algorithm>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

KV_IMPLEMENT_SERIAL(KVRenderVideoStreamDef, KVRenderDefinition, kTagDefineVideoStream, kKVTagSchema)

namespace {

constexpr int32_t kVideoDepth = 1;
constexpr int32_t kUnflaggedVideoClipDepth = -16385;
constexpr int32_t kTwipsPerPixel = 20;

// A placement that moves the object at the video's depth to a frame of the stream.
KVRenderPlaceObject* MakeRatioPlacement(int32_t frameNumber)
{
    auto* placement = new KVRenderPlaceObject;
    placement->m_flags = KVRenderPlaceObject::kMove | KVRenderPlaceObject::kHasRatio;
    placement->m_depth = kVideoDepth;
    placement->m_ratio = frameNumber;
    placement->EnableUndo();
    return placement;
}

} // namespace

KVRenderVideoStreamDef::KVRenderVideoStreamDef(int32_t id, KVRenderDictionary* dictionary, uint16_t frameCount,
                                               uint16_t width, uint16_t height)
{
    SetKind(kTagDefineVideoStream);
    SetCharacterId(id);
    SetDictionary(dictionary);
    m_frames.resize(frameCount);
    SetSize(width, height);
}

KVRenderVideoStreamDef::~KVRenderVideoStreamDef() = default;

void KVRenderVideoStreamDef::SetSize(uint16_t width, uint16_t height)
{
    m_width = width;
    m_height = height;
    SetBounds(KVRect(0, 0, kTwipsPerPixel * width, kTwipsPerPixel * height));
}

void KVRenderVideoStreamDef::Serialize(KVArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(std::min<size_t>(m_frames.size(), UINT16_MAX)));
        ar.WriteWord(m_width);
        ar.WriteWord(m_height);
        ar.WriteByte(m_videoFlags);
        ar.WriteByte(m_codecId);
        return;
    }
    const uint16_t frameCount = ar.ReadWord();
    const uint16_t width = ar.ReadWord();
    const uint16_t height = ar.ReadWord();
    m_videoFlags = ar.ReadByte();
    m_codecId = ar.ReadByte();
    m_frames.clear();
    m_frames.resize(frameCount);
    SetSize(width, height);
}

KVRenderDefinition* KVRenderVideoStreamDef::Clone() const
{
    auto* copy = new KVRenderVideoStreamDef;
    copy->CopyFrom(*this);
    copy->m_codecId = m_codecId;
    copy->m_videoFlags = m_videoFlags;
    copy->SetSize(m_width, m_height);
    copy->m_frames.resize(m_frames.size());
    return copy;
}

void KVRenderVideoStreamDef::StoreFrame(KVRenderVideoFrame* frame, int32_t frameNumber)
{
    if (frameNumber < 0)
        return;
    if (static_cast<size_t>(frameNumber) >= m_frames.size())
        m_frames.resize(static_cast<size_t>(frameNumber) + 1);
    m_frames[static_cast<size_t>(frameNumber)].reset(frame);
}

KVRenderVideoFrame* KVRenderVideoStreamDef::GetFrame(int32_t n) const
{
    if (n < 0 || static_cast<size_t>(n) >= m_frames.size())
        return nullptr;
    return m_frames[static_cast<size_t>(n)].get();
}

void KVRenderVideoStreamDef::AddFrame(KVRenderVideoFrame* frame, int32_t frameNumber, KVRenderSpriteDef* sprite)
{
    StoreFrame(frame, frameNumber);
    if (!sprite || !frame)
        return;
    KVRenderFrame* target = sprite->GetFrame(frameNumber);
    if (!target)
        return;
    if (frameNumber >= 1)
        target->AddTag(MakeRatioPlacement(frameNumber));
    target->AddTag(frame);
}

KVRenderSpriteDef* KVRenderVideoStreamDef::CreateSprite(KVRenderDictionary* dictionary, int32_t id,
                                                        const KVString& instanceName, const KVString&,
                                                        const KVRect&, const KVRect& targetRect, bool force, bool,
                                                        bool)
{
    auto* sprite = new KVRenderSpriteDef(id, GetFrameCount(), dictionary);
    sprite->EnableUndo();
    sprite->SetClassName(instanceName);
    sprite->SetOwnerTag(GetOwnerTag() | kOwnerVariant);

    auto* placement = new KVRenderPlaceObject;
    placement->m_flags = KVRenderPlaceObject::kHasCharacter | KVRenderPlaceObject::kHasMatrix
        | KVRenderPlaceObject::kHasName;
    placement->m_characterId = GetCharacterId();
    placement->m_depth = kVideoDepth;
    placement->m_instanceName = instanceName;
    placement->m_clipDepth = kUnflaggedVideoClipDepth;
    placement->UpdateUnnamedFlag();
    placement->EnableUndo();

    const int32_t targetWidth = targetRect.Width() / kTwipsPerPixel;
    const int32_t targetHeight = targetRect.Height() / kTwipsPerPixel;
    const bool targetSet = !targetRect.IsEmpty() && targetRect.Width() != 0 && targetRect.Height() != 0;
    if (targetSet && m_width != 0 && m_height != 0 && (force || m_width > targetWidth || m_height > targetHeight)) {
        const float scale = std::min(static_cast<float>(targetWidth) / static_cast<float>(m_width),
                                     static_cast<float>(targetHeight) / static_cast<float>(m_height));
        const int32_t fixed = static_cast<int32_t>(scale * 65536.0f);
        placement->m_matrix.SetScale(fixed, fixed);
    }
    KVRect bounds;
    placement->m_matrix.TransformRect(bounds, GetBoundsRect());
    sprite->SetBounds(bounds);

    if (KVRenderFrame* first = sprite->GetFrame(0)) {
        first->AddTag(placement);
        if (KVRenderVideoFrame* tag = GetFrame(0))
            first->AddTag(tag);
    } else {
        placement->AddRef();
        placement->Release();
    }
    for (int32_t n = 1; n < GetFrameCount(); ++n) {
        KVRenderVideoFrame* tag = GetFrame(n);
        KVRenderFrame* frame = sprite->GetFrame(n);
        if (!tag || !frame)
            continue;
        frame->AddTag(MakeRatioPlacement(n));
        frame->AddTag(tag);
    }
    if (dictionary)
        dictionary->SetAt(id, sprite);
    return sprite;
}
