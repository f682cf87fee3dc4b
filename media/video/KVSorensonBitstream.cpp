// KVSorensonBitstream: TCOEF events with the Sorenson escape, and motion-vector differences.
#include "media/video/KVSorensonBitstream.h"

#include <cstdlib>

#include "core/file/KVArchive.h"
#include "media/video/KVH263Tables.h"

void KVSorensonBitSink::Put(uint32_t value, int count)
{
    m_archive.WriteBits(static_cast<int32_t>(value), count);
    m_bits += static_cast<uint64_t>(count);
}

void WriteSorensonBlock(KVSorensonBitSink& sink, const int levels[64], bool intra)
{
    int start = 0;
    if (intra) {
        const int dc = levels[0];
        sink.Put(static_cast<uint32_t>(dc == 128 ? 255 : dc), 8);
        start = 1;
    }
    int lastIndex = -1;
    for (int i = 63; i >= start; --i)
        if (levels[i] != 0) {
            lastIndex = i;
            break;
        }
    int run = 0;
    for (int i = start; i <= lastIndex; ++i) {
        const int level = levels[i];
        if (level == 0) {
            ++run;
            continue;
        }
        const bool last = i == lastIndex;
        const int magnitude = std::abs(level);
        const uint32_t sign = level < 0 ? 1 : 0;
        const KVVlcCode& vlc = H263TCOEF(last, run, magnitude);
        if (vlc.length != 0) {
            sink.Put(vlc.code, vlc.length);
            sink.Put(sign, 1);
        } else {
            // Escape: long-level flag, LAST, RUN, then the level in 7 or 11 bits two's complement.
            const bool wide = magnitude > 63;
            sink.Put(kH263Escape.code, kH263Escape.length);
            sink.Put(wide ? 1 : 0, 1);
            sink.Put(last ? 1 : 0, 1);
            sink.Put(static_cast<uint32_t>(run), 6);
            const uint32_t bits = static_cast<uint32_t>(level);
            if (wide)
                sink.Put(bits & 0x7FF, 11);
            else
                sink.Put(bits & 0x7F, 7);
        }
        run = 0;
    }
}

void WriteSorensonVector(KVSorensonBitSink& sink, int value, int predictor)
{
    int difference = value - predictor;
    if (difference < -32)
        difference += 64;
    else if (difference > 31)
        difference -= 64;
    const int code = difference & 63;
    if (code == 0) {
        const KVVlcCode& vlc = H263MVD(0);
        sink.Put(vlc.code, vlc.length);
        return;
    }
    const KVVlcCode& vlc = H263MVD(code <= 31 ? code : 64 - code);
    sink.Put(vlc.code, vlc.length);
    sink.Put(code > 31 ? 1 : 0, 1);
}
