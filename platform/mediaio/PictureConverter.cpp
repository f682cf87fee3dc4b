// PictureConverter: libswscale from BGR24 or BGRA to YUV420P (BT.601, limited range).
#include "platform/mediaio/PictureConverter.h"

#include <cstring>

#include "platform/mediaio/MediaLibrary.h"
#include "platform/mediaio/PackedRows.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace kvp {

namespace {

// Copies `height` rows of `rowBytes` bytes between buffers of different strides.
void CopyRows(const uint8_t* from, ptrdiff_t fromStride, uint8_t* to, ptrdiff_t toStride, size_t rowBytes, int height)
{
    for (int row = 0; row < height; ++row)
        std::memcpy(to + row * toStride, from + row * fromStride, rowBytes);
}

} // namespace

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
    // The scaler reads and writes whole vector blocks past a row's end: it works on padded copies,
    // never on the caller's rows, which may end where the picture does.
    const size_t inRow = size_t(width) * (layout == PackedLayout::BGR24 ? 3 : 4);
    const int inStride = PaddedRowStride(static_cast<int>(inRow));
    const int lumaStride = PaddedRowStride(width);
    const int halfStride = PaddedRowStride(width / 2);
    const size_t inBytes = size_t(inStride) * size_t(height + 1);
    const size_t lumaBytes = size_t(lumaStride) * size_t(height + 1);
    const size_t halfBytes = size_t(halfStride) * size_t(height / 2 + 1);
    m_scratch.assign(inBytes + lumaBytes + 2 * halfBytes + kScalerRowAlignment, 0);
    const auto offset = static_cast<size_t>(-reinterpret_cast<uintptr_t>(m_scratch.data()) % kScalerRowAlignment);
    uint8_t* input = m_scratch.data() + offset;
    uint8_t* luma = input + inBytes;
    uint8_t* blue = luma + lumaBytes;
    uint8_t* red = blue + halfBytes;
    CopyRows(pixels, stride, input, inStride, inRow, height);
    const uint8_t* in[4] = {input, nullptr, nullptr, nullptr};
    const int inStrides[4] = {inStride, 0, 0, 0};
    uint8_t* out[4] = {luma, blue, red, nullptr};
    const int outStride[4] = {lumaStride, halfStride, halfStride, 0};
    if (sws_scale(m_context, in, inStrides, 0, height, out, outStride) != height)
        return false;
    CopyRows(luma, lumaStride, y, yStride, size_t(width), height);
    CopyRows(blue, halfStride, cb, chromaStride, size_t(width / 2), height / 2);
    CopyRows(red, halfStride, cr, chromaStride, size_t(width / 2), height / 2);
    return true;
}

} // namespace kvp
