// InflateMovieBody: zlib inflate into a buffer that grows with the output.
#include "swf/io/KVSWFInflate.h"

#include <algorithm>
#include <new>

#include <zlib.h>

namespace {

// Deflate cannot expand data by more than about 1032:1; the allowance covers tiny streams.
constexpr uint64_t kMaxRatio = 1032;
constexpr uint64_t kRatioAllowance = 4096;
constexpr size_t kFirstStep = 64 * 1024;
constexpr uint64_t kMaxReservation = 256u << 20;

struct InflateStream {
    z_stream stream{};
    bool open = false;
    InflateStream() { open = inflateInit(&stream) == Z_OK; }
    ~InflateStream()
    {
        if (open)
            inflateEnd(&stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

bool Inflate(const std::vector<uint8_t>& deflated, uint64_t limit, std::vector<uint8_t>& out)
{
    limit = std::min<uint64_t>(limit, deflated.size() * kMaxRatio + kRatioAllowance);
    InflateStream z;
    if (!z.open)
        return false;
    z_stream& stream = z.stream;
    const size_t start = out.size();
    // The header's length, capped relative to the input, is room that real data can fill; beyond
    // a first reservation the buffer grows only as the data really inflates.
    out.reserve(start + static_cast<size_t>(std::min<uint64_t>(limit, kMaxReservation)));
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
        uint64_t room = std::min<uint64_t>(std::max<uint64_t>(produced, kFirstStep), limit - produced);
        size_t step = static_cast<size_t>(std::min<uint64_t>(room, UINT32_MAX));
        out.resize(start + static_cast<size_t>(produced) + step);
        stream.next_out = out.data() + start + produced;
        stream.avail_out = static_cast<uInt>(step);
        status = inflate(&stream, Z_NO_FLUSH);
        produced += step - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    out.resize(start + static_cast<size_t>(produced));
    return status == Z_STREAM_END;
}

} // namespace

bool InflateMovieBody(const std::vector<uint8_t>& deflated, uint64_t limit, std::vector<uint8_t>& out)
{
    try {
        return Inflate(deflated, limit, out);
    } catch (const std::bad_alloc&) {
        // A body too large for this machine is a movie that cannot be read, not a crash.
        out.clear();
        return false;
    }
}
