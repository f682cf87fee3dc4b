// Resolving a pass: the rows of a share walked sub-row by sub-row, each pixel row turned from its
// span list into pixels (coverage averaging, style-set colours, runs filled in bulk) and converted
// into the output.
#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "core/pixels/KVMemoryDIB.h"
#include "player/raster/KVRasterBlend.h"
#include "player/raster/KVRasterSampling.h"
#include "player/raster/KVRasterSpanContext.h"
#include "player/raster/KVRasterWideBuild.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "player/raster/KVRasterizer.h"
#include "player/surface/KVRenderBitmap.h"

namespace {

struct MergedSet {
    KVRasterStyleSet* set;
    int count;
};

// The sets of one pixel with their sample counts. Built for every pixel and run, so the entries
// are left unset: only the first n are ever read. Every set a walk records is interned, so equal
// sets are one object and the pointer tells them apart.
struct Merged {
    MergedSet entries[16];
    int n = 0;

    void Add(KVRasterStyleSet* set, int count)
    {
        for (int i = 0; i < n; ++i) {
            if (entries[i].set == set) {
                entries[i].count += count;
                return;
            }
        }
        entries[n++] = {set, count};
    }
};

KVSpanPixel ColorOf(const KVRasterFillStyle& style)
{
    return MakeSpanPixel(style.color[0], style.color[1], style.color[2], style.color[3]);
}

void ComputeSetColor(KVRasterSpanContext& context, KVRasterStyleSet& set)
{
    context.ComputeColor(set);
}

// Bits 12..15 of every lane: set in kNoPacked, clear in every packed colour.
constexpr uint64_t kPackedHigh = 0xF000F000F000F000ull;

KVSpanPixel UnpackColor(uint64_t packed)
{
    KVSpanPixel pixel;
    for (int k = 0; k < 4; ++k)
        pixel.lane[k] = static_cast<uint16_t>(packed >> (16 * k));
    return pixel;
}

[[gnu::always_inline]] inline KVSpanPixel SetColorAt(KVRasterSpanContext& context, KVRasterStyleSet& set, int32_t x, int32_t y)
{
    if (!(set.flags & KVRasterStyleSet::kFlagComputed))
        ComputeSetColor(context, set);
    if (!(set.flags & KVRasterStyleSet::kFlagPerPixel))
        return MakeSpanPixel(set.color[0], set.color[1], set.color[2], set.color[3]);
    KVSpanPixel color = SampleRasterStyle(*set.styles[set.count - 1], x, y);
    for (int i = set.count - 2; i >= 0; --i)
        BlendRasterPixel(set.styles[i]->blendMode, SampleRasterStyle(*set.styles[i], x, y), color);
    return color;
}

[[gnu::always_inline]] inline KVSpanPixel PixelColor(KVRasterSpanContext& context, Merged& merged, int32_t x, int32_t y, int averageShift)
{
    if (merged.n == 1)
        return SetColorAt(context, *merged.entries[0].set, x, y);
#if defined(__SSE2__)
    // Each set's lanes times its sample count (kept to 16 bits), summed with saturation, then
    // averaged: the four lanes at once.
    __m128i sum = _mm_setzero_si128();
    for (int i = 0; i < merged.n; ++i) {
        const KVSpanPixel c = SetColorAt(context, *merged.entries[i].set, x, y);
        __m128i lanes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.lane));
        lanes = _mm_mullo_epi16(lanes, _mm_set1_epi16(static_cast<int16_t>(merged.entries[i].count)));
        sum = _mm_adds_epu16(sum, lanes);
    }
    sum = _mm_srl_epi16(sum, _mm_cvtsi32_si128(averageShift));
    alignas(16) uint16_t lane[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lane), sum);
    return MakeSpanPixel(lane[0], lane[1], lane[2], lane[3]);
#else
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int i = 0; i < merged.n; ++i) {
        const KVSpanPixel c = SetColorAt(context, *merged.entries[i].set, x, y);
        const uint32_t count = static_cast<uint32_t>(merged.entries[i].count);
        for (int k = 0; k < 4; ++k)
            sum[k] = std::min<uint32_t>(sum[k] + static_cast<uint16_t>(c.lane[k] * count), 0xFFFF);
    }
    return MakeSpanPixel(static_cast<int>(sum[0] >> averageShift), static_cast<int>(sum[1] >> averageShift),
                         static_cast<int>(sum[2] >> averageShift), static_cast<int>(sum[3] >> averageShift));
#endif
}

// Pixels in flight to output bytes: each lane read as signed and clamped to 0..255. One flat
// loop over the lanes, which the compiler turns into vector code.
void StoreLanes(const KVSpanPixel* __restrict in, uint8_t* __restrict out, int32_t count)
{
    for (int32_t p = 0; p < count; ++p) {
        for (int k = 0; k < 4; ++k) {
            const int16_t lane = static_cast<int16_t>(in[p].lane[k]);
            out[p * 4 + k] = static_cast<uint8_t>(lane < 0 ? 0 : (lane > 255 ? 255 : lane));
        }
    }
}

// The colour of a style that is the same at every pixel (false when it is sampled per pixel).
bool UniformColor(const KVRasterFillStyle& style, KVSpanPixel& color)
{
    if (style.IsBitmap() || (style.IsGradient() && style.data && style.ramp))
        return false;
    color = style.IsGradient() ? KVSpanPixel{} : ColorOf(style);
    return true;
}

uint32_t StoredPixel(const KVSpanPixel& p)
{
#if defined(__SSE2__)
    // Signed 16-bit lanes saturated to bytes: the clamp below, four lanes at once.
    const __m128i lanes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p.lane));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, _mm_setzero_si128())));
