// A libavcodec video decoder for the codecs of embedded SWF video, delivering each picture as
// 32-bit B, G, R, A rows and, for tests and tools, as its YCbCr planes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace kvp {

enum class VideoCodec {
    SorensonH263,   // FLV1
    VP6,            // VP6 as stored in SWF and FLV video, rows top down
    VP6Alpha,       // the same with an alpha plane after the colour data
};

class VideoDecoder {
public:
    enum class Result { Picture, NoPicture, Error };

    // The shortest packet each codec can start to parse; shorter ones are refused unseen.
    static size_t MinimumPacketSize(VideoCodec codec);
    // The largest picture decoded, in pixels: 4096 x 4096, past the largest VP6 picture (255 x 255
    // blocks of 16). A Sorenson header may claim up to 65535 x 65535; a larger claim is refused
    // before the library allocates and decodes a picture of that size.
    static constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;

    VideoDecoder() = default;
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;
    ~VideoDecoder();

    // width and height: the picture size the container states (VP6 crops its 16-pixel blocks to
    // it); 0 leaves the size to the stream. Strict decoding reports damaged pictures as errors
    // instead of concealing them. False when the decoder cannot be set up.
    bool Open(VideoCodec codec, int width, int height, bool strict = false);
    void Close();
    bool IsOpen() const { return m_context != nullptr; }

    // Decodes one packet. The bytes are copied into a zero-padded buffer first, so the library
    // never reads past size. A packet shorter than MinimumPacketSize is an error.
    Result Decode(const uint8_t* data, size_t size);

    // The last picture, valid after Decode returned Picture until the next Decode or Close.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Rows of 4 bytes a pixel (blue, green, red, alpha), top row first, width * 4 bytes a row.
    const uint8_t* GetBGRA() const { return m_bgra.empty() ? nullptr : m_bgra.data(); }
    // Whether the picture carried an alpha plane.
    bool HasAlpha() const { return m_hasAlpha; }
    // The YCbCr planes (0 Y, 1 Cb, 2 Cr) at their own strides; null when the picture is not 4:2:0.
    const uint8_t* GetPlane(int index) const;
    int GetPlaneStride(int index) const;

private:
    Result ReceivePicture();
    bool ConvertPicture();

    VideoCodec m_codec = VideoCodec::SorensonH263;
    bool m_strict = false;
    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<uint8_t> m_input;
    std::vector<uint8_t> m_bgra;
    std::vector<uint8_t> m_scaled;
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
};

} // namespace kvp
