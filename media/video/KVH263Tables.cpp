// KVH263Tables: the H.263 code tables as data, with a lookup of TCOEF events built at compile time.
#include "media/video/KVH263Tables.h"

#include <array>

namespace {

constexpr KVVlcCode kIntraMCBPC[8] = {
    {1, 1}, {1, 3}, {2, 3}, {3, 3},   // mode 3, chroma bits 0..3
    {1, 4}, {1, 6}, {2, 6}, {3, 6},   // mode 4
};

constexpr KVVlcCode kInterMCBPC[20] = {
    {1, 1}, {3, 4}, {2, 4}, {5, 6},   // mode 0 inter
    {3, 3}, {7, 7}, {6, 7}, {5, 9},   // mode 1 inter + Q
    {2, 3}, {5, 7}, {4, 7}, {5, 8},   // mode 2 inter, four vectors
    {3, 5}, {4, 8}, {3, 8}, {3, 7},   // mode 3 intra
    {4, 6}, {4, 9}, {3, 9}, {2, 9},   // mode 4 intra + Q
};

constexpr KVVlcCode kCBPY[16] = {
    {3, 4}, {5, 5}, {4, 5}, {9, 4}, {3, 5}, {7, 4}, {2, 6}, {11, 4},
    {2, 5}, {3, 6}, {5, 4}, {10, 4}, {4, 4}, {8, 4}, {6, 4}, {3, 2},
};

constexpr KVVlcCode kMVD[33] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {3, 6}, {5, 7}, {4, 7}, {3, 7},
    {11, 9}, {10, 9}, {9, 9}, {17, 10}, {16, 10}, {15, 10}, {14, 10}, {13, 10},
    {12, 10}, {11, 10}, {10, 10}, {9, 10}, {8, 10}, {7, 10}, {6, 10}, {5, 10},
    {4, 10}, {7, 11}, {6, 11}, {5, 11}, {4, 11}, {3, 11}, {2, 11}, {3, 12},
    {2, 12},
};

struct TcoefEntry {
    uint8_t last;
    uint8_t run;
    uint8_t level;
    KVVlcCode vlc;
};

