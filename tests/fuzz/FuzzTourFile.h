// The tour file the tour-file fuzzers read, made from their input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/fuzz/FuzzTempFile.h"

// A temporary file of this process for the fuzzer's inputs, named after the fuzzer; removed when
// the process ends normally (a crash leaves it, beside the input that caused it).
const std::string& FuzzTempPath(const char* name);

// With an odd first byte the rest of the input is the whole file. Otherwise the rest becomes the
// named streams in order, each taking a 16-bit little-endian length and then that many bytes (cut
// to what is left); a length of 0xFFFF leaves its stream out. False when no file could be written.
bool WriteFuzzTourFile(const std::string& path, const uint8_t* data, size_t size,
                       std::initializer_list<const char16_t*> streams);
