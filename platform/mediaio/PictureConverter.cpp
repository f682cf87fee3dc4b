// PictureConverter: libswscale from BGR24 or BGRA to YUV420P (BT.601, limited range).
#include "platform/mediaio/PictureConverter.h"

#include "platform/mediaio/MediaLibrary.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace kvp {

PictureConverter::~PictureConverter()
{
    sws_freeContext(m_context);
}

bool PictureConverter::ToYUV420(const uint8_t* pixels, ptrdiff_t stride, PackedLayout layout, int width,
                                int height, uint8_t* y, int yStride, uint8_t* cb, uint8_t* cr, int chromaStride)
{
    if (!pixels || !y || !cb || !cr || width <= 0 || height <= 0 || (width & 1) || (height & 1) ||
        stride > INT32_MAX || stride < -INT32_MAX)
        return false;
    InitializeMediaLibrary();
    AVPixelFormat source = layout == PackedLayout::BGR24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGRA;
    m_context = sws_getCachedContext(m_context, width, height, source, width, height, AV_PIX_FMT_YUV420P,
                                     SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!m_context)
        return false;
    const uint8_t* in[4] = {pixels, nullptr, nullptr, nullptr};
    const int inStride[4] = {static_cast<int>(stride), 0, 0, 0};
    uint8_t* out[4] = {y, cb, cr, nullptr};
    const int outStride[4] = {yStride, chromaStride, chromaStride, 0};
    return sws_scale(m_context, in, inStride, 0, height, out, outStride) == height;
}

} // namespace kvp
