// The samples of the last decoded packet and how much of them has been handed out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class KVDecodedFrames {
public:
    explicit KVDecodedFrames(int32_t capacityBytes) : m_samples(static_cast<size_t>(capacityBytes / 2)) {}

    int16_t* Data() { return m_samples.data(); }
    // Keeps the frames a decode call answered (none when it failed), to be served from the start.
    void Keep(int32_t frames, int32_t frameSize)
    {
        m_bytes = std::max(frames, 0) * frameSize;
        m_readOffset = 0;
    }
    void Clear() { Keep(0, 0); }
    // Copies what is left, up to wanted bytes in all, to buffer + served (only counted when buffer
    // is null) and advances served.
    void Serve(uint8_t* buffer, int32_t& served, int32_t wanted)
    {
        int32_t n = std::min(wanted - served, m_bytes - m_readOffset);
        if (n <= 0)
            return;
        if (buffer)
            std::memcpy(buffer + served, reinterpret_cast<const uint8_t*>(m_samples.data()) + m_readOffset,
                        static_cast<size_t>(n));
        served += n;
        m_readOffset += n;
    }

private:
    std::vector<int16_t> m_samples;
    int32_t m_bytes = 0;
    int32_t m_readOffset = 0; // bytes
};
