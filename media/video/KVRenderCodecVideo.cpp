// KVRenderCodecVideo: target surface, frame payloads and the picture copy shared by the decoders.
#include "media/video/KVRenderCodecVideo.h"

#include <algorithm>

#include "core/pixels/KVCompositeKernels.h"
#include "platform/mediaio/MediaLibrary.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/tags/KVRenderVideoFrame.h"

void KVRenderCodecVideo::Initialize()
{
    kvp::InitializeMediaLibrary();
}

KVRenderCodecVideo::~KVRenderCodecVideo() = default;

KVRect KVRenderCodecVideo::Decode(KVRect& changed, const KVRenderVideoFrame* frame, int32_t frameNumber)
{
    changed = m_changed;
    return m_changed;
}

void KVRenderCodecVideo::SetTarget(KVRenderBitmap* target)
{
    m_target = target;
    if (!target)
        return;
    m_frameWidth = static_cast<uint16_t>(std::clamp(target->GetWidth(), 0, 0xFFFF));
    m_frameHeight = static_cast<uint16_t>(std::clamp(target->GetHeight(), 0, 0xFFFF));
}

bool KVRenderCodecVideo::HasFrameSize() const
{
    return m_target && m_target->GetPixels() && m_frameWidth != 0 && m_frameHeight != 0;
}

bool KVRenderCodecVideo::TakePayload(const KVRenderVideoFrame* frame)
{
    m_lastPayload = nullptr;
    m_lastPayloadSize = 0;
    if (!frame || !frame->GetData() || frame->GetFrameByteCount() == 0)
        return false;
    m_lastPayload = frame->GetData();
    m_lastPayloadSize = frame->GetFrameByteCount();
    return true;
}

void KVRenderCodecVideo::CopyPicture(const uint8_t* bgra, int32_t width, int32_t height, bool premultiply)
{
    KVRenderBitmap& target = *m_target;
    if (!target.GetPixels())
        return;
    const int32_t rows = std::min({height, int32_t{m_frameHeight}, target.GetHeight()});
    const int32_t columns = std::min({width, int32_t{m_frameWidth}, target.GetWidth()});
    bool transparent = false;
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* in = bgra + size_t(y) * size_t(width) * 4;
        KVSpanPixel* out = target.GetRow(y);
        for (int32_t x = 0; x < columns; ++x, in += 4) {
            out[x] = MakeSpanPixel(in[0], in[1], in[2], in[3]);
            transparent |= in[3] != 255;
        }
    }
    uint16_t flags = static_cast<uint16_t>(target.GetFlags() & ~KVRenderBitmap::kFlagTransparent);
    if (premultiply && transparent) {
        flags |= KVRenderBitmap::kFlagTransparent;
        // Only what this picture wrote: pixels left from an earlier picture are premultiplied already.
        for (int32_t y = 0; y < rows; ++y)
            PremultiplySpan(target.GetRow(y), columns);
    }
    target.SetFlags(flags);
}
