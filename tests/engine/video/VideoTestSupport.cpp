// Video test helpers: picture generators, surfaces, encoding and picture comparison.
#include "tests/engine/video/VideoTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "media/video/KVRenderCodecSorensonEncoder.h"
#include "platform/mediaio/PictureConverter.h"
#include "platform/mediaio/VideoDecoder.h"

namespace kvtest {

const uint8_t kColourBarsRGB[8][3] = {
    {235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
    {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16},
};

namespace {

VideoPicture Blank(int width, int height)
{
    VideoPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bgr.assign(size_t(width) * size_t(height) * 3, 0);
    return picture;
}

void SetRGB(uint8_t* pixel, int r, int g, int b)
{
    pixel[0] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    pixel[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    pixel[2] = static_cast<uint8_t>(std::clamp(r, 0, 255));
}

uint32_t Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

} // namespace

VideoPicture MakeGradient(int width, int height, int phase)
{
    VideoPicture picture = Blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetRGB(picture.At(x, y), (x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                   (x + y + phase) & 255);
    return picture;
}

VideoPicture MakeMovingShapes(int width, int height, int frame)
{
    VideoPicture picture = Blank(width, height);
    const int squareX = 8 + 3 * frame;
    const int squareY = 6 + 2 * frame;
    const double discX = width - 20 - 2.0 * frame;
    const double discY = 12 + 1.0 * frame;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int r = 60 + x / 4;
            int g = 90 + y / 3;
            int b = 140 - x / 8;
            const int sx = x - squareX;
            const int sy = y - squareY;
            if (sx >= 0 && sx < 24 && sy >= 0 && sy < 20) {
                const int texture = ((sx / 4 + sy / 4) & 1) ? 200 : 70;
                r = texture;
                g = texture / 2 + sx * 3;
                b = 255 - texture;
            }
            const double dx = x - discX;
            const double dy = y - discY;
            if (dx * dx + dy * dy < 81) {
                r = 250;
                g = 220;
                b = 40;
            }
            SetRGB(picture.At(x, y), r, g, b);
        }
    return picture;
}

VideoPicture MakePanningTexture(int width, int height, int frame)
{
    VideoPicture picture = Blank(width, height);
    const double discX = 20 + 5.0 * frame;
    const double discY = height / 2.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int u = x - 2 * frame;
            const int v = y - frame;
            const double wave = 50 * std::sin(u * 0.21) * std::cos(v * 0.17) + 30 * std::sin((u + v) * 0.05);
            const int grain = int(Hash(u, v) & 15) - 8;
            int r = int(128 + wave) + grain;
            int g = int(110 + 0.7 * wave) + grain;
            int b = int(150 - 0.5 * wave) + grain;
            const double dx = x - discX;
            const double dy = y - discY;
            if (dx * dx + dy * dy < 225) {
                r = 240;
                g = 60;
                b = 50;
            }
            SetRGB(picture.At(x, y), r, g, b);
        }
    return picture;
}

VideoPicture MakeShiftedNoise(int width, int height, int dx, int dy)
{
    VideoPicture picture = Blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t h = Hash(x - dx, y - dy);
            SetRGB(picture.At(x, y), int(h & 255), int((h >> 8) & 255), int((h >> 16) & 255));
        }
    return picture;
}

VideoPicture MakeColourBars(int width, int height)
{
    VideoPicture picture = Blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* rgb = kColourBarsRGB[std::min(7, x * 8 / width)];
            SetRGB(picture.At(x, y), rgb[0], rgb[1], rgb[2]);
        }
    return picture;
}

std::unique_ptr<KVMemoryDIB> MakeUprightSurface(const VideoPicture& picture, int depth)
{
    auto surface = std::make_unique<KVMemoryDIB>();
    if (!surface->Create(picture.width, picture.height, depth))
        return nullptr;
    const int bytes = depth / 8;
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* row = surface->GetStoredScanLine(y);
        for (int x = 0; x < picture.width; ++x) {
            std::memcpy(row + size_t(x) * bytes, picture.At(x, y), 3);
            if (bytes == 4)
                row[size_t(x) * 4 + 3] = 255;
        }
    }
    return surface;
}

std::vector<uint8_t> EncodePicture(KVRenderCodecSorensonEncoder& encoder, const VideoPicture& picture, int depth)
{
    std::unique_ptr<KVMemoryDIB> surface = MakeUprightSurface(picture, depth);
    KVMemoryFile output;
    if (!surface || !encoder.EncodeFrame(surface.get(), output))
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(output.GetLength()));
    output.Seek(0, KVFile::begin);
    output.Read(bytes.data(), bytes.size());
    return bytes;
}

size_t CountReconstructionDifferences(const kvp::VideoDecoder& decoder, const KVRenderCodecSorensonEncoder& encoder)
{
    size_t differences = 0;
    for (int plane = 0; plane < 3; ++plane) {
        const uint8_t* decoded = decoder.GetPlane(plane);
        const uint8_t* rebuilt = encoder.GetReconstruction(plane);
        if (!decoded || !rebuilt)
            return SIZE_MAX;
        const int shift = plane == 0 ? 0 : 1;
        const int width = (encoder.GetWidth() + shift) >> shift;
        const int height = (encoder.GetHeight() + shift) >> shift;
        const int stride = encoder.GetPaddedWidth() >> shift;
        const size_t decodedStride = size_t(decoder.GetPlaneStride(plane));
        for (int y = 0; y < height; ++y) {
            const uint8_t* a = decoded + size_t(y) * decodedStride;
            const uint8_t* b = rebuilt + size_t(y) * size_t(stride);
            for (int x = 0; x < width; ++x)
                differences += a[x] != b[x];
        }
    }
    return differences;
}

double LumaPSNR(const VideoPicture& source, const kvp::VideoDecoder& decoder)
{
    const int width = source.width;
    const int height = source.height;
    std::vector<uint8_t> y(size_t(width) * height), cb(size_t(width / 2) * (height / 2)), cr(cb.size());
    kvp::PictureConverter converter;
    if (!converter.ToYUV420(source.bgr.data(), width * 3, kvp::PackedLayout::BGR24, width, height, y.data(), width,
                            cb.data(), cr.data(), width / 2))
        return 0;
    const uint8_t* decoded = decoder.GetPlane(0);
    if (!decoded)
        return 0;
    double squared = 0;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const double d = double(y[size_t(row) * width + x]) - decoded[size_t(row) * decoder.GetPlaneStride(0) + x];
            squared += d * d;
        }
    const double mse = squared / (double(width) * height);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

uint32_t BitReader::Read(int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const size_t byte = m_position >> 3;
        const uint32_t bit = byte < m_bytes.size() ? (m_bytes[byte] >> (7 - (m_position & 7))) & 1 : 0;
        value = (value << 1) | bit;
        ++m_position;
    }
    return value;
}

} // namespace kvtest
