// Helpers of the tag tests: the records of a fixture movie, and reading and writing one record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/object/KVObject.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {

// The top-level records of a plain fixture movie (header included, End left out).
std::vector<Bytes> FixtureRecords(const std::string& name);

// Reads one record in SWF mode under the movie version; null for an unregistered code.
std::unique_ptr<KVObject> ReadRecord(const Bytes& record, uint16_t version = 8);
template <class T>
std::unique_ptr<T> ReadRecordAs(const Bytes& record, uint16_t version = 8)
{
    std::unique_ptr<KVObject> object = ReadRecord(record, version);
    if (!object || !object->IsKindOf(KV_RUNTIME_CLASS(T)))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}
// Writes one object as a record in SWF mode.
Bytes WriteRecord(KVObject& object, uint16_t version = 8);

// The own archive format: one tagged object, and reading it back.
Bytes StoreObject(KVObject& object);
std::unique_ptr<KVObject> LoadObject(const Bytes& bytes);

// The cause of the archive exception reading the record throws; -1 when it reads.
int ReadRecordError(const Bytes& record, uint16_t version = 8);

} // namespace kvtest
