// Fixture records and single-record reads and writes for the tag tests.
#include "tests/engine/tags/TagTestSupport.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "swf/model/KVRenderArchiveState.h"
#include "tests/engine/swf/SWFTestSupport.h"

namespace kvtest {

std::vector<Bytes> FixtureRecords(const std::string& name)
{
    const Bytes movie = FixtureMovie(name);
    std::vector<Bytes> records;
    if (movie.size() < 9)
        return records;
    // Header, RECT (5-bit width, four fields), rate and count.
    const size_t rectBits = 5 + 4 * size_t{static_cast<uint8_t>(movie[8] >> 3)};
    size_t at = 8 + (rectBits + 7) / 8 + 4;
    while (at + 2 <= movie.size()) {
        const uint16_t word = static_cast<uint16_t>(movie[at] | (movie[at + 1] << 8));
        size_t header = 2;
        size_t length = word & 0x3F;
        if (length == 0x3F) {
            if (at + 6 > movie.size())
                break;
            length = movie[at + 2] | (movie[at + 3] << 8) | (movie[at + 4] << 16) | (size_t{movie[at + 5]} << 24);
            header = 6;
        }
        if ((word >> 6) == 0 || at + header + length > movie.size())
            break;
        records.emplace_back(movie.begin() + static_cast<long>(at), movie.begin() + static_cast<long>(at + header + length));
        at += header + length;
    }
    return records;
}

std::unique_ptr<KVObject> ReadRecord(const Bytes& record, uint16_t version)
{
    std::unique_ptr<KVObject> object;
    LoadBytes(record, [&](KVArchive& ar) {
        KVRenderArchiveScope scope(ar, nullptr, version);
        object.reset(ar.ReadObject());
    }, KVArchive::modeSWF);
    return object;
}

Bytes WriteRecord(KVObject& object, uint16_t version)
{
    return StoreBytes([&](KVArchive& ar) {
        KVRenderArchiveScope scope(ar, nullptr, version);
        ar.WriteObject(&object);
    }, KVArchive::modeSWF);
}

Bytes StoreObject(KVObject& object)
{
    return StoreBytes([&](KVArchive& ar) { ar.WriteObject(&object); });
}

std::unique_ptr<KVObject> LoadObject(const Bytes& bytes)
{
    std::unique_ptr<KVObject> object;
    LoadBytes(bytes, [&](KVArchive& ar) { object.reset(ar.ReadObject()); });
    return object;
}

int ReadRecordError(const Bytes& record, uint16_t version)
{
    try {
        ReadRecord(record, version);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        auto* archive = dynamic_cast<KVArchiveException*>(e);
        return archive ? archive->m_cause : 0;
    }
    return -1;
}

} // namespace kvtest
