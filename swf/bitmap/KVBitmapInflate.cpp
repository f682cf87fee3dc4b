// Inflating the zlib data of lossless bitmaps and of JPEG alpha into a buffer of known size.
#include "swf/bitmap/KVBitmapInflate.h"

#include <zlib.h>

namespace {

// Deflate expands at most about 1032 : 1, plus the stream's header and trailer.
constexpr uint64_t kMaxExpansion = 1032;
constexpr uint64_t kStreamOverhead = 64;

} // namespace

KVBitmapDecodeStatus InflateBitmapData(const uint8_t* input, size_t length, size_t need, std::vector<uint8_t>& out)
{
    out.clear();
    if (need == 0)
        return KVBitmapDecodeStatus::ok;
    if (!input || length == 0 || need > uint64_t{length} * kMaxExpansion + kStreamOverhead)
        return KVBitmapDecodeStatus::truncated;
    if (length > UINT32_MAX || need > UINT32_MAX)
        return KVBitmapDecodeStatus::tooLarge;
    out.resize(need);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return KVBitmapDecodeStatus::outOfMemory;
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(need);
    int result = Z_OK;
    while (result == Z_OK && stream.avail_out > 0)
        result = inflate(&stream, Z_NO_FLUSH);
    inflateEnd(&stream);
    if (stream.avail_out == 0)
        return KVBitmapDecodeStatus::ok;
    out.clear();
    switch (result) {
    case Z_MEM_ERROR:
        return KVBitmapDecodeStatus::outOfMemory;
    case Z_DATA_ERROR:
    case Z_NEED_DICT:
    case Z_STREAM_ERROR:
        return KVBitmapDecodeStatus::corrupt;
    default:   // the stream ended, or the input ran out, before `need` bytes
        return KVBitmapDecodeStatus::truncated;
    }
}
