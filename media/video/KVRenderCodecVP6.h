// On2 VP6 video of SWF codec ids 4 and 5 (with an alpha channel) through the codec library.
#pragma once

#include "media/video/KVRenderCodecVideo.h"
#include "platform/mediaio/VideoDecoder.h"

class KVRenderCodecVP6 : public KVRenderCodecVideo {
public:
    KVRenderCodecVP6();
    ~KVRenderCodecVP6() override;

    void Close() override;
    // Opens the alpha decoder when the alpha flag is set; the frame size becomes the coded size.
    void Open() override;
    KVRect Decode(KVRect& changed, const KVRenderVideoFrame* frame, int32_t frameNumber) override;

private:
    kvp::VideoDecoder m_decoder;
};