#else
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) {
        const int16_t lane = static_cast<int16_t>(p.lane[k]);
        v = (v << 8) | static_cast<uint8_t>(lane < 0 ? 0 : (lane > 255 ? 255 : lane));
    }
    return v;
#endif
}

// A packed colour (lanes below 4096) as stored bytes, each lane clamped to 255.
uint32_t StoredPacked(uint64_t packed)
{
#if defined(__SSE2__)
    const __m128i lanes = _mm_cvtsi64_si128(static_cast<long long>(packed));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, _mm_setzero_si128())));
#else
    return StoredPixel(UnpackColor(packed));
#endif
}

using OutWord = uint32_t __attribute__((may_alias, aligned(1)));

#if defined(__SSE2__) && defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
// Long stretches (most of a surface is cleared or filled in runs of hundreds of pixels): 32-byte
// stores where the processor has them. n >= 8.
[[gnu::target("avx2")]] void FillLongWordsWide(uint32_t* p, size_t n, uint32_t v)
{
    // One store at each end; between them, stores aligned so that none splits a cache line.
    const __m256i x = _mm256_set1_epi32(static_cast<int>(v));
    uint32_t* const last = p + n - 8;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
    p = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t(31));
    // Sixteen stores a turn (512 bytes): the loop's own instructions would otherwise be a fair
    // share of the stores. Whole rows are 8 turns at 1024 pixels.
    for (; p + 128 <= last; p += 128) {
        for (int k = 0; k < 128; k += 8)
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + k), x);
    }
    if (p + 64 <= last) {
        for (int k = 0; k < 64; k += 8)
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + k), x);
        p += 64;
    }
    if (p + 32 <= last) {
        for (int k = 0; k < 32; k += 8)
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + k), x);
        p += 32;
    }
    for (; p < last; p += 8)
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), x);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(last), x);
}
void FillLongWordsNarrow(uint32_t* p, size_t n, uint32_t v)
{
    const __m128i x = _mm_set1_epi32(static_cast<int>(v));
    uint32_t* const last = p + n - 4;
    for (; p < last; p += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), x);
}
// The version is picked on first use, not by a load-time resolver: a resolver runs before the
// process is set up, which sanitizer runtimes do not survive.
void FillLongWords(uint32_t* p, size_t n, uint32_t v)
{
    static const auto fill = KVRasterHasWideBuild() ? FillLongWordsWide : FillLongWordsNarrow;
    fill(p, n, v);
}
#define KV_RASTER_FILL_LONG 1
#endif

#if defined(__SSE2__)
// n >= 4 output pixels of the value in every lane of x. Two stores a turn; at most eight words are
// left after the loop, which the store at p and the two overlapping ones before `last` (n > 8:
// both within the stretch) cover.
[[gnu::always_inline]] inline void StoreFourOrMore(OutWord* p, size_t n, __m128i x)
{
    OutWord* const last = p + n - 4;
    if (n > 8) {
        for (; p + 8 < last; p += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), x);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last - 4), x);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), x);
}
#endif

// n >= 1 output pixels of one value. Short stretches are the common case: up to eight take
// two stores that may overlap, so they need no loop.
[[gnu::always_inline]] inline void FillWords(OutWord* p, size_t n, uint32_t v)
{
#if defined(__SSE2__)
    if (n >= 4) {
        StoreFourOrMore(p, n, _mm_set1_epi32(static_cast<int>(v)));
        return;
    }
    if (n >= 2) {
        const uint64_t two = uint64_t(v) * 0x100000001ull;
        std::memcpy(p, &two, 8);
        std::memcpy(p + n - 2, &two, 8);
        return;
    }
    *p = v;
#else
    for (size_t k = 0; k < n; ++k)
        p[k] = v;
#endif
}

#if defined(__SSE2__)
// n >= 1 output pixels of the value in every lane of x: FillWords for a value already in a
// vector register. With kWide (only in code built for 32-byte stores) stretches over 16 pixels
// take 32-byte stores, as the row's rest does, but inline.
template <bool kWide>
[[gnu::always_inline]] inline void FillStretch(OutWord* p, size_t n, __m128i x)
{
#if defined(KV_RASTER_FILL_LONG)
    if constexpr (kWide) {
        if (n > 16) {
            // Left to the compiler's vector forms: this code is built for 32-byte stores.
            using Wide = uint32_t __attribute__((vector_size(32), aligned(4), may_alias));
            const Wide y = Wide{} + static_cast<uint32_t>(_mm_cvtsi128_si32(x));
            // The last store at q; before it, four stores a turn, then at most two, then the
            // stores at p and the one that ends at q (n > 16: both within the stretch).
            OutWord* const q = p + n - 8;
            for (; p + 32 <= q; p += 32) {
                *reinterpret_cast<Wide*>(p) = y;
                *reinterpret_cast<Wide*>(p + 8) = y;
                *reinterpret_cast<Wide*>(p + 16) = y;
                *reinterpret_cast<Wide*>(p + 24) = y;
            }
            if (p + 16 <= q) {
                *reinterpret_cast<Wide*>(p) = y;
                *reinterpret_cast<Wide*>(p + 8) = y;
                p += 16;
            }
            *reinterpret_cast<Wide*>(p) = y;
            *reinterpret_cast<Wide*>(q - 8) = y;
            *reinterpret_cast<Wide*>(q) = y;
            return;
        }
    }
#endif
    if (n >= 4) {
        StoreFourOrMore(p, n, x);
        return;
    }
    if (n >= 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), x);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + n - 2), x);
        return;
    }
    *p = static_cast<uint32_t>(_mm_cvtsi128_si32(x));
}
#endif

