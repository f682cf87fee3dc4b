// Geometry and colours of the timeline.
#include "editor/KVTimelineGeometry.h"

#include <algorithm>
#include <cmath>

namespace kvtimeline {

BarSpan ActionBarSpan(uint32_t startMs, uint32_t durationMs)
{
    const double start = startMs / 1000.0;
    const double end = start + durationMs / 1000.0;
    BarSpan span;
    span.x1 = static_cast<int>(std::trunc(kPixelsPerSecond * start));
    span.x2 = static_cast<int>(std::trunc(kPixelsPerSecond * end));
    if (kPixelsPerSecond * start == kPixelsPerSecond * end)
        span.x2 = span.x1 + kZeroDurationWidth;
    return span;
}

int ContentWidth(double lengthSeconds)
{
    return static_cast<int>(std::trunc(kPixelsPerSecond * lengthSeconds)) + kZeroDurationWidth;
}

std::vector<RulerTick> RulerTicks(int barLeft, int scroll, double lengthSeconds, int rulerRight)
{
    std::vector<RulerTick> ticks;
    const int origin = barLeft - scroll;
    const double lengthX = origin + kPixelsPerSecond * lengthSeconds;
    for (int content = 0;; content += kTickSpacing) {
        const int x = origin + content;
        if (x > lengthX || x > rulerRight)
            break;
        if (x < barLeft)
            continue;
        RulerTick tick;
        tick.x = x;
        tick.wholeSecond = content % 100 == 0;
        tick.labelled = tick.wholeSecond;
        tick.seconds = content / kPixelsPerSecond;
        ticks.push_back(tick);
    }
    return ticks;
}

RowZone ActorRowZone(int x, int nameWidth)
{
    const int w = nameWidth;
    if (x >= w - 8 && x <= w)
        return RowZone::Splitter;
    if (x >= w - 70 && x < w - 50)
        return RowZone::Hide;
    if (x >= w - 50 && x < w - 30)
        return RowZone::Lock;
    if (x >= w - 30 && x < w - 8)
        return RowZone::Master;
    return RowZone::Name;
}

bool SplitterMoveAllowed(int zoneLeft, int zoneRight, int dx, int clientRight)
{
    return zoneLeft + dx >= 82 && zoneRight + dx <= clientRight - 100;
}

double PointerTime(int x, int barLeft, int scroll)
{
    return std::max(0.0, (x - (barLeft - scroll)) / kPixelsPerSecond);
}

uint32_t RetimedStart(uint32_t startMs, int dx)
{
    const int64_t ms = static_cast<int64_t>(startMs) + static_cast<int64_t>(dx) * 10;
    return static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, UINT32_MAX));
}

int ClampScroll(int position, int content, int visible)
{
    return std::clamp(position, 0, std::max(0, content - visible + 1));
}

KindColours ColoursOfKind(int32_t kind)
{
    struct Row {
        int32_t kind;
        KindColours colours;
    };
    static constexpr Row kTable[] = {
        {0, {kButtonShadow, kButtonFace, 800}},
        {1, {0x006000, 0xA0E0A0, 801}},
        {2, {0x000050, 0x0000C0, 802}},
        {3, {0x500000, 0xC00000, 803}},
        {4, {0x400000, 0xA00000, 804}},
        {5, {0x500050, 0xC000C0, 805}},
        {6, {0x005050, 0x00C0C0, 806}},
        {7, {0x004040, 0x00A0A0, 807}},
        {8, {kButtonShadow, kButtonFace, 808}},
        {20, {kDarkShadow, kButtonShadow, 820}},
        {21, {kDarkShadow, kButtonShadow, 821}},
        {22, {kDarkShadow, kButtonShadow, 822}},
        {23, {kDarkShadow, kButtonShadow, 823}},
        {24, {kDarkShadow, kButtonShadow, 824}},
        {1000, {0x600000, 0xE0A0A0, 0}},
    };
    for (const Row& row : kTable) {
        if (row.kind == kind)
            return row.colours;
    }
    return {kButtonShadow, kButtonFace, 800};
}

} // namespace kvtimeline
