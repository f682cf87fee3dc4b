// KVPCMDecompressor: copies frames out of the data, never past its end.
#include "media/codec/KVPCMDecompressor.h"

#include <algorithm>
#include <cstring>

#include "media/sound/KVSoundFormat.h"

int32_t KVPCMDecompressor::Init(const KVSoundSource& source, bool, int32_t framesToSkip)
{
    m_data = source.data;
    m_length = source.data ? source.length : 0;
    m_format = source.format;
    m_frameSize = kvsound::FrameSize(source.format);
    m_position = 0;
    if (framesToSkip > 0)
        Decode(nullptr, framesToSkip);
    return 0;
}

int32_t KVPCMDecompressor::Decode(uint8_t* buffer, int32_t frames)
{
    if (frames <= 0)
        return 0;
    // A sample count beyond the data gets silence, not the bytes that follow it.
    uint32_t total = m_length / static_cast<uint32_t>(m_frameSize);
    uint32_t available = m_position < total ? total - m_position : 0;
    uint32_t n = std::min(static_cast<uint32_t>(frames), available);
    if (buffer) {
        size_t size = static_cast<size_t>(m_frameSize);
        if (n > 0)
            std::memcpy(buffer, m_data + static_cast<size_t>(m_position) * size, n * size);
        std::memset(buffer + n * size, kvsound::SilenceByte(m_format),
                    (static_cast<size_t>(frames) - n) * size);
    }
    m_position += n;
    return static_cast<int32_t>(n);
}
