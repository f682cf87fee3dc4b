// Byte builders for stored-form fixtures, written field by field apart from the model's writers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/object/KVUniqueID.h"
#include "core/geometry/KVRect.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {

class ByteWriter {
public:
    ByteWriter& U8(uint32_t value);
    ByteWriter& U16(uint32_t value);
    ByteWriter& U32(uint32_t value);
    ByteWriter& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    // High 32-bit half first, each little-endian.
    ByteWriter& Double(double value);
    // 0xFF, 0xFFFE, a one-byte length (texts below 255 units), UTF-16LE.
    ByteWriter& Str(std::u16string_view text);
    // A count below 0xFFFF.
    ByteWriter& Count(uint32_t count) { return U16(count); }
    ByteWriter& Id(const KVUniqueID& id);
    ByteWriter& NullId();
    // Named part: u32 1, the name, the u32 value.
    ByteWriter& Named(std::u16string_view name, uint32_t value = 0);
    // An SWF RECT, byte-aligned; the unset rectangle as five zero bits.
    ByteWriter& Rect(const KVRect& rect);
    // A tagged object: class id, payload length, payload.
    ByteWriter& Tag(uint32_t classId, const std::function<void(ByteWriter&)>& payload);
    ByteWriter& NullTag();
    ByteWriter& Raw(const Bytes& bytes);
    // A picture record without an image.
    ByteWriter& NoPicture() { return U32(1).U32(0); }
    // The ordinary list or map form: u32 1, the count, the elements.
    ByteWriter& ListHeader(uint32_t count) { return U32(1).Count(count); }

    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

} // namespace kvtest
