// KVSorensonTransform: separable floating-point DCT and the H.263 quantiser rules.
#include "media/video/KVSorensonTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

const uint8_t kH263ZigZag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

namespace {

// basis[k * 8 + n] = s(k) cos((2n + 1) k pi / 16), s(0) = sqrt(1/8), s(k) = 1/2.
struct DCTBasis {
    double value[64];
    DCTBasis()
    {
        const double pi = std::acos(-1.0);
        for (int k = 0; k < 8; ++k)
            for (int n = 0; n < 8; ++n)
                value[k * 8 + n] = (k == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * n + 1) * k * pi / 16.0);
    }
};

const double* Basis()
{
    static const DCTBasis basis;
    return basis.value;
}

} // namespace

void SorensonForwardDCT(const int samples[64], int scanned[64])
{
    // A flat block has only its DC (8 x the sample): the common case of plain backgrounds.
    if (std::all_of(samples + 1, samples + 64, [&](int s) { return s == samples[0]; })) {
        std::fill(scanned, scanned + 64, 0);
        scanned[0] = 8 * samples[0];
        return;
    }
    const double* b = Basis();
    double rows[64];
    for (int y = 0; y < 8; ++y) {
        const int* in = samples + y * 8;
        for (int u = 0; u < 8; ++u) {
            const double* basis = b + u * 8;
            rows[y * 8 + u] = basis[0] * in[0] + basis[1] * in[1] + basis[2] * in[2] + basis[3] * in[3] +
                              basis[4] * in[4] + basis[5] * in[5] + basis[6] * in[6] + basis[7] * in[7];
        }
    }
    int raster[64];
    for (int v = 0; v < 8; ++v) {
        const double* basis = b + v * 8;
        for (int u = 0; u < 8; ++u) {
            const double* column = rows + u;
            const double sum = basis[0] * column[0] + basis[1] * column[8] + basis[2] * column[16] +
                               basis[3] * column[24] + basis[4] * column[32] + basis[5] * column[40] +
                               basis[6] * column[48] + basis[7] * column[56];
            raster[v * 8 + u] = static_cast<int>(std::nearbyint(sum));
        }
    }
    for (int i = 0; i < 64; ++i)
        scanned[i] = raster[kH263ZigZag[i]];
}

void SorensonQuantize(const int scanned[64], int quantizer, bool intra, int levels[64])
{
    const int twice = 2 * quantizer;
    for (int i = 0; i < 64; ++i) {
        const int v = scanned[i];
        const int magnitude = std::abs(v);
        if (intra && i == 0) {
            levels[i] = std::clamp(v / 8, 1, 254);
            continue;
        }
        if (quantizer == 0) {
            levels[i] = std::clamp(v, -kSorensonMaxLevel, kSorensonMaxLevel);
            continue;
        }
        // Integer division truncates toward zero; an inter coefficient below QP / 2 gives 0.
        int level = intra ? magnitude / twice : std::max(0, (magnitude - quantizer / 2) / twice);
        level = std::min(level, kSorensonMaxLevel);
        levels[i] = v < 0 ? -level : level;
    }
}

void SorensonDequantize(const int levels[64], int quantizer, bool intra, int16_t coefficients[64])
{
    for (int i = 0; i < 64; ++i) {
        const int level = levels[i];
        int value;
        if (intra && i == 0)
            value = level * 8;
        else if (level == 0 || quantizer == 0)
            value = level;
        else {
            int magnitude = quantizer * (2 * std::abs(level) + 1) - ((quantizer & 1) == 0 ? 1 : 0);
            value = level < 0 ? -magnitude : magnitude;
        }
        coefficients[kH263ZigZag[i]] = static_cast<int16_t>(std::clamp(value, -32768, 32767));
    }
}
