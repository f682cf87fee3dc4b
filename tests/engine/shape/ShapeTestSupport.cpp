// Helpers of the shape tests: an independent SWF bit writer for hand-made bodies, and archive
// round trips of definitions.
#include "tests/engine/shape/ShapeTestSupport.h"

#include "core/file/KVArchive.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {

std::vector<uint8_t> WriteSWFRecord(KVObject& object)
{
    return StoreBytes([&](KVArchive& ar) { ar.WriteObject(&object); }, KVArchive::modeSWF);
}

KVObject* ReadSWFRecord(const std::vector<uint8_t>& record)
{
    KVObject* object = nullptr;
    LoadBytes(record, [&](KVArchive& ar) { object = ar.ReadObject(); }, KVArchive::modeSWF);
    return object;
}

std::vector<uint8_t> WriteOwnRecord(KVObject& object)
{
    return StoreBytes([&](KVArchive& ar) { ar.WriteObject(&object); });
}

KVObject* ReadOwnRecord(const std::vector<uint8_t>& record)
{
    KVObject* object = nullptr;
    LoadBytes(record, [&](KVArchive& ar) { object = ar.ReadObject(); });
    return object;
}

std::vector<uint8_t> SWFRecord(uint16_t code, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out;
    uint16_t word = static_cast<uint16_t>((code << 6) | 0x3F);
    out.push_back(static_cast<uint8_t>(word));
    out.push_back(static_cast<uint8_t>(word >> 8));
    uint32_t length = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace kvtest
