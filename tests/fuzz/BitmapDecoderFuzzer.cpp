// Fuzz target: the bitmap tags' decoders (JPEG with and without tables or alpha, lossless) over
// arbitrary bytes. The first byte picks the code; DefineBits and DefineBitsJPEG3 take a split
// point from the next two bytes (tables length or alpha offset).
#include <cstddef>
#include <cstdint>

#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVBitmapDecoder.h"
#include "swf/model/KVRenderTagCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static constexpr uint16_t kKinds[] = {kTagDefineBits, kTagDefineBitsJPEG2, kTagDefineBitsJPEG3,
                                          kTagDefineBitsLossless, kTagDefineBitsLossless2};
    const uint16_t kind = kKinds[data[0] % 5];
    const uint32_t split = static_cast<uint32_t>(data[1] | (data[2] << 8));
    const uint8_t* bytes = data + 3;
    const uint32_t length = static_cast<uint32_t>(size - 3);
    KVRenderBitmap surface;
    if (kind == kTagDefineBits) {
        const uint32_t tables = split < length ? split : length;
        KVBitmapDecoder::Decode(kind, bytes + tables, length - tables, length - tables, bytes, tables, surface);
    } else {
        KVBitmapDecoder::Decode(kind, bytes, length, split, nullptr, 0, surface);
    }
    return 0;
}
