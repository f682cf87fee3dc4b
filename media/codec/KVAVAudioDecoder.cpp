// KVAVAudioDecoder: libavcodec's MP3, Nellymoser and SWF ADPCM decoders behind one small call.
#include "media/codec/KVAVAudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace {

const AVCodec* FindCodec(KVAVAudioDecoder::Kind kind)
{
    switch (kind) {
    case KVAVAudioDecoder::Kind::MP3: {
        // The fixed-point decoder gives the same samples on every processor.
        const AVCodec* codec = avcodec_find_decoder_by_name("mp3");
        return codec ? codec : avcodec_find_decoder(AV_CODEC_ID_MP3);
    }
    case KVAVAudioDecoder::Kind::Nellymoser:
        return avcodec_find_decoder(AV_CODEC_ID_NELLYMOSER);
    case KVAVAudioDecoder::Kind::ADPCMSWF:
        return avcodec_find_decoder(AV_CODEC_ID_ADPCM_SWF);
    }
    return nullptr;
}

int16_t FromFloat(float value)
{
    // The conversion FFmpeg's own resampler makes from float to 16-bit.
    long scaled = std::lrintf(value * 32768.0f);
    return static_cast<int16_t>(std::clamp<long>(scaled, -32768, 32767));
}

int16_t SampleAt(const AVFrame* frame, int32_t channel, int32_t index)
{
    auto format = static_cast<AVSampleFormat>(frame->format);
    int32_t channels = frame->ch_layout.nb_channels;
    switch (format) {
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const int16_t*>(frame->data[0])[index * channels + channel];
    case AV_SAMPLE_FMT_S16P:
        return reinterpret_cast<const int16_t*>(frame->extended_data[channel])[index];
    case AV_SAMPLE_FMT_FLT:
        return FromFloat(reinterpret_cast<const float*>(frame->data[0])[index * channels + channel]);
    case AV_SAMPLE_FMT_FLTP:
        return FromFloat(reinterpret_cast<const float*>(frame->extended_data[channel])[index]);
    default:
        return 0;
    }
}

bool IsSupportedFormat(int format)
{
    return format == AV_SAMPLE_FMT_S16 || format == AV_SAMPLE_FMT_S16P || format == AV_SAMPLE_FMT_FLT ||
           format == AV_SAMPLE_FMT_FLTP;
}

} // namespace

KVAVAudioDecoder::KVAVAudioDecoder(Kind kind, int32_t sampleRate, int32_t channels)
{
    const AVCodec* codec = FindCodec(kind);
    if (!codec)
        return;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return;
    context->sample_rate = sampleRate;
    av_channel_layout_default(&context->ch_layout, channels);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return;
    }
    m_context = context;
}

KVAVAudioDecoder::~KVAVAudioDecoder()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_context);
}

void KVAVAudioDecoder::Flush()
{
    if (m_context)
        avcodec_flush_buffers(m_context);
}

int32_t KVAVAudioDecoder::DecodePacket(const uint8_t* data, int32_t size, int32_t outChannels, int16_t* out,
                                       int32_t capacityFrames)
{
    if (!m_context || !data || size <= 0)
        return -1;
    m_input.assign(static_cast<size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(m_input.data(), data, static_cast<size_t>(size));
    m_packet->data = m_input.data();
    m_packet->size = size;
    int result = avcodec_send_packet(m_context, m_packet);
    m_packet->data = nullptr;
    m_packet->size = 0;
    if (result < 0)
        return -1;
    int32_t appended = 0;
    while (avcodec_receive_frame(m_context, m_frame) == 0) {
        appended += TakeFrame(outChannels, out + static_cast<ptrdiff_t>(appended) * outChannels,
                              capacityFrames - appended);
        av_frame_unref(m_frame);
    }
    return appended;
}

int32_t KVAVAudioDecoder::TakeFrame(int32_t outChannels, int16_t* out, int32_t capacityFrames)
{
    int32_t channels = m_frame->ch_layout.nb_channels;
    if (channels < 1 || !IsSupportedFormat(m_frame->format))
        return 0;
    int32_t frames = std::min(m_frame->nb_samples, capacityFrames);
    for (int32_t i = 0; i < frames; ++i) {
        if (outChannels == 1) {
            // Several channels into one: their mean.
            int32_t sum = 0;
            for (int32_t ch = 0; ch < channels; ++ch)
                sum += SampleAt(m_frame, ch, i);
            out[i] = static_cast<int16_t>(sum / channels);
        } else {
            for (int32_t ch = 0; ch < outChannels; ++ch)
                out[i * outChannels + ch] = SampleAt(m_frame, std::min(ch, channels - 1), i);
        }
    }
    return std::max<int32_t>(frames, 0);
}
