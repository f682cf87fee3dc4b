// Reading and writing the zero-terminated UTF-8 strings and byte runs inside SWF records.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string/KVString.h"

class KVArchive;

// A zero-terminated UTF-8 string, never read past the end of the current record.
KVString ReadTagUtf8String(KVArchive& ar);
void WriteTagUtf8String(KVArchive& ar, const KVString& text);
// Exactly count bytes of the current record; archive exception 3 when the record holds fewer.
std::vector<uint8_t> ReadTagBytes(KVArchive& ar, uint64_t count);
