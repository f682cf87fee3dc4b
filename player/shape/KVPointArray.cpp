// The points of a shape (twips) with an optional hash index that finds equal points.
#include "player/shape/KVPointArray.h"

#include <algorithm>
#include <cassert>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_SERIAL(KVPointArray, KVObject, 1024, kKVSchemaVersionable | 1)

void KVPointArray::SetSize(int n, int growStep)
{
    assert(n >= 0);
    if (growStep >= 0)
        m_growStep = growStep;
    if (n <= 0) {
        m_points.reset();
        m_count = m_capacity = 0;
        return;
    }
    if (n <= m_capacity) {
        m_count = n;
        return;
    }
    int64_t capacity = m_points ? std::max<int64_t>(n, int64_t{m_capacity} + std::max(m_growStep, 1)) : n;
    capacity = std::min<int64_t>(capacity, INT32_MAX);
    std::unique_ptr<KVPoint[]> points(new KVPoint[static_cast<size_t>(capacity)]());
    std::copy(m_points.get(), m_points.get() + m_count, points.get());
    m_points = std::move(points);
    m_capacity = static_cast<int>(capacity);
    m_count = n;
}

void KVPointArray::SetAtGrow(int i, const KVPoint& point)
{
    assert(i >= 0);
    if (i >= m_count)
        SetSize(i + 1);
    m_points[static_cast<size_t>(i)] = point;
}

int KVPointArray::Add(const KVPoint& point)
{
    int i = m_count;
    if (i >= m_capacity && m_points) {
        // Appending grows by at least half the size so that long shapes do not copy quadratically.
        int keep = m_growStep;
        SetSize(i + 1, std::max(m_growStep, m_count / 2));
        m_growStep = keep;
    } else {
        SetSize(i + 1);
    }
    m_points[static_cast<size_t>(i)] = point;
    return i;
}

int KVPointArray::BucketOf(const KVPoint& point)
{
    uint32_t key = static_cast<uint32_t>(point.x) ^ static_cast<uint32_t>(point.y);
    return static_cast<int>(key % kIndexBuckets);
}

int KVPointArray::FindOrAdd(const KVPoint& point)
{
    if (!m_index) {
        m_index = std::make_unique<Index>();
        std::fill(std::begin(m_index->heads), std::end(m_index->heads), -1);
    }
    int bucket = BucketOf(point);
    for (int node = m_index->heads[bucket]; node >= 0; node = m_index->nodes[static_cast<size_t>(node)].next) {
        int i = m_index->nodes[static_cast<size_t>(node)].point;
        if (m_points[static_cast<size_t>(i)] == point)
            return i;
    }
    int i = Add(point);
    m_index->nodes.push_back({i, m_index->heads[bucket]});
    m_index->heads[bucket] = static_cast<int>(m_index->nodes.size() - 1);
    return i;
}

void KVPointArray::FreeIndex()
{
    m_index.reset();
}

void KVPointArray::RemoveAll()
{
    FreeIndex();
    SetSize(0);
}

void KVPointArray::Copy(const KVPointArray& other)
{
    if (&other == this)
        return;
    FreeIndex();
    SetSize(0);
    if (other.m_count > 0) {
        SetSize(other.m_count);
        std::copy(other.m_points.get(), other.m_points.get() + other.m_count, m_points.get());
    }
}

void KVPointArray::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        ar.WriteDWord(static_cast<uint32_t>(m_count));
        for (int i = 0; i < m_count; ++i) {
            ar.WriteDWord(static_cast<uint32_t>(m_points[static_cast<size_t>(i)].x));
            ar.WriteDWord(static_cast<uint32_t>(m_points[static_cast<size_t>(i)].y));
        }
        return;
    }
    if (ar.ReadDWord() != kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    uint32_t count = ar.ReadDWord();
    RemoveAll();
    if (count > static_cast<uint32_t>(INT32_MAX))
        ThrowArchiveException(KVArchiveException::endOfFile);
    // Grown point by point, so a broken count ends at the data's end rather than in a huge allocation.
    for (uint32_t i = 0; i < count; ++i) {
        int32_t x = static_cast<int32_t>(ar.ReadDWord());
        int32_t y = static_cast<int32_t>(ar.ReadDWord());
        Add(KVPoint(x, y));
    }
}
