// KVADPCMDecompressor: SWF ADPCM decoding and skipping, bounded by the data.
#include "media/codec/KVADPCMDecompressor.h"

#include <algorithm>
#include <cstring>

#include "media/codec/KVADPCMTables.h"
#include "media/sound/KVSoundFormat.h"

using namespace kvadpcm;

int32_t KVADPCMDecompressor::Init(const KVSoundSource& source, bool, int32_t framesToSkip)
{
    m_stereo = kvsound::IsStereo(source.format);
    m_data = source.data;
    m_bitLength = source.data ? static_cast<uint64_t>(source.length) * 8 : 0;
    m_bitPosition = 0;
    m_codeSize = 0;
    m_counter = 0;
    m_predicted[0] = m_predicted[1] = 0;
    m_stepIndex[0] = m_stepIndex[1] = 0;
    m_exhausted = false;
    if (framesToSkip > 0)
        Decode(nullptr, framesToSkip);
    return 0;
}

uint32_t KVADPCMDecompressor::ReadBits(int32_t count)
{
    if (m_bitPosition + static_cast<uint64_t>(count) > m_bitLength) {
        m_exhausted = true;
        m_bitPosition = m_bitLength;
        return 0;
    }
    uint32_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t bit = m_bitPosition++;
        value = (value << 1) | ((m_data[bit >> 3] >> (7 - (bit & 7))) & 1u);
    }
    return value;
}

bool KVADPCMDecompressor::DecodeFrame(int16_t* out)
{
    int32_t channels = m_stereo ? 2 : 1;
    ++m_counter;
    if ((m_counter & 0xFFF) == 1) {
        for (int32_t ch = 0; ch < channels; ++ch) {
            uint32_t raw = ReadBits(16);
            m_predicted[ch] = static_cast<int16_t>(static_cast<uint16_t>(raw));
            m_stepIndex[ch] = static_cast<int32_t>(ReadBits(6));
        }
    } else {
        uint32_t signBit = 1u << (m_codeSize - 1);
        for (int32_t ch = 0; ch < channels; ++ch) {
            uint32_t code = ReadBits(m_codeSize);
            int32_t step = kStepTable[static_cast<size_t>(m_stepIndex[ch])];
            int32_t difference = 0;
            for (uint32_t bit = signBit >> 1; bit != 0; bit >>= 1) {
                if (code & bit)
                    difference += step;
                step >>= 1;
            }
            difference += step;
            int32_t predicted = (code & signBit) ? m_predicted[ch] - difference : m_predicted[ch] + difference;
            m_predicted[ch] = ClampSample(predicted);
            m_stepIndex[ch] = ClampIndex(m_stepIndex[ch] + IndexAdjustment(m_codeSize, code & (signBit - 1)));
        }
    }
    if (m_exhausted)
        return false;
    if (out) {
        for (int32_t ch = 0; ch < channels; ++ch)
            out[ch] = static_cast<int16_t>(m_predicted[ch]);
    }
    return true;
}

int32_t KVADPCMDecompressor::DecodeFrames(int16_t* out, int32_t frames)
{
    int32_t channels = m_stereo ? 2 : 1;
    int32_t produced = 0;
    while (produced < frames && !m_exhausted) {
        if (!DecodeFrame(out ? out + produced * channels : nullptr))
            break;
        ++produced;
    }
    if (out && produced < frames)
        std::memset(out + produced * channels, 0, static_cast<size_t>(frames - produced) * channels * 2);
    return produced;
}

int32_t KVADPCMDecompressor::Decode(uint8_t* buffer, int32_t frames)
{
    if (!m_data || frames <= 0) {
        if (buffer && frames > 0)
            std::memset(buffer, 0, static_cast<size_t>(frames) * (m_stereo ? 4 : 2));
        return 0;
    }
    if (m_codeSize == 0)
        m_codeSize = static_cast<int32_t>(ReadBits(2)) + 2;
    if (buffer)
        return DecodeFrames(reinterpret_cast<int16_t*>(buffer), frames);

    // Skipping: finish the packet in progress, pass over whole packets by their bit length, then
    // decode the rest into a small local buffer and drop it.
    int32_t channels = m_stereo ? 2 : 1;
    int32_t skipped = 0;
    int32_t intoPacket = m_counter & 0xFFF;
    if (intoPacket != 0) {
        int32_t head = std::min(frames, kPacketFrames - intoPacket);
        skipped += DecodeFrames(nullptr, head);
        if (skipped < head)
            return skipped;
    }
    int32_t packets = (frames - skipped) / kPacketFrames;
    if (packets > 0) {
        uint64_t packetBits = static_cast<uint64_t>(m_codeSize) * (kPacketFrames - 1) + 22;
        uint64_t bits = packetBits * static_cast<uint64_t>(channels) * static_cast<uint64_t>(packets);
        uint64_t available = m_bitLength - m_bitPosition;
        if (bits > available) {
            // The data ends inside these packets: count only what it covered.
            uint64_t whole = available / (packetBits * static_cast<uint64_t>(channels));
            m_bitPosition = m_bitLength;
            m_exhausted = true;
            m_counter += static_cast<int32_t>(whole) * kPacketFrames;
            return skipped + static_cast<int32_t>(whole) * kPacketFrames;
        }
        m_bitPosition += bits;
        m_counter += packets * kPacketFrames;
        skipped += packets * kPacketFrames;
    }
    int16_t scratch[1024];
    int32_t chunk = 1024 / channels;
    while (skipped < frames && !m_exhausted) {
        int32_t n = std::min(chunk, frames - skipped);
        int32_t got = DecodeFrames(scratch, n);
        skipped += got;
        if (got < n)
            break;
    }
    return skipped;
}
