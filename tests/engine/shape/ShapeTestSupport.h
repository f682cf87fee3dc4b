// Helpers of the shape tests: an independent SWF bit writer for hand-made bodies, and archive
// round trips of definitions.
#pragma once

#include <cstdint>
#include <vector>

#include "core/object/KVObject.h"

namespace kvtest {

// Writes SWF bit fields and little-endian numbers, most significant bit first, without our archive.
class SWFBits {
public:
    SWFBits& Bits(int64_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (m_used == 0)
                m_bytes.push_back(0);
            if ((static_cast<uint64_t>(value) >> i) & 1u)
                m_bytes.back() = static_cast<uint8_t>(m_bytes.back() | (0x80 >> m_used));
            m_used = (m_used + 1) % 8;
        }
        return *this;
    }
    SWFBits& Align()
    {
        m_used = 0;
        return *this;
    }
    SWFBits& U8(uint32_t v)
    {
        Align();
        m_bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    SWFBits& U16(uint32_t v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    SWFBits& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    SWFBits& RGB(uint32_t rgba) { return U8(rgba >> 24).U8((rgba >> 16) & 0xFF).U8((rgba >> 8) & 0xFF); }
    SWFBits& RGBA(uint32_t rgba) { return RGB(rgba).U8(rgba & 0xFF); }
    // The identity MATRIX.
    SWFBits& IdentityMatrix() { return Align().Bits(0, 1).Bits(0, 1).Bits(1, 5).Bits(0, 1).Bits(0, 1).Align(); }
    // A straight edge record.
    SWFBits& Line(int32_t dx, int32_t dy, int bits)
    {
        Bits(1, 1).Bits(1, 1).Bits(bits - 2, 4);
        if (dx != 0 && dy != 0)
            return Bits(1, 1).Bits(dx, bits).Bits(dy, bits);
        if (dx == 0)
            return Bits(0, 1).Bits(1, 1).Bits(dy, bits);
        return Bits(0, 1).Bits(0, 1).Bits(dx, bits);
    }
    SWFBits& Curve(int32_t cx, int32_t cy, int32_t ax, int32_t ay, int bits)
    {
        return Bits(1, 1).Bits(0, 1).Bits(bits - 2, 4).Bits(cx, bits).Bits(cy, bits).Bits(ax, bits).Bits(ay, bits);
    }
    SWFBits& End() { return Bits(0, 6).Align(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    int m_used = 0;
};

// Writes the object as one SWF record and reads it back through the class registry.
std::vector<uint8_t> WriteSWFRecord(KVObject& object);
KVObject* ReadSWFRecord(const std::vector<uint8_t>& record);
// The same in the own format.
std::vector<uint8_t> WriteOwnRecord(KVObject& object);
KVObject* ReadOwnRecord(const std::vector<uint8_t>& record);
// A long SWF record header and the body.
std::vector<uint8_t> SWFRecord(uint16_t code, const std::vector<uint8_t>& body);

} // namespace kvtest
