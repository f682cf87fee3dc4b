// The duration text of the media details.
#include "assets/kinds/KVAssetDuration.h"

#include "core/util/KVTime.h"

KVString FormatMediaDuration(int64_t seconds)
{
    const KVTimeSpan span(seconds);
    if (seconds > 24 * 3600)
        return span.Format(u"%D:%H:%M:%S");
    // Without a day field a whole day shows as 24 hours, not as 00.
    KVString text;
    text.Format(u"%02d:%s", static_cast<int>(seconds / 3600), span.Format(u"%M:%S").GetString());
    return text;
}
