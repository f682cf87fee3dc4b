// InverseTransform: libavcodec's public DCT context set to the decoder's inverse transform.
#include "platform/mediaio/InverseTransform.h"

#include <cstring>

#include "platform/mediaio/MediaLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/avdct.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

namespace kvp {

int SorensonIdctAlgorithm()
{
    return FF_IDCT_INT;
}

InverseTransform::InverseTransform()
{
    InitializeMediaLibrary();
    AVDCT* dct = avcodec_dct_alloc();
    if (!dct)
        return;
    if (av_opt_set_int(dct, "idct", SorensonIdctAlgorithm(), 0) < 0 || avcodec_dct_init(dct) < 0 || !dct->idct) {
        av_free(dct);
        return;
    }
    m_dct = dct;
}

InverseTransform::~InverseTransform()
{
    av_free(m_dct);
}

void InverseTransform::Inverse(int16_t coefficients[64]) const
{
    if (!m_dct)
        return;
    // The transform reads its input in its own permuted order and wants 16-byte alignment.
    alignas(16) int16_t block[64];
    for (int i = 0; i < 64; ++i)
        block[m_dct->idct_permutation[i]] = coefficients[i];
    m_dct->idct(block);
    std::memcpy(coefficients, block, sizeof block);
}

} // namespace kvp
