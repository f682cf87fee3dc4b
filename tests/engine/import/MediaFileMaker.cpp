// Writes small media files through libavformat and libavcodec for the import tests.
#include "tests/engine/import/MediaFileMaker.h"

#include <cmath>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace kvtest {

namespace {

struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = nullptr;

    ~Output()
    {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_packet_free(&packet);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

bool Fail(const char* what)
{
    std::fprintf(stderr, "MakeMediaFile: %s\n", what);
    return false;
}

bool Drain(Output& out, AVCodecContext* context, AVStream* stream)
{
    for (;;) {
        const int result = avcodec_receive_packet(context, out.packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        av_packet_rescale_ts(out.packet, context->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out.format, out.packet) < 0)
            return false;
    }
}

bool Send(Output& out, AVCodecContext* context, AVStream* stream, const AVFrame* frame)
{
    return avcodec_send_frame(context, frame) >= 0 && Drain(out, context, stream);
}

AVCodecContext* OpenEncoder(Output& out, const std::string& name, AVStream*& stream,
                            void (*setup)(AVCodecContext*, const MediaFileRecipe&, const AVCodec*),
                            const MediaFileRecipe& recipe)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    setup(context, recipe, codec);
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    stream = avformat_new_stream(out.format, nullptr);
    avcodec_parameters_from_context(stream->codecpar, context);
    stream->time_base = context->time_base;
    return context;
}

void SetUpVideo(AVCodecContext* context, const MediaFileRecipe& recipe, const AVCodec* codec)
{
    context->width = recipe.width;
    context->height = recipe.height;
    context->time_base = AVRational{1, recipe.frameRate};
    context->framerate = AVRational{recipe.frameRate, 1};
    context->gop_size = 4;
    context->bit_rate = 400000;
    context->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    if (codec->id == AV_CODEC_ID_RAWVIDEO)
        context->pix_fmt = AV_PIX_FMT_BGR24;
}

void SetUpAudio(AVCodecContext* context, const MediaFileRecipe& recipe, const AVCodec* codec)
{
    context->sample_rate = recipe.sampleRate;
    av_channel_layout_default(&context->ch_layout, recipe.channels);
    context->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    context->time_base = AVRational{1, recipe.sampleRate};
    context->bit_rate = 64000;
}

bool WriteVideo(Output& out, const MediaFileRecipe& recipe)
{
    AVFrame* frame = av_frame_alloc();
    frame->format = out.video->pix_fmt;
    frame->width = recipe.width;
    frame->height = recipe.height;
    bool ok = av_frame_get_buffer(frame, 0) >= 0;
    SwsContext* scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_BGR24, recipe.width, recipe.height,
                                        out.video->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    std::vector<uint8_t> bgr(size_t(recipe.width) * recipe.height * 3);
    for (int n = 0; ok && scaler && n < recipe.frames; ++n) {
        for (int y = 0; y < recipe.height; ++y)
            for (int x = 0; x < recipe.width; ++x)
                TestPicturePixel(x, y, n, recipe.width, &bgr[(size_t(y) * recipe.width + x) * 3]);
        const uint8_t* planes[1] = {bgr.data()};
        const int strides[1] = {recipe.width * 3};
        ok = av_frame_make_writable(frame) >= 0
            && sws_scale(scaler, planes, strides, 0, recipe.height, frame->data, frame->linesize) == recipe.height;
        frame->pts = n;
        ok = ok && Send(out, out.video, out.videoStream, frame);
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    return ok && scaler && Send(out, out.video, out.videoStream, nullptr);
}

bool WriteAudio(Output& out, const MediaFileRecipe& recipe)
{
    const int total = int(recipe.seconds * recipe.sampleRate);
    const int chunk = out.audio->frame_size > 0 ? out.audio->frame_size : 1024;
    SwrContext* resampler = nullptr;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, recipe.channels);
    bool ok = swr_alloc_set_opts2(&resampler, &layout, out.audio->sample_fmt, recipe.sampleRate, &layout,
                                  AV_SAMPLE_FMT_S16, recipe.sampleRate, 0, nullptr) >= 0
        && swr_init(resampler) >= 0;
    AVFrame* frame = av_frame_alloc();
    std::vector<int16_t> tone(size_t(chunk) * recipe.channels);
    for (int done = 0; ok && done < total; done += chunk) {
        const int count = std::min(chunk, total - done);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < recipe.channels; ++c)
                tone[size_t(i) * recipe.channels + c] =
                    int16_t(8000 * std::sin(2 * 3.14159265358979 * (440 + 220 * c) * (done + i) / recipe.sampleRate));
        av_frame_unref(frame);
        frame->format = out.audio->sample_fmt;
        frame->sample_rate = recipe.sampleRate;
        frame->nb_samples = out.audio->frame_size > 0 ? out.audio->frame_size : count;
        av_channel_layout_copy(&frame->ch_layout, &layout);
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (!ok)
            break;
        av_samples_set_silence(frame->extended_data, 0, frame->nb_samples, recipe.channels, out.audio->sample_fmt);
        const uint8_t* in = reinterpret_cast<const uint8_t*>(tone.data());
        ok = swr_convert(resampler, frame->extended_data, frame->nb_samples, &in, count) >= 0;
        frame->pts = done;
        ok = ok && Send(out, out.audio, out.audioStream, frame);
    }
    av_frame_free(&frame);
    swr_free(&resampler);
    return ok && Send(out, out.audio, out.audioStream, nullptr);
}

} // namespace

void TestPicturePixel(int x, int y, int frame, int width, unsigned char bgr[3])
{
    const int left = 4 + 2 * frame;
    const bool square = x >= left && x < left + 8 && y >= 4 && y < 12;
    if (square) {
        bgr[0] = bgr[1] = bgr[2] = 255;
    } else if (x < width / 2) {
        bgr[0] = 0, bgr[1] = 0, bgr[2] = 220;
    } else {
        bgr[0] = 220, bgr[1] = 0, bgr[2] = 0;
    }
}

bool MakeMediaFile(const std::string& path, const MediaFileRecipe& recipe)
{
    av_log_set_level(AV_LOG_QUIET);
    Output out;
    if (avformat_alloc_output_context2(&out.format, nullptr, recipe.container.c_str(), path.c_str()) < 0)
        return Fail("no such container");
    out.packet = av_packet_alloc();
    if (!recipe.videoCodec.empty()
        && !(out.video = OpenEncoder(out, recipe.videoCodec, out.videoStream, SetUpVideo, recipe)))
        return Fail("video encoder");
    if (!recipe.audioCodec.empty()
        && !(out.audio = OpenEncoder(out, recipe.audioCodec, out.audioStream, SetUpAudio, recipe)))
        return Fail("audio encoder");
    if (avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return Fail("cannot create the file");
    if (avformat_write_header(out.format, nullptr) < 0)
        return Fail("header");
    if (out.video && !WriteVideo(out, recipe))
        return Fail("video");
    if (out.audio && !WriteAudio(out, recipe))
        return Fail("audio");
    if (av_write_trailer(out.format) < 0)
        return Fail("trailer");
    return true;
}

} // namespace kvtest
