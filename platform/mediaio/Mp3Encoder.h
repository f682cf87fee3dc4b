// MP3 encoding of 16-bit PCM through the library's LAME encoder, one whole MP3 frame a packet.
#pragma once

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace kvp {

class Mp3Encoder {
public:
    // Whether the library carries an MP3 encoder at all.
    static bool IsAvailable();

    Mp3Encoder() = default;
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;
    ~Mp3Encoder();

    // False when no encoder exists or it refuses the rate (MP3 has no 5512 Hz) or channel count.
    bool Open(int sampleRate, int channels, int bitRate);
    void Close();
    // Samples of one MP3 frame at the open rate (1152, or 576 below 32000 Hz).
    int GetFrameSamples() const;

    // Encodes interleaved samples (frames x channels); the last call flushes the encoder (the
    // input is padded with silence to a whole MP3 frame first). Every finished MP3 frame is
    // appended to the list. False on an encoder failure.
    bool Encode(const int16_t* samples, int64_t frames, bool last, std::vector<std::vector<uint8_t>>& out);

private:
    bool EncodeFrame(const int16_t* samples, std::vector<std::vector<uint8_t>>& out);
    bool Receive(std::vector<std::vector<uint8_t>>& out);

    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<int16_t> m_pending;
    int64_t m_pts = 0;
};

} // namespace kvp
