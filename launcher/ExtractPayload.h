// Writes the player program carried in the launcher's payload record to a new program file.
#pragma once

#include <cstdint>

namespace kvp {
class PayloadReader;
class TempProgramFile;
}

// The payload record: type "_", name "_"; u32 kind (1), u32 program size, u32 stored size, then
// the stored bytes: the program itself when the sizes are equal, else its zlib stream.
inline constexpr char kPlayerPayloadType[] = "_";
inline constexpr char kPlayerPayloadName[] = "_";
inline constexpr uint32_t kPlayerRecordKind = 1;
inline constexpr uint32_t kPlayerRecordHeaderSize = 12;

// Writes the player program from the running executable's payload record to target.
bool ExtractPayload(kvp::TempProgramFile& target);

// The same from the payloads of program. False, with nothing meaningful written, when the record
// is missing, shorter than its sizes say, of another kind, or does not inflate to exactly the
// program size.
bool ExtractPayloadFrom(kvp::PayloadReader& program, kvp::TempProgramFile& target);
