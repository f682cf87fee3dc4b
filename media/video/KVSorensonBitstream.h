// The block and motion-vector layers of the Sorenson Spark bit stream, written through a sink
// that counts the bits it writes.
#pragma once

#include <cstdint>

class KVArchive;

class KVSorensonBitSink {
public:
    explicit KVSorensonBitSink(KVArchive& archive) : m_archive(archive) {}

    // The low `count` bits of value, most significant first.
    void Put(uint32_t value, int count);
    uint64_t GetBits() const { return m_bits; }

private:
    KVArchive& m_archive;
    uint64_t m_bits = 0;
};

// One block's levels in scan order: for intra blocks the 8-bit DC first (128 written as 255),
// then every non-zero level as a TCOEF event, escaped where the table has no code.
void WriteSorensonBlock(KVSorensonBitSink& sink, const int levels[64], bool intra);

// One vector component in half pixels, coded as its difference from the predictor.
void WriteSorensonVector(KVSorensonBitSink& sink, int value, int predictor);
