// Reading and writing the zero-terminated UTF-8 strings and byte runs inside SWF records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/string/KVString.h"

class KVArchive;

// Texts inside the records of a movie before version 6 are in the ANSI code page, later ones UTF-8.
KVString DecodeTagText(const char* bytes, int swfVersion);
std::string EncodeTagText(const KVString& text, int swfVersion);
// A zero-terminated string in the archive's version's encoding, never read past the end of the
// current record.
KVString ReadTagUtf8String(KVArchive& ar);
void WriteTagUtf8String(KVArchive& ar, const KVString& text);
// Exactly count bytes of the current record; archive exception 3 when the record holds fewer.
std::vector<uint8_t> ReadTagBytes(KVArchive& ar, uint64_t count);