constexpr TcoefEntry kTcoef[102] = {
    {0, 0, 1, {0x02, 2}}, {0, 0, 2, {0x0f, 4}}, {0, 0, 3, {0x15, 6}}, {0, 0, 4, {0x17, 7}},
    {0, 0, 5, {0x1f, 8}}, {0, 0, 6, {0x25, 9}}, {0, 0, 7, {0x24, 9}}, {0, 0, 8, {0x21, 10}},
    {0, 0, 9, {0x20, 10}}, {0, 0, 10, {0x07, 11}}, {0, 0, 11, {0x06, 11}}, {0, 0, 12, {0x20, 11}},
    {0, 1, 1, {0x06, 3}}, {0, 1, 2, {0x14, 6}}, {0, 1, 3, {0x1e, 8}}, {0, 1, 4, {0x0f, 10}},
    {0, 1, 5, {0x21, 11}}, {0, 1, 6, {0x50, 12}},
    {0, 2, 1, {0x0e, 4}}, {0, 2, 2, {0x1d, 8}}, {0, 2, 3, {0x0e, 10}}, {0, 2, 4, {0x51, 12}},
    {0, 3, 1, {0x0d, 5}}, {0, 3, 2, {0x23, 9}}, {0, 3, 3, {0x0d, 10}},
    {0, 4, 1, {0x0c, 5}}, {0, 4, 2, {0x22, 9}}, {0, 4, 3, {0x52, 12}},
    {0, 5, 1, {0x0b, 5}}, {0, 5, 2, {0x0c, 10}}, {0, 5, 3, {0x53, 12}},
    {0, 6, 1, {0x13, 6}}, {0, 6, 2, {0x0b, 10}}, {0, 6, 3, {0x54, 12}},
    {0, 7, 1, {0x12, 6}}, {0, 7, 2, {0x0a, 10}},
    {0, 8, 1, {0x11, 6}}, {0, 8, 2, {0x09, 10}},
    {0, 9, 1, {0x10, 6}}, {0, 9, 2, {0x08, 10}},
    {0, 10, 1, {0x16, 7}}, {0, 10, 2, {0x55, 12}},
    {0, 11, 1, {0x15, 7}}, {0, 12, 1, {0x14, 7}}, {0, 13, 1, {0x1c, 8}}, {0, 14, 1, {0x1b, 8}},
    {0, 15, 1, {0x21, 9}}, {0, 16, 1, {0x20, 9}}, {0, 17, 1, {0x1f, 9}}, {0, 18, 1, {0x1e, 9}},
    {0, 19, 1, {0x1d, 9}}, {0, 20, 1, {0x1c, 9}}, {0, 21, 1, {0x1b, 9}}, {0, 22, 1, {0x1a, 9}},
    {0, 23, 1, {0x22, 11}}, {0, 24, 1, {0x23, 11}}, {0, 25, 1, {0x56, 12}}, {0, 26, 1, {0x57, 12}},
    {1, 0, 1, {0x07, 4}}, {1, 0, 2, {0x19, 9}}, {1, 0, 3, {0x05, 11}},
    {1, 1, 1, {0x0f, 6}}, {1, 1, 2, {0x04, 11}},
    {1, 2, 1, {0x0e, 6}}, {1, 3, 1, {0x0d, 6}}, {1, 4, 1, {0x0c, 6}}, {1, 5, 1, {0x13, 7}},
    {1, 6, 1, {0x12, 7}}, {1, 7, 1, {0x11, 7}}, {1, 8, 1, {0x10, 7}}, {1, 9, 1, {0x1a, 8}},
    {1, 10, 1, {0x19, 8}}, {1, 11, 1, {0x18, 8}}, {1, 12, 1, {0x17, 8}}, {1, 13, 1, {0x16, 8}},
    {1, 14, 1, {0x15, 8}}, {1, 15, 1, {0x14, 8}}, {1, 16, 1, {0x13, 8}}, {1, 17, 1, {0x18, 9}},
    {1, 18, 1, {0x17, 9}}, {1, 19, 1, {0x16, 9}}, {1, 20, 1, {0x15, 9}}, {1, 21, 1, {0x14, 9}},
    {1, 22, 1, {0x13, 9}}, {1, 23, 1, {0x12, 9}}, {1, 24, 1, {0x11, 9}}, {1, 25, 1, {0x07, 10}},
    {1, 26, 1, {0x06, 10}}, {1, 27, 1, {0x05, 10}}, {1, 28, 1, {0x04, 10}}, {1, 29, 1, {0x24, 11}},
    {1, 30, 1, {0x25, 11}}, {1, 31, 1, {0x26, 11}}, {1, 32, 1, {0x27, 11}}, {1, 33, 1, {0x58, 12}},
    {1, 34, 1, {0x59, 12}}, {1, 35, 1, {0x5a, 12}}, {1, 36, 1, {0x5b, 12}}, {1, 37, 1, {0x5c, 12}},
    {1, 38, 1, {0x5d, 12}}, {1, 39, 1, {0x5e, 12}}, {1, 40, 1, {0x5f, 12}},
};

constexpr int kMaxRun = 41;
constexpr int kMaxLevel = 12;

// (last, run, level) -> code; entries without a code stay at length 0.
using TcoefLookup = std::array<std::array<std::array<KVVlcCode, kMaxLevel + 1>, kMaxRun>, 2>;

constexpr TcoefLookup MakeTcoefLookup()
{
    TcoefLookup table{};
    for (const TcoefEntry& e : kTcoef)
        table[e.last][e.run][e.level] = e.vlc;
    return table;
}

constexpr TcoefLookup kTcoefLookup = MakeTcoefLookup();
constexpr KVVlcCode kNoCode{};

} // namespace

const KVVlcCode& H263IntraMCBPC(int mode, int chromaBits)
{
    return kIntraMCBPC[(chromaBits & 3) + (mode == 4 ? 4 : 0)];
}

const KVVlcCode& H263InterMCBPC(int mode, int chromaBits)
{
    if (mode < 0 || mode > 4)
        return kNoCode;
    return kInterMCBPC[mode * 4 + (chromaBits & 3)];
}

const KVVlcCode& H263CBPY(int lumaBits)
{
    return kCBPY[lumaBits & 15];
}

const KVVlcCode& H263MVD(int magnitude)
{
    if (magnitude < 0 || magnitude > 32)
        return kNoCode;
    return kMVD[magnitude];
}

const KVVlcCode& H263TCOEF(bool last, int run, int level)
{
    if (run < 0 || run >= kMaxRun || level < 1 || level > kMaxLevel)
        return kNoCode;
    return kTcoefLookup[last ? 1 : 0][run][level];
}
