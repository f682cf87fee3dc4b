// Field-by-field little-endian writing.
#include "tools/as2c/As2ByteWriter.h"

#include <bit>

namespace kvtools {

void As2ByteWriter::U8(uint8_t value)
{
    m_out.push_back(value);
}

void As2ByteWriter::U16(uint16_t value)
{
    m_out.push_back(static_cast<uint8_t>(value & 0xFF));
    m_out.push_back(static_cast<uint8_t>(value >> 8));
}

void As2ByteWriter::S16(int16_t value)
{
    U16(static_cast<uint16_t>(value));
}

void As2ByteWriter::U32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

void As2ByteWriter::S32(int32_t value)
{
    U32(static_cast<uint32_t>(value));
}

void As2ByteWriter::Double(double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    U32(static_cast<uint32_t>(bits >> 32));
    U32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
}

void As2ByteWriter::CString(const std::string& text)
{
    for (char c : text) {
        if (c == '\0')
            break; // the format has no way to carry a zero inside a string
        m_out.push_back(static_cast<uint8_t>(c));
    }
    m_out.push_back(0);
}

void As2ByteWriter::Bytes(const std::vector<uint8_t>& bytes)
{
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
}

void As2ByteWriter::ActionHeader(uint8_t code, uint16_t length)
{
    U8(code);
    if (code >= 0x80)
        U16(length);
}

} // namespace kvtools