// The rest of a row, often most of it: long ones take the wide stores (known to be there when
// kWide). Kept apart from the stretches between changed pixels, whose loop would otherwise keep
// its registers across a call.
template <bool kWide>
inline void FillRest(OutWord* p, size_t n, uint32_t v)
{
#if defined(KV_RASTER_FILL_LONG)
    // Short ones stay inline: the call costs as much as the wider stores save.
    if (n > 96) {
        if constexpr (kWide)
            FillLongWordsWide(reinterpret_cast<uint32_t*>(p), n, v);
        else
            FillLongWords(reinterpret_cast<uint32_t*>(p), n, v);
        return;
    }
#endif
    FillWords(p, n, v);
}

} // namespace

// Where a resolved row goes: pixels of equal value straight into the 32-bit output when there is
// one, the rest into the 64-bit row, whose written ranges are converted afterwards.
class KVRasterRowSink {
public:
    KVRasterRowSink(KVSpanPixel* row, uint8_t* direct, int32_t directEnd, std::vector<std::pair<int32_t, int32_t>>& ranges)
        : m_row(row), m_direct(direct), m_directEnd(directEnd), m_ranges(ranges)
    {
        m_ranges.clear();
    }
    KVSpanPixel* Row() const { return m_row; }
    // The 32-bit output row (null when there is none) and its last pixel.
    uint8_t* Direct() const { return m_direct; }
    int32_t DirectEnd() const { return m_directEnd; }
    // Pixels [from, to) were written into the row.
    void Wrote(int32_t from, int32_t to)
    {
        if (!m_direct)
            return;
        if (!m_ranges.empty() && m_ranges.back().second == from)
            m_ranges.back().second = to;
        else
            m_ranges.emplace_back(from, to);
    }
    // One pixel: straight out when it has a place in the output, else into the row.
    void Put(int32_t x, const KVSpanPixel& pixel)
    {
        if (m_direct && x <= m_directEnd) {
            const uint32_t v = StoredPixel(pixel);
            std::memcpy(m_direct + static_cast<size_t>(x) * 4, &v, 4);
            return;
        }
        m_row[x] = pixel;
        Wrote(x, x + 1);
    }
    void Fill(int32_t from, int32_t to, const KVSpanPixel& pixel)
    {
        if (!m_direct) {
            std::fill(m_row + from, m_row + to, pixel);
            return;
        }
        to = std::min(to, m_directEnd + 1);
        if (from >= to)
            return;
        const uint32_t v = StoredPixel(pixel);
        uint8_t* p = m_direct + static_cast<size_t>(from) * 4;
        for (int32_t x = from; x < to; ++x, p += 4)
            std::memcpy(p, &v, 4);
    }

private:
    KVSpanPixel* m_row;
    uint8_t* m_direct;
    int32_t m_directEnd;
    std::vector<std::pair<int32_t, int32_t>>& m_ranges;
};

void KVRasterizer::Resolve()
{
    KVRasterWorkerPool& pool = GetPool();
    std::lock_guard<std::recursive_mutex> lock(pool.GetMutex());
    BuildRasterTables();
    const int first = m_clip.top;
    const int last = m_clip.bottom;
    if (pool.GetThreadCount() >= 2) {
        pool.ResolveParallel(*this, first, last);
        return;
    }
    FlushPending();
    KVRasterSpanContext& context = pool.GetWorker(0).GetContext();
    context.SetFactor(static_cast<int>(m_factor));
    context.ReserveRunBuffers(m_width);
    context.BeginResolve(GetPassOwner());
    ResolveRows(first, last, context, m_renderTo64 ? nullptr : GetRowBuffer(0));
    context.EndResolve(GetPassOwner());
}

namespace {

// Calls visit(k) for each marked pixel t = base + k (a non-zero byte of `marks`, whose top bit is
// set), after block(base) for the block of 64 it lies in (so a visit's addresses can start from
// the block's, worked out once),
// left to right, clearing the marks as it goes; blocks of 64 bytes from `firstBlock` up to
// `endBlock` are read (the marks outside them must be clear). Where block(base) returns a bool,
// visit also takes it as a constant (std::bool_constant), each block's pixels in a loop of
// their own for either value.
template <bool kWide, class Visit>
[[gnu::always_inline]] inline void VisitBits(uint64_t bits, Visit&& visit)
{
    while (bits) {
        size_t k;
#if defined(KV_RASTER_FILL_LONG)
        if constexpr (kWide) {
            // Written out: the compiler clears the result's register before each tzcnt, for a
            // false dependency only older processors have (one instruction a marked pixel).
            asm("tzcnt %1, %0" : "=r"(k) : "r"(bits) : "cc");
        } else
#endif
            k = static_cast<size_t>(__builtin_ctzll(bits));
        visit(k);
        bits &= bits - 1;
    }
}

// A block of 64 marks as bits (bit k for byte k), cleared where any is set; 0 when none is.
template <bool kWide>
[[gnu::always_inline]] inline uint64_t TakeBlockBits(uint8_t* blockMarks)
{
#if defined(KV_RASTER_FILL_LONG)
    if constexpr (kWide) {
        // Two 32-byte loads, masks and (for a block with marks) stores, where the narrow way
        // takes four of each. Written as vector forms and `asm`: this is inlined only into code
        // built for them, which intrinsics (built for their own target) could not be.
        using Bytes = char __attribute__((vector_size(32), aligned(1), may_alias));
        Bytes* lanes = reinterpret_cast<Bytes*>(blockMarks);
        // A mask written to a 32-bit register clears the upper half.
        uint64_t low, high;
        asm("vpmovmskb %1, %k0" : "=r"(low) : "x"(lanes[0]));
        asm("vpmovmskb %1, %k0" : "=r"(high) : "x"(lanes[1]));
        const uint64_t bits = low | high << 32;
        if (bits == 0)
            return 0;
        lanes[0] = Bytes{};
        lanes[1] = Bytes{};
        return bits;
    }
#endif
#if defined(__SSE2__)
    __m128i* lanes = reinterpret_cast<__m128i*>(blockMarks);
    const __m128i m0 = _mm_loadu_si128(lanes), m1 = _mm_loadu_si128(lanes + 1);
    const __m128i m2 = _mm_loadu_si128(lanes + 2), m3 = _mm_loadu_si128(lanes + 3);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) == 0)
        return 0;
    const uint64_t bits = uint64_t(uint32_t(_mm_movemask_epi8(m0))) | uint64_t(uint32_t(_mm_movemask_epi8(m1))) << 16 |
                          uint64_t(uint32_t(_mm_movemask_epi8(m2))) << 32 | uint64_t(uint32_t(_mm_movemask_epi8(m3))) << 48;
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k)
        _mm_storeu_si128(lanes + k, zero);
