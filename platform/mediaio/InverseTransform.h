// The 8x8 inverse DCT that the H.263 decoder is configured with, for encoders whose reconstruction
// must equal the decoded picture bit for bit.
#pragma once

#include <cstdint>

struct AVDCT;

namespace kvp {

// The libavcodec inverse-transform choice shared by VideoDecoder (Sorenson H.263) and this class:
// the integer transform, plain C on every processor.
int SorensonIdctAlgorithm();

class InverseTransform {
public:
    InverseTransform();
    InverseTransform(const InverseTransform&) = delete;
    InverseTransform& operator=(const InverseTransform&) = delete;
    ~InverseTransform();

    bool IsReady() const { return m_dct != nullptr; }
    // coefficients: 64 values in raster order (row by row); replaced by the spatial samples, also in
    // raster order, rounded as the decoder rounds them (not clamped).
    void Inverse(int16_t coefficients[64]) const;

private:
    AVDCT* m_dct = nullptr;
};

} // namespace kvp
