// libFuzzer target: arbitrary reply bytes of the sharing service through the line splitter, the
// reply reader, the request decoding and the upload slot split.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/util/KVRequestText.h"
#include "document/upload/KVUploadReply.h"
#include "platform/net/HttpsClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    const KVUploadReply reply = KVUploadReply::Parse(kvp::SplitReplyLines(body));
    KVUploadSlot slot;
    if (KVUploadSlot::Parse(DecodeRequestText(reply.value), slot))
        (void)slot.IsComplete();
    KVUploadSlot::Parse(reply.errorText, slot);
    return 0;
}
