// InflateMovieBody: zlib inflate into a buffer that grows with the output.
#include "swf/io/KVSWFInflate.h"

#include <algorithm>

#include <zlib.h>

namespace {

// Deflate cannot expand data by more than about 1032:1; the allowance covers tiny streams.
constexpr uint64_t kMaxRatio = 1032;
constexpr uint64_t kRatioAllowance = 4096;
constexpr size_t kFirstStep = 64 * 1024;

} // namespace

bool InflateMovieBody(const std::vector<uint8_t>& deflated, uint64_t limit, std::vector<uint8_t>& out)
{
    limit = std::min<uint64_t>(limit, deflated.size() * kMaxRatio + kRatioAllowance);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    const size_t start = out.size();
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(std::min<size_t>(deflated.size(), UINT32_MAX));
    int status = Z_OK;
    uint64_t produced = 0;
    while (status == Z_OK) {
        if (produced >= limit) {
            // Room is used up: only the end of the stream may follow.
            uint8_t probe = 0;
            stream.next_out = &probe;
            stream.avail_out = 1;
            status = inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0)
                status = Z_BUF_ERROR;
            break;
        }
        size_t step = static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(produced, kFirstStep), limit - produced));
        step = std::min<size_t>(step, UINT32_MAX);
        out.resize(start + produced + step);
        stream.next_out = out.data() + start + produced;
        stream.avail_out = static_cast<uInt>(step);
        status = inflate(&stream, Z_NO_FLUSH);
        produced += step - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&stream);
    out.resize(start + produced);
    return status == Z_STREAM_END;
}
