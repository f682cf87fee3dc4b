// KVRenderCodecSorensonEncoder: macroblock samples, their transform and their reconstruction.
#include "media/video/KVRenderCodecSorensonEncoder.h"

#include <algorithm>

#include "media/video/KVSorensonTransform.h"

namespace {

// Where block b of a macroblock lies: its plane (0 Y, 1 Cb, 2 Cr) and top-left sample.
struct BlockPlace {
    int plane;
    int x;
    int y;
};

BlockPlace PlaceOf(int block, int row, int column)
{
    if (block < 4)
        return {0, column * 16 + (block & 1) * 8, row * 16 + (block >> 1) * 8};
    return {block - 3, column * 8, row * 8};
}

} // namespace

void KVRenderCodecSorensonEncoder::LoadMacroblockSource(int row, int column, Macroblock& mb) const
{
    for (int block = 0; block < 6; ++block) {
        const BlockPlace place = PlaceOf(block, row, column);
        const int stride = place.plane == 0 ? m_paddedWidth : m_paddedWidth / 2;
        const uint8_t* in = m_source.Plane(place.plane) + size_t(place.y) * stride + place.x;
        for (int r = 0; r < 8; ++r, in += stride)
            for (int c = 0; c < 8; ++c)
                mb.samples[block][r * 8 + c] = in[c];
    }
}

void KVRenderCodecSorensonEncoder::TransformMacroblock(Macroblock& mb, int quantizer, bool intra)
{
    mb.cbp = 0;
    for (int block = 0; block < 6; ++block) {
        const int* samples = mb.samples[block];
        if (!intra && std::all_of(samples, samples + 64, [](int s) { return s == 0; })) {
            // A perfectly predicted block: nothing to transform.
            std::fill(mb.levels[block], mb.levels[block] + 64, 0);
            continue;
        }
        int scanned[64];
        SorensonForwardDCT(samples, scanned);
        SorensonQuantize(scanned, quantizer, intra, mb.levels[block]);
        // The intra DC is always sent; the pattern tells which blocks carry more.
        for (int i = intra ? 1 : 0; i < 64; ++i)
            if (mb.levels[block][i] != 0) {
                mb.cbp |= 32 >> block;
                break;
            }
    }
}

void KVRenderCodecSorensonEncoder::ReconstructMacroblock(int row, int column, Macroblock& mb, int quantizer,
                                                         bool intra)
{
    for (int block = 0; block < 6; ++block) {
        int16_t values[64] = {};
        const bool coded = intra || (mb.cbp & (32 >> block)) != 0;
        if (coded) {
            SorensonDequantize(mb.levels[block], quantizer, intra, values);
            m_inverse.Inverse(values);
        }
        const BlockPlace place = PlaceOf(block, row, column);
        const int stride = place.plane == 0 ? m_paddedWidth : m_paddedWidth / 2;
        uint8_t* out = m_reconstruction.Plane(place.plane) + size_t(place.y) * stride + place.x;
        for (int r = 0; r < 8; ++r, out += stride)
            for (int c = 0; c < 8; ++c) {
                const int base = intra ? 0 : mb.prediction[block][r * 8 + c];
                out[c] = static_cast<uint8_t>(std::clamp(base + values[r * 8 + c], 0, 255));
            }
    }
}