#else
    uint64_t bits = 0;
    for (int k = 0; k < 64; ++k)
        bits |= uint64_t(blockMarks[k] >> 7) << k;
    if (bits == 0)
        return 0;
    std::memset(blockMarks, 0, 64);
#endif
    return bits;
}

// kWide only in code built for AVX2 (the block's marks are read 32 bytes at a time).
template <bool kWide, class Block, class Visit>
[[gnu::always_inline]] inline void TakeMarks(uint8_t* marks, size_t firstBlock, size_t endBlock, Block&& block, Visit&& visit)
{
    for (size_t b = firstBlock; b < endBlock; ++b) {
        const uint64_t bits = TakeBlockBits<kWide>(marks + b * 64);
        if (bits == 0)
            continue;
        if constexpr (std::is_same_v<decltype(block(size_t(0))), bool>) {
            if (block(b * 64))
                VisitBits<kWide>(bits, [&](size_t k) { visit(std::true_type{}, k); });
            else
                VisitBits<kWide>(bits, [&](size_t k) { visit(std::false_type{}, k); });
        } else {
            block(b * 64);
            VisitBits<kWide>(bits, visit);
        }
    }
}

// The row's pixels when every set it shows has a packed colour (false, with nothing written,
// when one does not). A pixel's value is the sum of each sample's colour, averaged. Each change
// adds the difference of its two colours to its sample column's step (`steps`, indexed by
// sub-pixel column) and marks its pixel; one pass over the marked pixels then adds up the steps:
// from a pixel's f steps follow its own sum and the whole-pixel sum of the pixels after it, up
// to the next mark. A change costs one add, whatever the pixel's other sub-rows show. The sums
// are taken modulo 2^64; the true sum of every lane lies in 0 .. 16 × 4095, so the result is exact.
template <int kShift, bool kWide>
[[gnu::always_inline]] inline bool ResolvePackedRow(KVRasterSpanContext& context, int32_t x0, int32_t x1,
                                                    KVRasterRowSink& sink)
{
    constexpr int f = 1 << kShift;
    constexpr int averageShift = 2 * kShift;
    constexpr uint64_t laneMask = 0x0001000100010001ull * (0xFFFFu >> averageShift);
    // Entries are indexed by column (x0 >= 0), so a change needs no offset.
    const size_t rowEnd = static_cast<size_t>(x1) + 1;
    uint64_t* steps = context.GetSampleSteps(rowEnd);
    uint8_t* marks = context.GetMarks();
    uint64_t seen = 0;
    // Until a set without a packed colour has been worked out, every change has one, and its
    // colour need not be looked at (sets are worked out as the walk interns them).
    const bool checkChanges = context.HasUnpackedSets();
    // The sum of every pixel before any change.
    uint64_t start = 0;
    // The least and greatest sub-pixel column of a change: the marks lie between them.
    int32_t lowSx = INT32_MAX, highSx = INT32_MIN;
    // Whether a sub-row shows a set at the row's first pixel (has a change left of it or in it);
    // a row where none does draws nothing.
    bool started = false;
    const int32_t firstSx = x0 << kShift;
    // Where three-operand shifts are at hand, a count in a register makes the mark's column one
    // instruction (a constant count needs a copy and a shift).
    uint32_t markShift = kShift;
    if constexpr (kWide)
        asm("" : "+r"(markShift));
    // Unrolled: each sub-row's list then has its own place in the context, with no loop of
    // its own (about a fifth of what a sub-row without changes inside the row costs).
#pragma GCC unroll 4
    for (int j = 0; j < f; ++j) {
        const std::span<const KVRasterSetChange> list = context.GetChanges(j);
        const KVRasterSetChange* first = list.data();
        const KVRasterSetChange* e = first + list.size();
        // Changes left of the row only give the set the sub-row shows at its start. A change
        // left of the row starts the row even where it names no set.
        KVRasterStyleSet* shown = nullptr;
        if (first != e && first->sx < firstSx) {
            do
                ++first;
            while (first != e && first->sx < firstSx);
            shown = (first - 1)->set;
            started = true;
        }
        started = started || (first != e && first->sx < firstSx + f);
        // A set not worked out yet still has kNoPacked, which sends the row the per-pixel way.
        uint64_t color = shown ? shown->packed : 0;
        seen |= color;
        start += color * f;
        // The walk records nothing right of the row's last column.
        if (e == first)
            continue;
        assert(((e - 1)->sx >> kShift) <= x1);
        lowSx = std::min(lowSx, first->sx);
        highSx = std::max(highSx, (e - 1)->sx);
        if (checkChanges)
            for (const KVRasterSetChange* n = first; n != e; ++n)
                seen |= n->set->packed;
        // A change adds `to - color` to its column's step; taken as `color - to` subtracted, the
        // difference overwrites the colour before, which is no longer needed, and the new colour
        // stays where it was loaded: no moves between registers. Four changes a round, so each
        // has a register of its own and the loop test is paid once for the four.
        auto change = [&](const KVRasterSetChange& n, uint64_t& before) {
            // Not negative: the change lies in the row.
            const uint32_t sx = static_cast<uint32_t>(n.sx);
            // A change always names a set, and every set a walk records is interned, which
            // works out its colour.
            const uint64_t to = n.set->packed;
            before -= to;
            // Kept as it is: folded back into `to - before`, it would need the copy again.
            asm("" : "+r"(before));
            steps[sx] -= before;
            // A plain store: nearby changes do not wait on each other, as bits of one word would.
            marks[sx >> markShift] = 0x80;
            return to;
        };
        const KVRasterSetChange* n = first;
        const KVRasterSetChange* const fours = first + ((e - first) & ~std::ptrdiff_t(3));
        for (; n != fours; n += 4) {
            uint64_t c1 = change(n[0], color);
            uint64_t c2 = change(n[1], c1);
            uint64_t c3 = change(n[2], c2);
            color = change(n[3], c3);
        }
        for (; n != e; ++n)
            color = change(*n, color);
    }
    const size_t x0Block = static_cast<size_t>(x0) / 64;
    if ((seen & kPackedHigh) || !started) {
        std::fill(steps + static_cast<size_t>(x0) * f, steps + rowEnd * f, uint64_t(0));
        std::fill(marks + x0Block * 64, marks + (rowEnd + 63) / 64 * 64, uint8_t(0));
        return !started;
    }
    // Blocks of marks that can hold one (none when the row has no change).
    const size_t firstBlock = lowSx <= highSx ? static_cast<size_t>(lowSx >> kShift) / 64 : 0;
    const size_t endBlock = lowSx <= highSx ? static_cast<size_t>(highSx >> kShift) / 64 + 1 : 0;
    // A marked pixel t: `sum` (the whole-pixel sum left of it) becomes the sum right of it, and
    // the pixel's own sum is returned. A sample column k of the pixel takes the steps up to it:
    // step k counts in f - k of its columns.
    auto takeSteps = [](uint64_t* s, uint64_t& sum) {
        uint64_t prefix = 0, own = 0;
        for (int k = 0; k < f; ++k) {
            prefix += s[k];
            own += prefix;
        }
#if defined(KV_RASTER_FILL_LONG)
        if constexpr (kWide && f == 4) {
            // One store clears the pixel's steps.
            using Wide = uint64_t __attribute__((vector_size(32), aligned(8), may_alias));
            *reinterpret_cast<Wide*>(s) = Wide{};
        } else
#endif
            std::memset(s, 0, f * sizeof(uint64_t));
        const uint64_t pixel = sum + own;
        sum += prefix * f;
        return pixel;
    };
    auto takePixel = [steps, &takeSteps](size_t t, uint64_t& sum) { return takeSteps(steps + t * f, sum); };
    // Left to right over the marked pixels; between two, every pixel has the value of the one
    // before, so the stretch is filled.
    uint8_t* direct = sink.Direct();
    if (direct && sink.DirectEnd() >= x1) {
        if (lowSx > highSx) {
            // No change inside the row (about half the rows of the conformance sets): one value.
            FillRest<kWide>(reinterpret_cast<OutWord*>(direct) + x0, rowEnd - static_cast<size_t>(x0),
                            StoredPacked((start >> averageShift) & laneMask));
            return true;
        }
        // The whole row goes straight into the 32-bit output.
        OutWord* out = reinterpret_cast<OutWord*>(direct);
        uint64_t sum = start;
        // Marks before this have room for the eight pixels after them (t + 9 <= rowEnd).
        const size_t lookAheadEnd = rowEnd > 8 ? rowEnd - 8 : 0;
#if defined(__SSE2__)
        // Kept as output pointers: a marked pixel then needs no index of its own for the
        // stretch test, its stores and the look-ahead bound. Pixels before `written` are written.
        OutWord* written = out + x0;
        OutWord* const lookAheadStop = out + lookAheadEnd;
        // A pixel's steps from its output pointer in one address computation: the steps lie at
        // f * 8 bytes a pixel, the output at 4 (unsigned arithmetic, so the offset may wrap).
        const uintptr_t stepsOffset = reinterpret_cast<uintptr_t>(steps) - reinterpret_cast<uintptr_t>(out) * (f * 2);
        // The value of the stretch after the last marked pixel, in every lane: it is stored
        // from the register it was packed in.
        __m128i after = _mm_set1_epi32(static_cast<int>(StoredPacked((sum >> averageShift) & laneMask)));
        OutWord* blockOut = out;
        // A block whose pixels all have room for the look-ahead stores (most) tests no bound.
        auto block = [&](size_t base) {
            blockOut = out + base;
            // Kept as a pointer: else it is worked out again from the block's index each pixel.
            asm("" : "+r"(blockOut));
            return base + 64 <= lookAheadEnd;
        };
        TakeMarks<kWide>(marks, firstBlock, endBlock, block, [&](auto roomAhead, size_t k) {
            OutWord* const p = blockOut + k;
            if (written < p)
                FillStretch<kWide>(written, static_cast<size_t>(p - written), after);
            const uint64_t own = takeSteps(reinterpret_cast<uint64_t*>(stepsOffset + reinterpret_cast<uintptr_t>(p) * (f * 2)), sum);
            // The pixel's own value and the one after it averaged and stored as bytes together
            // (a lane's shift is the shift and mask of the whole word).
            const __m128i bytes = _mm_packus_epi16(
                _mm_srli_epi16(_mm_set_epi64x(static_cast<long long>(sum), static_cast<long long>(own)), averageShift),
                _mm_setzero_si128());
            *p = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
            if constexpr (kWide) {
                // In place, so that the stretch value needs no copy into the loop's register.
                after = bytes;
                asm("vpshufd $0x55, %0, %0" : "+x"(after));
            } else {
                after = _mm_shuffle_epi32(bytes, 0x55);
            }
            // Marks mostly lie a few pixels apart: the next eight pixels take the new value in
            // two stores, and a mark among them overwrites its own pixel.
            if (roomAhead || p < lookAheadStop) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 1), after);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 5), after);
                written = p + 9;
            } else {
                written = p + 1;
            }
        });
        const uint32_t stored = static_cast<uint32_t>(_mm_cvtsi128_si32(after));
        const size_t i = static_cast<size_t>(written - out);
