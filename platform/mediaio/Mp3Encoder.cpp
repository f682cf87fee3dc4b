// MP3 encoding through libavcodec's libmp3lame encoder.
#include "platform/mediaio/Mp3Encoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include "platform/mediaio/MediaLibrary.h"

namespace kvp {

namespace {

const AVCodec* FindEncoder()
{
    return avcodec_find_encoder_by_name("libmp3lame");
}

} // namespace

bool Mp3Encoder::IsAvailable()
{
    InitializeMediaLibrary();
    return FindEncoder() != nullptr;
}

Mp3Encoder::~Mp3Encoder()
{
    Close();
}

void Mp3Encoder::Close()
{
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    m_pending.clear();
    m_pts = 0;
}

bool Mp3Encoder::Open(int sampleRate, int channels, int bitRate)
{
    Close();
    InitializeMediaLibrary();
    const AVCodec* codec = FindEncoder();
    if (!codec || (channels != 1 && channels != 2) || sampleRate <= 0)
        return false;
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_context || !m_frame || !m_packet) {
        Close();
        return false;
    }
    m_context->sample_rate = sampleRate;
    // The encoder takes planar samples only.
    m_context->sample_fmt = AV_SAMPLE_FMT_S16P;
    av_channel_layout_default(&m_context->ch_layout, channels);
    m_context->bit_rate = bitRate;
    m_context->time_base = AVRational{1, sampleRate};
    if (avcodec_open2(m_context, codec, nullptr) < 0 || m_context->frame_size <= 0) {
        Close();
        return false;
    }
    m_frame->format = AV_SAMPLE_FMT_S16P;
    m_frame->sample_rate = sampleRate;
    m_frame->nb_samples = m_context->frame_size;
    if (av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout) < 0 || av_frame_get_buffer(m_frame, 0) < 0) {
        Close();
        return false;
    }
    return true;
}

int Mp3Encoder::GetFrameSamples() const
{
    return m_context ? m_context->frame_size : 0;
}

bool Mp3Encoder::Receive(std::vector<std::vector<uint8_t>>& out)
{
    for (;;) {
        const int result = avcodec_receive_packet(m_context, m_packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        out.emplace_back(m_packet->data, m_packet->data + m_packet->size);
        av_packet_unref(m_packet);
    }
}

bool Mp3Encoder::EncodeFrame(const int16_t* samples, std::vector<std::vector<uint8_t>>& out)
{
    if (av_frame_make_writable(m_frame) < 0)
        return false;
    const int channels = m_context->ch_layout.nb_channels;
    for (int c = 0; c < channels; ++c) {
        auto* plane = reinterpret_cast<int16_t*>(m_frame->extended_data[c]);
        for (int i = 0; i < m_context->frame_size; ++i)
            plane[i] = samples[size_t(i) * size_t(channels) + size_t(c)];
    }
    m_frame->pts = m_pts;
    m_pts += m_context->frame_size;
    return avcodec_send_frame(m_context, m_frame) >= 0 && Receive(out);
}

bool Mp3Encoder::Encode(const int16_t* samples, int64_t frames, bool last, std::vector<std::vector<uint8_t>>& out)
{
    if (!m_context || frames < 0)
        return false;
    const int channels = m_context->ch_layout.nb_channels;
    const size_t frameValues = size_t(m_context->frame_size) * size_t(channels);
    if (samples && frames > 0)
        m_pending.insert(m_pending.end(), samples, samples + frames * channels);
    size_t used = 0;
    while (m_pending.size() - used >= frameValues) {
        if (!EncodeFrame(m_pending.data() + used, out))
            return false;
        used += frameValues;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + ptrdiff_t(used));
    if (!last)
        return true;
    if (!m_pending.empty()) {
        m_pending.resize(frameValues, 0);
        if (!EncodeFrame(m_pending.data(), out))
            return false;
        m_pending.clear();
    }
    return avcodec_send_frame(m_context, nullptr) >= 0 && Receive(out);
}

} // namespace kvp
