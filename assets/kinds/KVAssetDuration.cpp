// The duration text of the media details.
#include "assets/kinds/KVAssetDuration.h"

#include "core/util/KVTime.h"

KVString FormatMediaDuration(int64_t seconds)
{
    const KVTimeSpan span(seconds);
    return span.Format(seconds > 24 * 3600 ? u"%D:%H:%M:%S" : u"%H:%M:%S");
}
