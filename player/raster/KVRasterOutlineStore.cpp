#include "player/raster/KVRasterOutlineStore.h"

#include <bit>
#include <cstring>
#include <type_traits>

// Groups are compared as bytes: a segment must have no padding.
static_assert(std::has_unique_object_representations_v<KVRasterStrokeSegment>, "segments compared as bytes");

namespace {

uint64_t Mix(uint64_t h, uint64_t v)
{
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

} // namespace

uint64_t KVRasterOutlineStore::Hash(const KVRasterStrokeSegment* segments, size_t count)
{
    const KVRasterStrokeSegment& first = segments[0];
    const KVRasterStrokeSegment& last = segments[count - 1];
    uint64_t h = Mix(count, static_cast<uint64_t>(first.x0));
    h = Mix(h, static_cast<uint64_t>(first.y0));
    h = Mix(h, static_cast<uint64_t>(first.x1) ^ (static_cast<uint64_t>(first.y1) << 32));
    h = Mix(h, reinterpret_cast<uintptr_t>(first.line) ^ static_cast<uint64_t>(first.width));
    return Mix(h, static_cast<uint64_t>(last.x1) ^ (static_cast<uint64_t>(last.y1) << 32));
}

void KVRasterOutlineStore::BeginPass()
{
    size_t pieces = 0, count = 0;
    for (int w = 0; w < kWriters; ++w) {
        Area& kept = m_kept[w];
        // What the last pass read is free for the lists again.
        for (Chunk& c : kept.chunks)
            m_free[w].push_back(std::move(c));
        kept.chunks.clear();
        std::swap(kept, m_writing[w]);
        Area& writing = m_writing[w];
        writing.segments.clear();
        writing.entries.clear();
        writing.waiting.clear();
        writing.pieces = 0;
        pieces += kept.pieces;
        count += kept.entries.size();
    }
    m_entries.clear();
    m_table.clear();
    if (pieces > kMostPieces) {
        // Past the bound the storage goes too.
        for (int w = 0; w < kWriters; ++w) {
            m_kept[w] = Area();
            m_writing[w] = Area();
            m_free[w].clear();
        }
        count = 0;
    }
    m_entries.reserve(count);
    for (int w = 0; w < kWriters; ++w) {
        // A writer's first guess: the first group its area kept (shares mostly start alike).
        m_next[w] = m_entries.size();
        for (Entry e : m_kept[w].entries) {
            e.area = static_cast<uint32_t>(w);
            m_entries.push_back(e);
        }
    }
    if (m_entries.empty())
        return;
    m_table.assign(std::bit_ceil(m_entries.size() * 2), 0);
    const size_t mask = m_table.size() - 1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        size_t at = static_cast<size_t>(m_entries[i].hash) & mask;
        while (m_table[at] != 0)
            at = (at + 1) & mask;
        m_table[at] = static_cast<uint32_t>(i + 1);
    }
}

bool KVRasterOutlineStore::Matches(const Entry& e, const KVRasterStrokeSegment* segments, size_t count,
                                   const Limits& limits, uint64_t hash) const
{
    return e.hash == hash && e.segmentCount == count && e.limits == limits &&
           std::memcmp(m_kept[e.area].segments.data() + e.segmentFirst, segments, count * sizeof *segments) == 0;
}

KVRasterOutlineStore::Kept KVRasterOutlineStore::KeptOf(const Entry& e) const
{
    const Chunk& c = m_kept[e.area].chunks[e.chunk];
    return {c.pieces.data() + e.pieceFirst, e.pieceCount, c.edges.data() + e.edgeFirst, e.edgeCount,
            e.crossings, e.pieceFirst, e.edgeFirst};
}

bool KVRasterOutlineStore::Find(int writer, const KVRasterStrokeSegment* segments, size_t count, const Limits& limits,
                                uint64_t hash, Kept& kept)
{
    size_t& next = m_next[writer];
    if (next < m_entries.size() && Matches(m_entries[next], segments, count, limits, hash)) {
        kept = KeptOf(m_entries[next]);
        ++next;
        return true;
    }
    if (m_table.empty())
        return false;
    const size_t mask = m_table.size() - 1;
    for (size_t at = static_cast<size_t>(hash) & mask; m_table[at] != 0; at = (at + 1) & mask) {
        const size_t i = m_table[at] - 1;
        if (Matches(m_entries[i], segments, count, limits, hash)) {
            kept = KeptOf(m_entries[i]);
            next = i + 1;
            return true;
        }
    }
    return false;
}

void KVRasterOutlineStore::Keep(int writer, const KVRasterStrokeSegment* segments, size_t count, const Limits& limits,
                                uint64_t hash, size_t pieceBase, size_t pieceCount, size_t edgeBase, size_t edgeCount,
                                int64_t crossings)
{
    Area& a = m_writing[writer];
    if (a.pieces + pieceBase + pieceCount > kMostPieces)
        return;
    a.waiting.push_back({limits, hash, crossings, 0, 0, static_cast<uint32_t>(a.segments.size()),
                         static_cast<uint32_t>(count), static_cast<uint32_t>(pieceBase),
                         static_cast<uint32_t>(pieceCount), static_cast<uint32_t>(edgeBase),
                         static_cast<uint32_t>(edgeCount)});
    const auto* bytes = reinterpret_cast<const SegmentBytes*>(segments);
    a.segments.insert(a.segments.end(), bytes, bytes + count);
}

void KVRasterOutlineStore::Take(int writer, std::vector<KVRasterPendingEdge>& pieces,
                                std::vector<KVRasterLocalEdge>& edges)
{
    Area& a = m_writing[writer];
    if (a.waiting.empty())
        return;
    const uint32_t chunk = static_cast<uint32_t>(a.chunks.size());
    for (Entry e : a.waiting) {
        e.chunk = chunk;
        a.entries.push_back(e);
    }
    a.waiting.clear();
    a.pieces += pieces.size();
    Chunk& c = a.chunks.emplace_back();
    std::swap(c.pieces, pieces);
    std::swap(c.edges, edges);
    std::vector<Chunk>& free = m_free[writer];
    if (!free.empty()) {
        std::swap(pieces, free.back().pieces);
        std::swap(edges, free.back().edges);
        free.pop_back();
    }
    pieces.clear();
    edges.clear();
    // The list's next use is mostly as large: grown once, not step by step.
    pieces.reserve(c.pieces.capacity());
    edges.reserve(c.edges.capacity());
}
