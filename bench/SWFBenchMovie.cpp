// The benchmark movie: shapes with long straight-edge runs and lossless bitmaps, written directly.
#include "bench/SWFBenchMovie.h"

#include <zlib.h>

namespace kvbench {

namespace {

class Writer {
public:
    std::vector<uint8_t> bytes;

    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void Append(const std::vector<uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
};

class Bits {
public:
    std::vector<uint8_t> bytes;

    void Put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (m_used == 0)
                bytes.push_back(0);
            if ((value >> i) & 1)
                bytes.back() = static_cast<uint8_t>(bytes.back() | (0x80 >> m_used));
            m_used = (m_used + 1) % 8;
        }
    }
    void Signed(int32_t value, int count) { Put(static_cast<uint32_t>(value) & ((1u << count) - 1), count); }

private:
    int m_used = 0;
};

void Record(Writer& out, uint32_t code, const std::vector<uint8_t>& body)
{
    out.U16((code << 6) | 0x3F);
    out.U32(static_cast<uint32_t>(body.size()));
    out.Append(body);
}

std::vector<uint8_t> Rect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    Bits bits;
    bits.Put(16, 5);
    for (int32_t v : {xmin, xmax, ymin, ymax})
        bits.Signed(v, 16);
    return bits.bytes;
}

// A closed zig-zag of `edges` straight edges with one solid fill and one line style.
std::vector<uint8_t> Shape(uint16_t id, uint32_t seed, int edges)
{
    Writer body;
    body.U16(id);
    body.Append(Rect(0, 4000, 0, 4000));
    body.U8(1);          // fill styles
    body.U8(0x00);       // solid
    body.U8(seed & 0xFF);
    body.U8((seed >> 8) & 0xFF);
    body.U8((seed >> 16) & 0xFF);
    body.U8(1);          // line styles
    body.U16(20);
    body.U8(0);
    body.U8(0);
    body.U8(0);
    Bits bits;
    bits.Put(1, 4);      // fill bits
    bits.Put(1, 4);      // line bits
    // Style change: line style, fill style 1, move to (0, 0).
    bits.Put(0, 1);
    bits.Put(0x0B, 5);
    bits.Put(1, 5);
    bits.Signed(0, 1);
    bits.Signed(0, 1);
    bits.Put(1, 1);
    bits.Put(1, 1);
    uint32_t state = seed | 1;
    for (int i = 0; i < edges; ++i) {
        state = state * 1103515245u + 12345u;
        int32_t dx = static_cast<int32_t>((state >> 16) % 200) - 100;
        int32_t dy = (i % 2) ? 90 : -90;
        bits.Put(1, 1);  // edge
        bits.Put(1, 1);  // straight
        bits.Put(13 - 2, 4);
        bits.Put(1, 1);  // general line
        bits.Signed(dx, 13);
        bits.Signed(dy, 13);
    }
    bits.Put(0, 6);      // end of shape
    body.Append(bits.bytes);
    return body.bytes;
}

// DefineBitsLossless, 32-bit ARGB-less format 5 (xRGB), noisy pixels deflated.
std::vector<uint8_t> Bitmap(uint16_t id, uint32_t seed, int side)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    uint32_t state = seed;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = 0xFF;
        pixels[i + 1] = static_cast<uint8_t>((i / 4) % side);
        pixels[i + 2] = static_cast<uint8_t>(state >> 24);
        pixels[i + 3] = static_cast<uint8_t>((i / 4) / side);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, pixels.data(), static_cast<uLong>(pixels.size()));
    packed.resize(packedSize);
    Writer body;
    body.U16(id);
    body.U8(5);
    body.U16(static_cast<uint32_t>(side));
    body.U16(static_cast<uint32_t>(side));
    body.Append(packed);
    return body.bytes;
}

std::vector<uint8_t> Place(uint16_t id, uint16_t depth)
{
    Writer body;
    body.U8(0x06);  // character, matrix
    body.U16(depth);
    body.U16(id);
    Bits bits;
    bits.Put(0, 1);
    bits.Put(0, 1);
    bits.Put(12, 5);
    bits.Signed(depth * 7 % 2000, 12);
    bits.Signed(depth * 3 % 2000, 12);
    body.Append(bits.bytes);
    return body.bytes;
}

} // namespace

std::vector<uint8_t> MakeLargeMovie(size_t targetBytes)
{
    Writer tags;
    uint16_t id = 1;
    uint16_t frames = 0;
    while (tags.bytes.size() < targetBytes && id < 30000) {
        for (int k = 0; k < 20; ++k, ++id) {
            if (k == 0)
                Record(tags, 20, Bitmap(id, id * 7919u, 128));
            else
                Record(tags, 2, Shape(id, id * 2654435761u, 400));
            Record(tags, 26, Place(id, static_cast<uint16_t>(k + 1)));
        }
        tags.U16(1 << 6);  // ShowFrame
        ++frames;
    }
    tags.U16(0);  // End
    Writer movie;
    movie.U8('F');
    movie.U8('W');
    movie.U8('S');
    movie.U8(8);
    movie.U32(0);
    movie.Append(Rect(0, 11000, 0, 8000));
    movie.U16(0x0C00);
    movie.U16(frames);
    movie.Append(tags.bytes);
    uint32_t total = static_cast<uint32_t>(movie.bytes.size());
    for (int i = 0; i < 4; ++i)
        movie.bytes[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(total >> (8 * i));
    return movie.bytes;
}

std::vector<uint8_t> CompressMovie(const std::vector<uint8_t>& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size() - 8));
    std::vector<uint8_t> out(8 + size);
    std::copy(plain.begin(), plain.begin() + 8, out.begin());
    out[0] = 'C';
    compress(out.data() + 8, &size, plain.data() + 8, static_cast<uLong>(plain.size() - 8));
    out.resize(8 + size);
    return out;
}

} // namespace kvbench
