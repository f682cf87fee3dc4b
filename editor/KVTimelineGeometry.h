// Geometry and colours of the timeline: bars at 100 pixels a second, the ruler, hit zones.
#pragma once

#include <cstdint>
#include <vector>

namespace kvtimeline {

inline constexpr double kPixelsPerSecond = 100.0;
inline constexpr int kZeroDurationWidth = 150;
inline constexpr int kGap = 5;
inline constexpr int kRulerHeight = 30;
inline constexpr int kSplitterWidth = 6;
inline constexpr int kDefaultNameWidth = 150;
inline constexpr int kTickSpacing = 50;

// The columns a bar covers: x1 from its start, x2 from its end; a zero-duration bar is 150 wide.
struct BarSpan {
    int x1 = 0;
    int x2 = 0;
};
BarSpan ActionBarSpan(uint32_t startMs, uint32_t durationMs);

// trunc(100 x length) + 150.
int ContentWidth(double lengthSeconds);

// A ruler tick: its window x, whether it is a whole second, and the label ("%.2f") when it has one.
struct RulerTick {
    int x = 0;
    bool wholeSecond = false;
    bool labelled = false;
    double seconds = 0.0;
};
// Ticks every 50 pixels from time 0 while x is neither beyond the length's x nor beyond the
// ruler's right edge, none left of the bar area.
std::vector<RulerTick> RulerTicks(int barLeft, int scroll, double lengthSeconds, int rulerRight);

// What a pointer x hits in an actor row's name column of width w.
enum class RowZone { Name, Hide, Lock, Master, Splitter };
RowZone ActorRowZone(int x, int nameWidth);

// The splitter's left edge may go from 82 to client right - 100 - 6.
bool SplitterMoveAllowed(int zoneLeft, int zoneRight, int dx, int clientRight);

// Pointer time: seconds under x, never negative.
double PointerTime(int x, int barLeft, int scroll);

// A timing drag: the new start in whole milliseconds for a move of dx pixels, never below 0.
// Counted in whole milliseconds, so that a move of n pixels is exactly 10 x n of them.
uint32_t RetimedStart(uint32_t startMs, int dx);

// A scroll position kept between 0 and content - visible + 1.
int ClampScroll(int position, int content, int visible);

// Bar colours by action kind, Windows colour values (0x00BBGGRR); system colours are given as
// negative markers resolved by the painter.
enum SystemColour : int32_t {
    kButtonShadow = -1,
    kButtonFace = -2,
    kDarkShadow = -3,
};
struct KindColours {
    int32_t dark;
    int32_t light;
    uint32_t labelId;
};
KindColours ColoursOfKind(int32_t kind);

} // namespace kvtimeline
