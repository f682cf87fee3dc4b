// VideoDecoder: libavcodec's FLV1, VP6F and VP6A decoders behind one small call, pictures
// converted to BGRA by libswscale.
#include "platform/mediaio/VideoDecoder.h"

#include <cstring>

#include "platform/mediaio/InverseTransform.h"
#include "platform/mediaio/MediaLibrary.h"
#include "platform/mediaio/PackedRows.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace kvp {

namespace {

AVCodecID CodecId(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::SorensonH263:
        return AV_CODEC_ID_FLV1;
    case VideoCodec::VP6:
        return AV_CODEC_ID_VP6F;
    case VideoCodec::VP6Alpha:
        return AV_CODEC_ID_VP6A;
    }
    return AV_CODEC_ID_NONE;
}

bool IsYUV420(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVA420P || format == AV_PIX_FMT_YUVJ420P;
}

} // namespace

size_t VideoDecoder::MinimumPacketSize(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::SorensonH263:
        return 6;   // start code, version, reference, a standard size, type, quantiser
    case VideoCodec::VP6:
        return 2;   // frame header byte and the start of the range-coded data
    case VideoCodec::VP6Alpha:
        return 5;   // 24-bit offset of the alpha data, then a VP6 frame
    }
    return 1;
}

VideoDecoder::~VideoDecoder()
{
    Close();
}

bool VideoDecoder::Open(VideoCodec codec, int width, int height, bool strict)
{
    Close();
    InitializeMediaLibrary();
    const AVCodec* decoder = avcodec_find_decoder(CodecId(codec));
    if (!decoder)
        return false;
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    if (!context)
        return false;
    if (width > 0 && height > 0 && av_image_check_size(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                                       0, nullptr) == 0) {
        context->width = width;
        context->height = height;
    }
    context->thread_count = 1;
    context->max_pixels = kMaxPicturePixels;
    // H.263 pictures are rebuilt with the same inverse transform as our encoder's reconstruction.
    if (codec == VideoCodec::SorensonH263)
        context->idct_algo = SorensonIdctAlgorithm();
    if (strict)
        context->err_recognition = AV_EF_EXPLODE | AV_EF_BITSTREAM | AV_EF_BUFFER;
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame || avcodec_open2(context, decoder, nullptr) < 0) {
        avcodec_free_context(&context);
        Close();
        return false;
    }
    m_context = context;
    m_codec = codec;
    m_strict = strict;
    return true;
}

void VideoDecoder::Close()
{
    avcodec_free_context(&m_context);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    m_bgra.clear();
    m_bgra.shrink_to_fit();
    m_input.clear();
    m_width = m_height = 0;
    m_hasAlpha = false;
}

VideoDecoder::Result VideoDecoder::Decode(const uint8_t* data, size_t size)
{
    if (!m_context)
        return Result::Error;
    av_frame_unref(m_frame);
    if (!data || size < MinimumPacketSize(m_codec) || size > static_cast<size_t>(INT32_MAX) - 64)
        return Result::Error;
    m_input.assign(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(m_input.data(), data, size);
    av_packet_unref(m_packet);
    m_packet->data = m_input.data();
    m_packet->size = static_cast<int>(size);
    int sent = avcodec_send_packet(m_context, m_packet);
    m_packet->data = nullptr;
    m_packet->size = 0;
    Result result = sent < 0 && sent != AVERROR(EAGAIN) ? Result::Error : ReceivePicture();
    // A refused packet may stay queued inside the library and fail the next one too: start clean.
    if (result == Result::Error)
        avcodec_flush_buffers(m_context);
    return result;
}

VideoDecoder::Result VideoDecoder::ReceivePicture()
{
    int received = avcodec_receive_frame(m_context, m_frame);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
        return Result::NoPicture;
    if (received < 0)
        return Result::Error;
    if (m_strict && (m_frame->decode_error_flags != 0 || (m_frame->flags & AV_FRAME_FLAG_CORRUPT) != 0))
        return Result::Error;
    if (!ConvertPicture())
        return Result::Error;
    return Result::Picture;
}

bool VideoDecoder::ConvertPicture()
{
    int width = m_frame->width;
    int height = m_frame->height;
    if (width <= 0 || height <= 0)
        return false;
    auto format = static_cast<AVPixelFormat>(m_frame->format);
    m_scaler = sws_getCachedContext(m_scaler, width, height, format, width, height, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    m_bgra.resize(size_t(width) * size_t(height) * 4);
    if (!ScaleToPackedRows(m_scaler, m_frame->data, m_frame->linesize, height, width, height, 4, m_scaled,
                           m_bgra.data()))
        return false;
    m_width = width;
    m_height = height;
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    m_hasAlpha = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    return true;
}

const uint8_t* VideoDecoder::GetPlane(int index) const
{
    if (!m_frame || index < 0 || index > 2 || !IsYUV420(m_frame->format))
        return nullptr;
    return m_frame->data[index];
}

int VideoDecoder::GetPlaneStride(int index) const
{
    if (!GetPlane(index))
        return 0;
    return m_frame->linesize[index];
}

} // namespace kvp
