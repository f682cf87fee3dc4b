// A bounded little-endian reader over one action record's payload; reading past the end fails
// softly (zeros, empty texts) and marks the reader failed.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

class KVActionReader {
public:
    KVActionReader(const uint8_t* data, uint32_t length) : m_data(data), m_length(length) {}

    uint32_t GetPosition() const { return m_position; }
    uint32_t GetRemaining() const { return m_length - m_position; }
    bool IsAtEnd() const { return m_position >= m_length; }
    bool IsFailed() const { return m_failed; }

    uint8_t ReadU8()
    {
        if (!Need(1))
            return 0;
        return m_data[m_position++];
    }
    uint16_t ReadU16()
    {
        if (!Need(2))
            return 0;
        uint16_t value = static_cast<uint16_t>(m_data[m_position] | (m_data[m_position + 1] << 8));
        m_position += 2;
        return value;
    }
    int16_t ReadS16() { return static_cast<int16_t>(ReadU16()); }
    uint32_t ReadU32()
    {
        if (!Need(4))
            return 0;
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | m_data[m_position + static_cast<uint32_t>(i)];
        m_position += 4;
        return value;
    }
    float ReadFloat() { return std::bit_cast<float>(ReadU32()); }
    // Two 32-bit little-endian halves, the high half first.
    double ReadDouble()
    {
        uint64_t high = ReadU32();
        uint64_t low = ReadU32();
        return std::bit_cast<double>((high << 32) | low);
    }
    // A zero-terminated text; without terminator the reader fails and gives what was there.
    std::string_view ReadString()
    {
        if (GetRemaining() == 0) {
            m_failed = true;
            return {};
        }
        const uint8_t* start = m_data + m_position;
        const void* zero = std::memchr(start, 0, GetRemaining());
        if (!zero) {
            std::string_view rest(reinterpret_cast<const char*>(start), GetRemaining());
            m_position = m_length;
            m_failed = true;
            return rest;
        }
        size_t size = static_cast<size_t>(static_cast<const uint8_t*>(zero) - start);
        m_position += static_cast<uint32_t>(size) + 1;
        return {reinterpret_cast<const char*>(start), size};
    }

private:
    bool Need(uint32_t count)
    {
        if (GetRemaining() >= count)
            return true;
        m_position = m_length;
        m_failed = true;
        return false;
    }

    const uint8_t* m_data;
    uint32_t m_length;
    uint32_t m_position = 0;
    bool m_failed = false;
};
