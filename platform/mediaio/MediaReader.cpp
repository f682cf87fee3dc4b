// Demuxing and decoding of a media file through libavformat, libavcodec, libswscale and libswresample.
#include "platform/mediaio/MediaReader.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/mediaio/MediaLibrary.h"
#include "platform/mediaio/PackedRows.h"

namespace kvp {

namespace {

// Pictures larger than this are refused: the movie format keeps sizes in 16 bits.
constexpr int kMaxDimension = 8192;

double RateOf(AVRational rate)
{
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

} // namespace

MediaReader::~MediaReader()
{
    Close();
}

void MediaReader::Close()
{
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    swr_free(&m_resampler);
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avformat_close_input(&m_format);
    m_videoIndex = m_audioIndex = -1;
    m_ended = m_videoDrained = m_audioDrained = false;
    m_position = 0;
}

bool MediaReader::OpenDecoder(int index, AVCodecContext*& context)
{
    const AVStream* stream = m_format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return false;
    context = avcodec_alloc_context3(codec);
    if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0)
        return false;
    // Damaged data fails the read instead of being concealed.
    context->err_recognition |= AV_EF_EXPLODE;
    context->pkt_timebase = stream->time_base;
    return avcodec_open2(context, codec, nullptr) >= 0;
}

bool MediaReader::Open(const std::string& path)
{
    Close();
    InitializeMediaLibrary();
    if (path.empty())
        return false;
    m_path = path;
    if (avformat_open_input(&m_format, path.c_str(), nullptr, nullptr) < 0) {
        m_format = nullptr;
        return false;
    }
    if (avformat_find_stream_info(m_format, nullptr) < 0) {
        Close();
        return false;
    }
    const int video = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_frame || !m_packet) {
        Close();
        return false;
    }
    if (m_videoWanted && video >= 0 && !(m_format->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        if (!OpenDecoder(video, m_video)) {
            Close();
            return false;
        }
        m_width = m_video->width;
        m_height = m_video->height;
        if (m_width <= 0 || m_height <= 0 || m_width > kMaxDimension || m_height > kMaxDimension) {
            Close();
            return false;
        }
        const AVStream* stream = m_format->streams[video];
        // The base rate is exact where the container knows it; the average, taken over the
        // file's duration, is the fallback for containers whose time base is not the frame rate.
        m_frameRate = RateOf(stream->r_frame_rate);
        if (m_frameRate <= 0 || m_frameRate > 120)
            m_frameRate = RateOf(stream->avg_frame_rate);
        m_videoIndex = video;
    }
    if (audio >= 0) {
        // Sound that cannot be decoded here is left out; the pictures still count.
        const bool usable = OpenDecoder(audio, m_audio) && m_audio->sample_rate > 0
            && m_audio->ch_layout.nb_channels > 0;
        if (usable) {
            m_sourceRate = m_audio->sample_rate;
            m_channels = std::min(m_audio->ch_layout.nb_channels, 2);
            if (m_outputRate <= 0)
                m_outputRate = m_sourceRate;
            m_audioIndex = audio;
        } else {
            avcodec_free_context(&m_audio);
        }
    }
    m_duration = m_format->duration > 0 ? double(m_format->duration) / AV_TIME_BASE : 0.0;
    return true;
}

bool MediaReader::Rewind()
{
    // Opening again is the one start-over every demuxer supports.
    const std::string path = m_path;
    const int rate = m_outputRate;
    if (!Open(path))
        return false;
    m_outputRate = rate;
    return true;
}

int64_t MediaReader::CountVideoPackets()
{
    if (!m_format || m_videoIndex < 0)
        return 0;
    int64_t count = 0;
    for (;;) {
        const int result = av_read_frame(m_format, m_packet);
        if (result == AVERROR_EOF)
            break;
        if (result < 0)
            return -1;
        const bool corrupt = (m_packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
        if (m_packet->stream_index == m_videoIndex)
            ++count;
        av_packet_unref(m_packet);
        if (corrupt)
            return -1;
    }
    if (m_format->pb && m_format->pb->error < 0)
        return -1;
    return Rewind() ? count : -1;
}

bool MediaReader::TakeVideoFrame()
{
    if (m_frame->width <= 0 || m_frame->height <= 0)
        return false;
    m_scaler = sws_getCachedContext(m_scaler, m_frame->width, m_frame->height, AVPixelFormat(m_frame->format),
                                    m_width, m_height, AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    m_picture.assign(size_t(m_width) * size_t(m_height) * 3, 0);
    if (!ScaleToPackedRows(m_scaler, m_frame->data, m_frame->linesize, m_frame->height, m_width, m_height, 3,
                           m_scaled, m_picture.data()))
        return false;
    const AVStream* stream = m_format->streams[m_videoIndex];
    if (m_frame->best_effort_timestamp != AV_NOPTS_VALUE)
        m_position = m_frame->best_effort_timestamp * av_q2d(stream->time_base);
    return true;
}

bool MediaReader::TakeAudioFrame()
{
    if (!m_resampler || m_resamplerRate != m_outputRate) {
        swr_free(&m_resampler);
        AVChannelLayout out;
        av_channel_layout_default(&out, m_channels);
        if (swr_alloc_set_opts2(&m_resampler, &out, AV_SAMPLE_FMT_S16, m_outputRate, &m_audio->ch_layout,
                                m_audio->sample_fmt, m_audio->sample_rate, 0, nullptr) < 0
            || swr_init(m_resampler) < 0) {
            swr_free(&m_resampler);
            return false;
        }
        m_resamplerRate = m_outputRate;
    }
    const bool flushing = m_frame == nullptr || m_audioDrained;
    const int inputCount = flushing ? 0 : m_frame->nb_samples;
    const int capacity = swr_get_out_samples(m_resampler, inputCount);
    if (capacity < 0)
        return false;
    m_sound.assign(size_t(capacity) * size_t(m_channels), 0);
    uint8_t* out = reinterpret_cast<uint8_t*>(m_sound.data());
    const int made = swr_convert(m_resampler, &out, capacity,
                                 flushing ? nullptr : const_cast<const uint8_t**>(m_frame->extended_data), inputCount);
    if (made < 0)
        return false;
    m_sound.resize(size_t(made) * size_t(m_channels));
    if (!flushing && m_frame->best_effort_timestamp != AV_NOPTS_VALUE)
        m_position = m_frame->best_effort_timestamp * av_q2d(m_format->streams[m_audioIndex]->time_base);
    return true;
}

MediaReader::Sample MediaReader::Drain()
{
    if (m_video && !m_videoDrained) {
        const int result = avcodec_receive_frame(m_video, m_frame);
        if (result >= 0) {
            const bool ok = TakeVideoFrame();
            av_frame_unref(m_frame);
            return ok ? Sample::Video : Sample::Error;
        }
        if (result != AVERROR_EOF)
            return Sample::Error;
        m_videoDrained = true;
    }
    if (m_audio && !m_audioDrained) {
        const int result = avcodec_receive_frame(m_audio, m_frame);
        if (result >= 0) {
            const bool ok = TakeAudioFrame();
            av_frame_unref(m_frame);
            return ok ? Sample::Audio : Sample::Error;
        }
        if (result != AVERROR_EOF)
            return Sample::Error;
        m_audioDrained = true;
        // What the resampler still holds.
        if (m_resampler && TakeAudioFrame() && !m_sound.empty())
            return Sample::Audio;
    }
    return Sample::End;
}

MediaReader::Sample MediaReader::Read()
{
    if (!m_format)
        return Sample::Error;
    for (;;) {
        // Frames the decoders hold from earlier packets come first.
        for (AVCodecContext* decoder : {m_video, m_audio}) {
            if (!decoder || m_ended)
                continue;
            const int result = avcodec_receive_frame(decoder, m_frame);
            if (result == AVERROR(EAGAIN))
                continue;
            if (result < 0)
                return Sample::Error;
            const bool isVideo = decoder == m_video;
            const bool ok = isVideo ? TakeVideoFrame() : TakeAudioFrame();
            av_frame_unref(m_frame);
            if (!ok)
                return Sample::Error;
            if (isVideo || !m_sound.empty())
                return isVideo ? Sample::Video : Sample::Audio;
        }
        if (m_ended)
            return Drain();
        const int result = av_read_frame(m_format, m_packet);
        if (result == AVERROR_EOF) {
            if (m_format->pb && m_format->pb->error < 0)
                return Sample::Error;
            m_ended = true;
            if (m_video)
                avcodec_send_packet(m_video, nullptr);
            if (m_audio)
                avcodec_send_packet(m_audio, nullptr);
            continue;
        }
        if (result < 0)
            return Sample::Error;
        AVCodecContext* decoder = m_packet->stream_index == m_videoIndex ? m_video
            : m_packet->stream_index == m_audioIndex                     ? m_audio
                                                                         : nullptr;
        if (decoder && (m_packet->flags & AV_PKT_FLAG_CORRUPT)) {
            av_packet_unref(m_packet);
            return Sample::Error;
        }
        int sent = 0;
        if (decoder)
            sent = avcodec_send_packet(decoder, m_packet);
        av_packet_unref(m_packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
            return Sample::Error;
    }
}

} // namespace kvp
