// ByteWriter: little-endian fields, archive strings, ids, SWF rectangles and tagged records.
#include "tests/model/presentation/StoredBytes.h"

#include <algorithm>
#include <bit>

namespace kvtest {

ByteWriter& ByteWriter::U8(uint32_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    return *this;
}

ByteWriter& ByteWriter::U16(uint32_t value)
{
    return U8(value & 0xFF).U8((value >> 8) & 0xFF);
}

ByteWriter& ByteWriter::U32(uint32_t value)
{
    return U16(value & 0xFFFF).U16(value >> 16);
}

ByteWriter& ByteWriter::Double(double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    return U32(static_cast<uint32_t>(bits >> 32)).U32(static_cast<uint32_t>(bits));
}

ByteWriter& ByteWriter::Str(std::u16string_view text)
{
    U8(0xFF).U16(0xFFFE).U8(static_cast<uint32_t>(text.size()));
    for (char16_t ch : text)
        U16(ch);
    return *this;
}

ByteWriter& ByteWriter::Id(const KVUniqueID& id)
{
    uint8_t bytes[24];
    id.GetBytes(bytes, sizeof bytes);
    U32(1);
    m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof bytes);
    return *this;
}

ByteWriter& ByteWriter::NullId()
{
    U32(1);
    m_bytes.insert(m_bytes.end(), 24, 0);
    return *this;
}

ByteWriter& ByteWriter::Named(std::u16string_view name, uint32_t value)
{
    return U32(1).Str(name).U32(value);
}

ByteWriter& ByteWriter::Rect(const KVRect& rect)
{
    const int32_t values[4] = {rect.left, rect.right, rect.top, rect.bottom};
    int bits = 0;
    const bool empty = rect.left == kKVRectUnset || rect.top == kKVRectUnset || rect.right == kKVRectUnset ||
                       rect.bottom == kKVRectUnset;
    if (!empty) {
        for (int32_t v : values) {
            int need = 1;
            if (v == -1)
                need = 2;
            while (need < 32 && (v < -(int64_t{1} << (need - 1)) || v >= (int64_t{1} << (need - 1))))
                ++need;
            bits = std::max(bits, need);
        }
    }
    std::vector<bool> stream;
    auto put = [&](uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            stream.push_back(((value >> i) & 1) != 0);
    };
    put(static_cast<uint32_t>(bits), 5);
    if (bits > 0) {
        for (int32_t v : values)
            put(static_cast<uint32_t>(v), bits);
    }
    while (stream.size() % 8)
        stream.push_back(false);
    for (size_t i = 0; i < stream.size(); i += 8) {
        uint32_t byte = 0;
        for (size_t b = 0; b < 8; ++b)
            byte = (byte << 1) | (stream[i + b] ? 1 : 0);
        U8(byte);
    }
    return *this;
}

ByteWriter& ByteWriter::Tag(uint32_t classId, const std::function<void(ByteWriter&)>& payload)
{
    ByteWriter inner;
    payload(inner);
    U32(classId).U32(static_cast<uint32_t>(inner.m_bytes.size()));
    return Raw(inner.m_bytes);
}

ByteWriter& ByteWriter::NullTag()
{
    return U32(0xFFFFFFFF).U32(0);
}

ByteWriter& ByteWriter::Raw(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

} // namespace kvtest