#else
        // Pixels before i are written.
        size_t i = static_cast<size_t>(x0);
        uint32_t stored = StoredPacked((sum >> averageShift) & laneMask);
        size_t base = 0;
        TakeMarks<kWide>(marks, firstBlock, endBlock, [&](size_t b) { base = b; }, [&](size_t k) {
            const size_t t = base + k;
            if (i < t)
                FillWords(out + i, t - i, stored);
            const uint64_t own = takePixel(t, sum);
            out[t] = StoredPacked((own >> averageShift) & laneMask);
            stored = StoredPacked((sum >> averageShift) & laneMask);
            i = t + 1;
            if (t < lookAheadEnd) {
                Store4Words(out + t + 1, stored);
                Store4Words(out + t + 5, stored);
                i = t + 9;
            }
        });
#endif
        if (i < rowEnd)
            FillRest<kWide>(out + i, rowEnd - i, stored);
        return true;
    }
    const int32_t directLast = direct ? std::min(x1, sink.DirectEnd()) : x0 - 1;
    KVSpanPixel* row = sink.Row();
    uint64_t sum = start;
    uint64_t value = (sum >> averageShift) & laneMask;
    size_t i = static_cast<size_t>(x0);
    auto fillTo = [&](size_t stop) {
        // Pixels i .. stop - 1 take `value`.
        if (i >= stop)
            return;
        const int32_t from = static_cast<int32_t>(i);
        const int32_t to = static_cast<int32_t>(stop);
        const int32_t directTo = std::min(to, directLast + 1);
        if (from < directTo)
            FillWords(reinterpret_cast<OutWord*>(direct) + from, static_cast<size_t>(directTo - from),
                      StoredPacked(value));
        const int32_t rowFrom = std::max(from, directTo);
        if (rowFrom < to) {
            std::fill(row + rowFrom, row + to, UnpackColor(value));
            sink.Wrote(rowFrom, to);
        }
        i = stop;
    };
    size_t base = 0;
    TakeMarks<kWide>(marks, firstBlock, endBlock, [&](size_t b) { base = b; }, [&](size_t k) {
        const size_t t = base + k;
        fillTo(t);
        const uint64_t v = (takePixel(t, sum) >> averageShift) & laneMask;
        // The pixel itself, then the stretch after it carries the whole-pixel sum.
        value = v;
        fillTo(t + 1);
        value = (sum >> averageShift) & laneMask;
    });
    fillTo(rowEnd);
    return true;
}

