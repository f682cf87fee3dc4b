// Helpers of the video tests: generated pictures, upright surfaces, encoding into bytes, and the
// comparison of decoded pictures with the encoder's reconstruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class KVMemoryDIB;
class KVRenderCodecSorensonEncoder;

namespace kvp {
class VideoDecoder;
}

namespace kvtest {

// A picture as rows of blue, green, red bytes, top row first.
struct VideoPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;

    uint8_t* At(int x, int y) { return bgr.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
    const uint8_t* At(int x, int y) const { return bgr.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
};

// Colours of the eight bars, left to right, as red, green, blue.
extern const uint8_t kColourBarsRGB[8][3];

VideoPicture MakeGradient(int width, int height, int phase);
// A smooth background with a textured square and a bright disc moving a few pixels each frame.
VideoPicture MakeMovingShapes(int width, int height, int frame);
// Detailed texture panning 2 pixels right and 1 down each frame, a disc crossing it: a harder clip.
VideoPicture MakePanningTexture(int width, int height, int frame);
// Deterministic noise shifted by (dx, dy): pixel (x, y) shows the noise at (x - dx, y - dy).
VideoPicture MakeShiftedNoise(int width, int height, int dx, int dy);
VideoPicture MakeColourBars(int width, int height);

// A surface of the picture whose first stored row is the picture's top row (24 or 32 bits).
std::unique_ptr<KVMemoryDIB> MakeUprightSurface(const VideoPicture& picture, int depth = 24);

// Encodes one picture and returns its bytes (empty when EncodeFrame failed).
std::vector<uint8_t> EncodePicture(KVRenderCodecSorensonEncoder& encoder, const VideoPicture& picture,
                                   int depth = 24);

// Samples of the visible area where the decoder's last picture and the encoder's reconstruction differ.
size_t CountReconstructionDifferences(const kvp::VideoDecoder& decoder, const KVRenderCodecSorensonEncoder& encoder);

// PSNR of the decoded luma against the source picture's luma (both through the same converter).
double LumaPSNR(const VideoPicture& source, const kvp::VideoDecoder& decoder);

// Reads big-endian bit fields, most significant bit first.
class BitReader {
public:
    explicit BitReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    uint32_t Read(int count);
    size_t GetPosition() const { return m_position; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_position = 0;
};

} // namespace kvtest
