// The working pixel of spans and RGBA surfaces: four 16-bit lanes B, G, R, A, premultiplied.
#pragma once

#include <cstdint>

enum KVSpanLane : int { kLaneB = 0, kLaneG = 1, kLaneR = 2, kLaneA = 3 };

struct KVSpanPixel {
    uint16_t lane[4] = {0, 0, 0, 0};

    uint16_t B() const { return lane[kLaneB]; }
    uint16_t G() const { return lane[kLaneG]; }
    uint16_t R() const { return lane[kLaneR]; }
    uint16_t A() const { return lane[kLaneA]; }

    friend bool operator==(const KVSpanPixel&, const KVSpanPixel&) = default;
};
static_assert(sizeof(KVSpanPixel) == 8, "a span pixel is one 64-bit word");

inline KVSpanPixel MakeSpanPixel(int b, int g, int r, int a)
{
    return KVSpanPixel{{static_cast<uint16_t>(b), static_cast<uint16_t>(g), static_cast<uint16_t>(r),
                        static_cast<uint16_t>(a)}};
}