// The row's pixels from its span lists, for a sample grid of 2^kShift × 2^kShift (a constant, so
// the per-sub-row loops unroll).
template <int kShift, bool kWide>
[[gnu::always_inline]] inline void ResolveSpanRowBody(KVRasterSpanContext& context, int32_t x0, int32_t x1, int row,
                                                      KVRasterRowSink& sink)
{
    // The packed way finds each sub-row's start itself; the way below only follows when a set
    // has no packed colour.
    if (ResolvePackedRow<kShift, kWide>(context, x0, x1, sink))
        return;
    KVSpanPixel* out = sink.Row();
    constexpr int f = 1 << kShift;
    constexpr int averageShift = 2 * kShift;
    // Each sub-row's changes are walked left to right; cur[j] is the set its samples show so far
    // (null before its first change: such samples count for nothing), next[j] its next change
    // and nextColumn[j] that change's column (past the row when there is none).
    constexpr int shift = kShift;
    constexpr int32_t kPast = INT32_MAX;
    static_assert(KVRasterSpanContext::kMaxSubRows == 4, "the next change is the least of four columns");
    const KVRasterSetChange* next[KVRasterSpanContext::kMaxSubRows] = {};
    const KVRasterSetChange* end[KVRasterSpanContext::kMaxSubRows] = {};
    KVRasterStyleSet* cur[KVRasterSpanContext::kMaxSubRows] = {};
    bool started = false;
    // Changes left of the row only give the set each sub-row shows at its start.
    const int32_t firstSx = x0 << shift;
    for (int j = 0; j < f; ++j) {
        const std::span<const KVRasterSetChange> list = context.GetChanges(j);
        const KVRasterSetChange* n = list.data();
        end[j] = n + list.size();
        while (n != end[j] && n->sx < firstSx)
            ++n;
        if (n != list.data()) {
            cur[j] = (n - 1)->set;
            started = true;
        }
        next[j] = n;
        started = started || (n != end[j] && (n->sx >> shift) == x0);
    }
    // Nothing recorded at or before the first column: nothing is drawn.
    if (!started)
        return;
    int32_t nextColumn[KVRasterSpanContext::kMaxSubRows] = {kPast, kPast, kPast, kPast};
    for (int j = 0; j < f; ++j)
        if (next[j] != end[j])
            nextColumn[j] = next[j]->sx >> shift;
    int32_t x = x0;
    while (x <= x1) {
        const int32_t changeColumn = std::min(std::min(nextColumn[0], nextColumn[1]), std::min(nextColumn[2], nextColumn[3]));
        const int32_t runEnd = std::min(changeColumn, x1 + 1);
        if (runEnd == x) {
            // A pixel where a set changes: each sample takes the last set recorded at or left of it.
            Merged merged;
            const int32_t base = x << shift;
            for (int j = 0; j < f; ++j) {
                KVRasterStyleSet* sample = cur[j];
                if (nextColumn[j] != x) {
                    // No change in this sub-row here: its samples all show its current set.
                    if (sample)
                        merged.Add(sample, f);
                    continue;
                }
                // Each sample takes the last change at or left of it: a change at sample offset o
                // ends the run of the set before it there (changes at one offset: the last counts).
                const KVRasterSetChange* n = next[j];
                const KVRasterSetChange* e = end[j];
                int taken = 0;
                for (; n != e && n->sx < base + f; ++n) {
                    const int offset = n->sx - base;
                    if (offset > taken) {
                        if (sample)
                            merged.Add(sample, offset - taken);
                        taken = offset;
                    }
                    sample = n->set;
                }
                if (sample)
                    merged.Add(sample, f - taken);
                cur[j] = sample;
                next[j] = n;
                nextColumn[j] = n != e ? n->sx >> shift : kPast;
            }
            sink.Put(x, merged.n ? PixelColor(context, merged, x, row, averageShift) : KVSpanPixel{});
            ++x;
            continue;
        }
        const int32_t nextChange = runEnd;
        // A run of pixels without changes: every sub-row shows its current set.
        Merged merged;
        for (int j = 0; j < f; ++j)
            if (cur[j])
                merged.Add(cur[j], f);
        KVSpanPixel single;
        if (merged.n == 0) {
            sink.Fill(x, nextChange, KVSpanPixel{});
        } else if (nextChange - x == 1) {
            sink.Put(x, PixelColor(context, merged, x, row, averageShift));
        } else if (merged.n == 1 && merged.entries[0].set->count == 1 &&
                   UniformColor(*merged.entries[0].set->styles[0], single)) {
            sink.Fill(x, nextChange, single);
        } else {
            const int count = nextChange - x;
            KVSpanPixel* a = context.GetBufferA();
            KVSpanPixel* b = context.GetBufferB();
            KVRasterStyleSet* only = merged.entries[0].set;
            bool uniform = !(merged.n == 1 && only->count == 1);
            for (int i = 0; uniform && i < merged.n; ++i) {
                KVRasterStyleSet& set = *merged.entries[i].set;
                if (!(set.flags & KVRasterStyleSet::kFlagComputed))
                    ComputeSetColor(context, set);
                uniform = !(set.flags & KVRasterStyleSet::kFlagPerPixel) || set.count == 0;
            }
            if (merged.n == 1 && only->count == 1) {
                SampleRasterSpan(*only->styles[0], x, row, count, out + x);
                sink.Wrote(x, nextChange);
            } else if (uniform) {
                // No set samples per pixel: every pixel of the run is the same weighted sum,
                // worked out once as the loop below would for each pixel.
                uint32_t sum[4] = {0, 0, 0, 0};
                for (int i = 0; i < merged.n; ++i) {
                    const KVRasterStyleSet& set = *merged.entries[i].set;
                    const uint32_t weight = static_cast<uint32_t>(merged.entries[i].count);
                    for (int k = 0; k < 4; ++k) {
                        const uint16_t color = set.count == 0 ? 0 : set.color[k];
                        sum[k] = std::min<uint32_t>(sum[k] + static_cast<uint16_t>(color * weight), 0xFFFF);
                    }
                }
                // Summed first and averaged once, as a single pixel is: averaging each set's
                // part apart would lose up to a unit per set (a seam where opaque fills meet).
                KVSpanPixel pixel;
                for (int k = 0; k < 4; ++k)
                    pixel.lane[k] = static_cast<uint16_t>(sum[k] >> averageShift);
                sink.Fill(x, nextChange, pixel);
            } else {
                for (int i = 0; i < merged.n; ++i) {
                    KVRasterStyleSet& set = *merged.entries[i].set;
                    if (!(set.flags & KVRasterStyleSet::kFlagComputed))
                        ComputeSetColor(context, set);
                    if (set.count == 0) {
                        std::fill(a, a + count, KVSpanPixel{});
                    } else if (!(set.flags & KVRasterStyleSet::kFlagPerPixel)) {
                        std::fill(a, a + count, MakeSpanPixel(set.color[0], set.color[1], set.color[2], set.color[3]));
                    } else {
                        SampleRasterSpan(*set.styles[set.count - 1], x, row, count, a);
                        for (int s = set.count - 2; s >= 0; --s) {
                            SampleRasterSpan(*set.styles[s], x, row, count, b);
                            BlendRasterSpan(set.styles[s]->blendMode, b, a, count);
                        }
                    }
                    const uint32_t weight = static_cast<uint32_t>(merged.entries[i].count);
                    KVSpanPixel* dst = out + x;
                    for (int p = 0; p < count; ++p) {
                        for (int k = 0; k < 4; ++k) {
                            const uint32_t lane = static_cast<uint16_t>(a[p].lane[k] * weight);
                            dst[p].lane[k] = i == 0 ? static_cast<uint16_t>(lane)
                                                    : static_cast<uint16_t>(std::min<uint32_t>(dst[p].lane[k] + lane, 0xFFFF));
                        }
                    }
                }
                // Samples are a power of two: the average is a shift, taken once on the sum.
                KVSpanPixel* dst = out + x;
                for (int p = 0; p < count; ++p)
                    for (int k = 0; k < 4; ++k)
                        dst[p].lane[k] = static_cast<uint16_t>(dst[p].lane[k] >> averageShift);
                sink.Wrote(x, nextChange);
            }
        }
        x = nextChange;
    }
}

