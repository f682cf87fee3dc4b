// libFuzzer target of the video decoders: any frame bytes decode into the surface or are refused,
// without reading past the frame or writing past the surface.
// Input: byte 0 the codec (0 Sorenson H.263, 1 VP6, 2 VP6 with alpha), bytes 1 and 2 the surface
// width and height (0 included), then frames, each a little-endian 16-bit length and its bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/video/KVRenderCodecSorenson.h"
#include "media/video/KVRenderCodecVP6.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/tags/KVRenderVideoFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    std::unique_ptr<KVRenderCodecVideo> codec;
    switch (data[0] % 3) {
    case 0:
        codec = std::make_unique<KVRenderCodecSorenson>();
        break;
    case 1:
        codec = std::make_unique<KVRenderCodecVP6>();
        break;
    default:
        codec = std::make_unique<KVRenderCodecVP6>();
        codec->SetFlags(KVRenderCodecVideo::kFlagAlpha);
        break;
    }
    KVRenderBitmap surface;
    surface.SetSize(data[1], data[2]);
    codec->SetTarget(&surface);
    codec->Open();
    size_t position = 3;
    int32_t frameNumber = 0;
    while (position + 2 <= size) {
        size_t length = data[position] | size_t{data[position + 1]} << 8;
        position += 2;
        if (length > size - position)
            length = size - position;
        KVRenderVideoFrame frame(data + position, static_cast<uint32_t>(length), 1, frameNumber);
        KVRect changed;
        codec->Decode(changed, &frame, frameNumber++);
        position += length;
    }
    codec->Close();
    return 0;
}
