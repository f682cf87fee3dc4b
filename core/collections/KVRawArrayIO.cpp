// The stored form of the plain-value arrays: a count prefix and one raw block.
#include <bit>

#include "core/collections/KVArray.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

// The raw block is the elements' memory; it matches the little-endian stored form only here.
static_assert(std::endian::native == std::endian::little, "raw array blocks assume a little-endian host");

bool KVRawArrayIO::IsStoring(KVArchive& ar) { return ar.IsStoring(); }

void KVRawArrayIO::WriteCount(KVArchive& ar, uint32_t count) { ar.WriteCount(count); }

uint32_t KVRawArrayIO::ReadCount(KVArchive& ar) { return ar.ReadCount(); }

void KVRawArrayIO::WriteBlock(KVArchive& ar, const void* data, size_t bytes) { ar.Write(data, bytes); }

void KVRawArrayIO::ReadBlock(KVArchive& ar, void* data, size_t bytes)
{
    if (ar.Read(data, bytes) != bytes)
        ThrowArchiveException(KVArchiveException::endOfFile);
}