template <int kShift>
void ResolveSpanRowFor(KVRasterSpanContext& context, int32_t x0, int32_t x1, int row, KVRasterRowSink& sink)
{
    ResolveSpanRowBody<kShift, false>(context, x0, x1, row, sink);
}

#if defined(KV_RASTER_FILL_LONG)
// The same built for processors with 32-byte stores, where the compiler may also use
// three-operand shifts and vector forms: fewer moves a change and a marked pixel.
template <int kShift>
[[gnu::target("avx2,bmi,bmi2")]] void ResolveSpanRowWide(KVRasterSpanContext& context, int32_t x0, int32_t x1, int row,
                                                          KVRasterRowSink& sink)
{
    ResolveSpanRowBody<kShift, true>(context, x0, x1, row, sink);
}
#endif

} // namespace

void KVRasterizer::ResolveSpanRow(KVRasterSpanContext& context, int32_t x0, int32_t x1, int row, KVRasterRowSink& sink)
{
#if defined(KV_RASTER_FILL_LONG)
    if (m_shift == 2 && KVRasterHasWideBuild()) {
        ResolveSpanRowWide<2>(context, x0, x1, row, sink);
        return;
    }
#endif
    if (m_shift == 2)
        ResolveSpanRowFor<2>(context, x0, x1, row, sink);
    else if (m_shift == 1)
        ResolveSpanRowFor<1>(context, x0, x1, row, sink);
    else
        ResolveSpanRowFor<0>(context, x0, x1, row, sink);
}

