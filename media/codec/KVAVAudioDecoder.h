// A libavcodec audio decoder driven through the send/receive API, delivering interleaved 16-bit
// samples in the channel count the caller asks for.
#pragma once

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class KVAVAudioDecoder {
public:
    enum class Kind { MP3, Nellymoser, ADPCMSWF };

    KVAVAudioDecoder(Kind kind, int32_t sampleRate, int32_t channels);
    KVAVAudioDecoder(const KVAVAudioDecoder&) = delete;
    KVAVAudioDecoder& operator=(const KVAVAudioDecoder&) = delete;
    ~KVAVAudioDecoder();

    bool IsReady() const { return m_context != nullptr; }
    // Forgets what earlier packets left in the decoder (overlap, bit reservoir): the next packet
    // decodes as the first of a stream.
    void Flush();

    // Decodes one packet (copied into a padded buffer, so the caller's bytes are never read
    // past size) and appends its frames to out, at most capacityFrames of them, as interleaved
    // samples of outChannels channels. Returns the frames appended, or -1 when the decoder
    // refused the packet.
    int32_t DecodePacket(const uint8_t* data, int32_t size, int32_t outChannels, int16_t* out,
                         int32_t capacityFrames);

private:
    int32_t TakeFrame(int32_t outChannels, int16_t* out, int32_t capacityFrames);

    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    std::vector<uint8_t> m_input;
};
