// Bitmap characters made from decoded pictures: premultiplied ARGB rows, zlib-compressed, as the
// lossless bitmap record with alpha stores them.
#include "swf/bitmap/KVRenderBitmapFromDIB.h"

#include <vector>

#include <zlib.h>

#include "core/pixels/KVMemoryDIB.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderTagCode.h"

KVRenderBitmapDef* CreateBitmapDefinition(int32_t id, KVRenderDictionary* dictionary, const KVMemoryDIB& picture)
{
    if (!picture.IsValid() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0 || picture.GetWidth() > 0xFFFF ||
        picture.GetHeight() > 0xFFFF)
        return nullptr;
    const int depth = picture.GetBitCount();
    if (depth != 24 && depth != 32)
        return nullptr;
    const size_t step = depth / 8;
    const int32_t width = picture.GetWidth();
    const int32_t height = picture.GetHeight();
    std::vector<uint8_t> argb;
    argb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = picture.GetScanLine(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * step;
            const uint32_t a = step == 4 ? p[3] : 255;
            argb.push_back(static_cast<uint8_t>(a));
            argb.push_back(static_cast<uint8_t>((p[2] * a + 127) / 255));
            argb.push_back(static_cast<uint8_t>((p[1] * a + 127) / 255));
            argb.push_back(static_cast<uint8_t>((p[0] * a + 127) / 255));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(argb.size()));
    std::vector<uint8_t> data(5 + packedSize);
    data[0] = 5; // 32-bit ARGB
    data[1] = static_cast<uint8_t>(width);
    data[2] = static_cast<uint8_t>(width >> 8);
    data[3] = static_cast<uint8_t>(height);
    data[4] = static_cast<uint8_t>(height >> 8);
    if (compress2(data.data() + 5, &packedSize, argb.data(), static_cast<uLong>(argb.size()), Z_BEST_SPEED) != Z_OK)
        return nullptr;
    data.resize(5 + packedSize);
    auto* definition = new KVRenderBitmapDef(id, dictionary, kTagDefineBitsLossless2, 0);
    definition->SetTagData(data.data(), static_cast<uint32_t>(data.size()));
    definition->SetBounds(KVRect(0, 0, width * 20, height * 20));
    return definition;
}
