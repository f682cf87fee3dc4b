// The variable-length code tables of baseline H.263 that the Sorenson Spark encoder writes:
// MCBPC (I and P pictures), CBPY, MVD and TCOEF, codes given without their sign bits.
#pragma once

#include <cstdint>

struct KVVlcCode {
    uint16_t code = 0;
    uint8_t length = 0;   // 0: no code
};

// MCBPC of I-pictures, index chroma bits + 4 for mode 4 (intra + Q).
const KVVlcCode& H263IntraMCBPC(int mode, int chromaBits);
// MCBPC of P-pictures, modes 0 to 4.
const KVVlcCode& H263InterMCBPC(int mode, int chromaBits);
// CBPY by the four luma bits as written (inter macroblocks invert them first).
const KVVlcCode& H263CBPY(int lumaBits);
// MVD by magnitude 0 to 32 in half pixels; a sign bit follows every non-zero magnitude.
const KVVlcCode& H263MVD(int magnitude);
// TCOEF for (last, run, |level|); length 0 when the event must be escaped. A sign bit follows.
const KVVlcCode& H263TCOEF(bool last, int run, int level);

inline constexpr KVVlcCode kH263Escape{0x03, 7};
