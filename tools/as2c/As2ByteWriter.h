// Little-endian byte emitter for action records and SWF tags, written field by field.
// Kept in one place so that it can give way to the archive's SWF mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

class As2ByteWriter {
public:
    explicit As2ByteWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void U8(uint8_t value);
    void U16(uint16_t value);
    void S16(int16_t value);
    void U32(uint32_t value);
    void S32(int32_t value);
    // Action-record doubles: the high 32-bit half first, each half little-endian.
    void Double(double value);
    // The bytes of the text and a terminating zero.
    void CString(const std::string& text);
    void Bytes(const std::vector<uint8_t>& bytes);
    // An action code, and for codes of 0x80 and above the u16 payload length.
    void ActionHeader(uint8_t code, uint16_t length);

    size_t Size() const { return m_out.size(); }

private:
    std::vector<uint8_t>& m_out;
};

} // namespace kvtools
