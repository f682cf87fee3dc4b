// Reads and checks the player record, then copies or inflates its bytes into the program file.
#include "launcher/ExtractPayload.h"

#include <zlib.h>

#include <vector>

#include "platform/payload/PayloadReader.h"
#include "platform/process/TempProgramFile.h"

namespace {

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Inflates the stream into target in pieces; the result must be exactly programSize bytes, so a
// damaged stream never leaves a runnable partial program.
bool InflateTo(const uint8_t* stored, uint32_t storedSize, uint32_t programSize, kvp::TempProgramFile& target)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(stored);
    stream.avail_in = storedSize;

    std::vector<uint8_t> chunk(1 << 16);
    uint64_t total = 0;
    int status = Z_OK;
    bool ok = true;
    while (ok && status != Z_STREAM_END) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            ok = false;  // corrupt data, or the stream stops before its end (Z_BUF_ERROR)
            break;
        }
        const size_t produced = chunk.size() - stream.avail_out;
        total += produced;
        if (total > programSize)
            ok = false;
        else if (produced > 0)
            ok = target.Write(chunk.data(), produced);
    }
    inflateEnd(&stream);
    return ok && total == programSize;
}

} // namespace

bool ExtractPayload(kvp::TempProgramFile& target)
{
    kvp::PayloadReader program;
    if (!program.OpenRunningProgram())
        return false;
    return ExtractPayloadFrom(program, target);
}

bool ExtractPayloadFrom(kvp::PayloadReader& program, kvp::TempProgramFile& target)
{
    const kvp::PayloadEntry* entry = program.Find(kPlayerPayloadType, kPlayerPayloadName);
    if (!entry || entry->size < kPlayerRecordHeaderSize)
        return false;
    std::vector<uint8_t> record;
    if (!program.Read(*entry, record))
        return false;
    if (ReadU32(record, 0) != kPlayerRecordKind)
        return false;
    const uint32_t programSize = ReadU32(record, 4);
    const uint32_t storedSize = ReadU32(record, 8);
    if (storedSize > record.size() - kPlayerRecordHeaderSize || programSize == 0)
        return false;
    const uint8_t* stored = record.data() + kPlayerRecordHeaderSize;
    if (programSize == storedSize)
        return target.Write(stored, storedSize);
    return InflateTo(stored, storedSize, programSize, target);
}
