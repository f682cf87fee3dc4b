// KVMemoryDIB: the library-free resampling of 24- and 32-bit surfaces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"

std::unique_ptr<KVMemoryDIB> KVMemoryDIB::Resample(int32_t width, int32_t height) const
{
    if (!IsValid() || (m_bitCount != 24 && m_bitCount != 32))
        return nullptr;
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto result = std::make_unique<KVMemoryDIB>();
    if (!result->Create(width, height, m_bitCount, false, m_dpiX, m_dpiY))
        return nullptr;
    const int channels = m_bitCount / 8;

    // Exact halving: the mean of each 2 x 2 block.
    if (m_width == 2 * width && m_height == 2 * height) {
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row0 = GetStoredScanLine(2 * y);
            const uint8_t* row1 = GetStoredScanLine(2 * y + 1);
            uint8_t* out = result->GetStoredScanLine(y);
            for (int32_t x = 0; x < width; ++x) {
                for (int k = 0; k < channels; ++k) {
                    const size_t a = size_t(2 * x) * channels + k;
                    const size_t b = a + channels;
                    out[size_t(x) * channels + k] =
                        static_cast<uint8_t>((row0[a] + row0[b] + row1[a] + row1[b]) >> 2);
                }
            }
        }
        return result;
    }

    std::vector<float> samples(size_t(m_width) * size_t(m_height) * channels);
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* row = GetStoredScanLine(y);
        std::copy(row, row + size_t(m_width) * channels, samples.begin() + ptrdiff_t(size_t(y) * m_width * channels));
    }
    auto at = [&](int32_t x, int32_t y, int k) { return samples[(size_t(y) * m_width + x) * channels + k]; };

    const float scaleX = width == 1 ? float(m_width - 1) : float(m_width - 1) / float(width - 1);
    const float scaleY = height == 1 ? float(m_height - 1) : float(m_height - 1) / float(height - 1);
    const bool enlarging = scaleX < 1.0f && scaleY < 1.0f;
    for (int32_t y = 0; y < height; ++y) {
        const float sy = y * scaleY;
        const int32_t y0 = std::min(static_cast<int32_t>(sy), m_height - 1);
        const int32_t y1 = std::min(y0 + 1, m_height - 1);
        const float fy = sy - y0;
        uint8_t* out = result->GetStoredScanLine(y);
        for (int32_t x = 0; x < width; ++x) {
            const float sx = x * scaleX;
            const int32_t x0 = std::min(static_cast<int32_t>(sx), m_width - 1);
            const int32_t x1 = std::min(x0 + 1, m_width - 1);
            const float fx = sx - x0;
            for (int k = 0; k < channels; ++k) {
                float value;
                if (enlarging) {
                    value = (at(x1, y1, k) * fx + at(x0, y1, k) * (1 - fx)) * fy +
                            (at(x1, y0, k) * fx + at(x0, y0, k) * (1 - fx)) * (1 - fy);
                } else {
                    float sum = 0;
                    int n = 0;
                    for (int32_t yy = y0; yy <= y1; ++yy)
                        for (int32_t xx = x0; xx <= x1; ++xx, ++n)
                            sum += at(xx, yy, k);
                    value = sum / float(n);
                }
                out[size_t(x) * channels + k] = static_cast<uint8_t>(std::clamp(std::trunc(value), 0.0f, 255.0f));
            }
        }
    }
    return result;
}
