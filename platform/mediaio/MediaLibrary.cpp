// InitializeMediaLibrary: quiets libav's log once per process.
#include "platform/mediaio/MediaLibrary.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace kvp {

void InitializeMediaLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace kvp