void KVRasterizer::ResolveRows(int firstSubRow, int lastSubRow, KVRasterSpanContext& context, KVSpanPixel* rowBuffer)
{
    const int f = static_cast<int>(m_factor);
    const bool to64 = m_renderTo64 != 0;
    // What every row of the share asks the same: the output's rows (bottom-up, so row r lies
    // r strides before row 0) and which build resolves them.
    const int32_t outHeight = to64 ? 0 : m_output->GetHeight();
    const int32_t outLast = to64 ? -1 : m_output->GetWidth() - 1;
    uint8_t* const line0 = to64 ? nullptr : m_output->GetScanLine(0);
    const ptrdiff_t stride = to64 ? 0 : static_cast<ptrdiff_t>(m_output->GetStride());
#if defined(KV_RASTER_FILL_LONG)
    const bool wide = m_shift == 2 && KVRasterHasWideBuild();
#endif
    context.ClearRow();
    for (int y = firstSubRow; y <= lastSubRow;) {
        const int r = y >> m_shift;
        const int rowStart = r << m_shift;
        const int rowEnd = std::min(rowStart + f - 1, lastSubRow);
        const bool visible = r >= 0 && r < m_height && m_rowLast[static_cast<size_t>(r)] >= 0 &&
                             m_rowFirst[static_cast<size_t>(r)] <= m_rowLast[static_cast<size_t>(r)];
        if (visible) {
            const int32_t x0 = m_rowFirst[static_cast<size_t>(r)];
            const int32_t x1 = std::min(m_rowLast[static_cast<size_t>(r)], m_width - 1);
            // The row starts empty: cleared before the first row and after every row.
            context.SetRowStart(rowStart);
            context.SetFirstColumn(x0);
            WalkSubRows(context, rowStart, std::max(y, rowStart), rowEnd, x1);
            KVSpanPixel* out = rowBuffer;
            if (to64)
                out = r < m_surface64->GetHeight() && x1 < m_surface64->GetWidth() ? m_surface64->GetRow(r) : nullptr;
            if (out && x0 <= x1) {
                uint8_t* dst = nullptr;
                int32_t end = -1;
                if (r < outHeight && line0) {
                    dst = line0 - stride * r;
                    end = std::min(x1, outLast);
                }
                auto& ranges = context.GetWrittenRanges();
                KVRasterRowSink sink(out, dst, end, ranges);
#if defined(KV_RASTER_FILL_LONG)
                if (wide)
                    ResolveSpanRowWide<2>(context, x0, x1, r, sink);
                else
#endif
                    ResolveSpanRow(context, x0, x1, r, sink);
                for (const auto& [from, to] : ranges) {
                    const int32_t stop = std::min(to - 1, end);
                    if (stop >= from)
                        StoreLanes(out + from, dst + static_cast<size_t>(from) * 4, stop - from + 1);
                }
            }
            context.ClearRow();
        }
        y = rowStart + f;
    }
}
