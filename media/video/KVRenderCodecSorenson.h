// Sorenson H.263 video (SWF codec id 2, the H.263 variant of FLV video) through the codec library.
#pragma once

#include "media/video/KVRenderCodecVideo.h"
#include "platform/mediaio/VideoDecoder.h"

class KVRenderCodecSorenson : public KVRenderCodecVideo {
public:
    KVRenderCodecSorenson();
    ~KVRenderCodecSorenson() override;

    void Close() override;
    void Open() override;
    KVRect Decode(KVRect& changed, const KVRenderVideoFrame* frame, int32_t frameNumber) override;

private:
    kvp::VideoDecoder m_decoder;
};
