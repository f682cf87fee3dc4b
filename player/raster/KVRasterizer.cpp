// The rasterizer's pass life cycle: sizes, passes, the background, the clip and row extents.
#include "player/raster/KVRasterizer.h"
#include "player/raster/KVRasterSplit.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

#include "core/pixels/KVMemoryDIB.h"
#include "player/raster/KVRasterSpanContext.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "player/surface/KVRenderBitmap.h"

void KVRasterizer::AlignedFree::operator()(void* p) const
{
    std::free(p);
}

KVRasterizer::KVRasterizer(KVRasterWorkerPool* pool)
    : m_output(std::make_unique<KVMemoryDIB>()),
      m_surface64(std::make_unique<KVRenderBitmap>()),
      m_pool(pool)
{
    m_output->Create(1, 1, 32);
    m_surface64->SetSize(1, 1);
    AllocateRows();
    SetSupersampling(4);
}

KVRasterizer::~KVRasterizer() = default;

KVRasterWorkerPool& KVRasterizer::GetPool()
{
    if (m_pool)
        return *m_pool;
    if (KVRasterWorkerPool* process = GetRasterWorkerPool())
        return *process;
    if (!m_inlinePool)
        m_inlinePool = std::make_unique<KVRasterWorkerPool>(1);
    return *m_inlinePool;
}

void KVRasterizer::SetSupersampling(int factor)
{
    m_shift = KVRasterSpanContext::ShiftForFactor(factor);
    m_factor = 1u << m_shift;
    m_mask = (1 << m_shift) - 1;
    // The workers' contexts take the factor when they resolve or hit test, under the pool's
    // lock: they may be resolving another rasterizer's pass now.
    AllocateRows();
}

void KVRasterizer::AllocateRows()
{
    DropPending();
    m_crossings.SetHeadCount(static_cast<int>(m_factor) * m_height + 1);
    m_rowFirst.assign(static_cast<size_t>(m_height), 0x7F7F7F7F);
    m_rowLast.assign(static_cast<size_t>(m_height), -1);
}

KVSpanPixel* KVRasterizer::GetRowBuffer(int worker)
{
    auto& buffer = m_rowBuffers[worker];
    if (!buffer || m_rowBufferWidth[worker] < m_width) {
        buffer.reset();
        const size_t bytes = ((static_cast<size_t>(m_width) + 1) * 8 + 4095) & ~size_t(4095);
        void* p = std::aligned_alloc(4096, bytes);
        if (!p)
            throw std::bad_alloc();
        buffer.reset(static_cast<KVSpanPixel*>(p));
        m_rowBufferWidth[worker] = m_width;
    }
    return buffer.get();
}

bool KVRasterizer::SetSize(int32_t width, int32_t height)
{
    std::lock_guard<std::recursive_mutex> lock(GetPool().GetMutex());
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == m_width && height == m_height)
        return false;
    m_width = width;
    m_height = height;
    AllocateRows();
    for (int i = 0; i < kRasterMaxWorkers; ++i) {
        m_rowBuffers[i].reset();
        m_rowBufferWidth[i] = 0;
    }
    if (m_renderTo64) {
        m_surface64->SetSize(width, height);
        m_surface64->Erase();
        m_output->Create(1, 1, 32);
    } else {
        m_surface64->SetSize(1, 1);
        m_output->Create(width, height, 32);
    }
    return true;
}

bool KVRasterizer::GrowTo(int32_t width, int32_t height)
{
    std::lock_guard<std::recursive_mutex> lock(GetPool().GetMutex());
    width = std::max(width, m_width);
    height = std::max(height, m_height);
    const bool grew = width != m_width || height != m_height;
    if (grew) {
        m_width = width;
        m_height = height;
        AllocateRows();
        for (int i = 0; i < kRasterMaxWorkers; ++i) {
            m_rowBuffers[i].reset();
            m_rowBufferWidth[i] = 0;
        }
        // The 32-bit output grows with the rows it receives, so no row is written past its end.
        if (m_renderTo64)
            m_surface64->SetSize(width, height);
        else
            m_output->Create(width, height, 32);
    }
    ResetPass();
    SetClipRect(KVRect(0, 0, m_width * static_cast<int32_t>(m_factor) - 1,
                       m_height * static_cast<int32_t>(m_factor) - 1));
    AddBackground();
    ++m_passCount;
    return grew;
}

void KVRasterizer::BeginDraw()
{
    ResetPass();
}

void KVRasterizer::ResetPass()
{
    m_stylePool.Reset();
    m_crossings.Clear();
    DropPending();
    m_records.Clear();
    m_layer = 0;
}

void KVRasterizer::AddBackground()
{
    m_layer = 1;
    m_background.Reset();
    m_background.key = 1 << 16;
    m_background.kind = KVRasterFillStyle::kKindSolid;
    m_background.flags = KVRasterFillStyle::kFlagShowsBelow;
    // A vertical edge far to the left puts every sample of the surface inside the background.
    // It spans the whole coordinate range, so surfaces of any height are covered.
    KVRasterEdgeWide edge;
    edge.fillB = &m_background;
    edge.x0 = edge.x1 = edge.cx = -0x7FFF0000 / static_cast<int64_t>(m_factor);
    edge.y0 = edge.cy = -kCoordLimit;
    edge.y1 = kCoordLimit;
    edge.flags = KVRasterEdge::kFlagNonZero;
    AddEdgeWide(edge, nullptr);
}

void KVRasterizer::SetClipRect(const KVRect& clip, const KVRect* dirty, int dirtyCount)
{
    std::lock_guard<std::recursive_mutex> lock(GetPool().GetMutex());
    // Waiting fill pieces are prepared against the clip they were added under.
    QueueDeferred();
    const int32_t f = static_cast<int32_t>(m_factor);
    const int32_t m = m_mask;
    const int64_t maxX = int64_t(m_width) * f - 1;
    const int64_t maxY = int64_t(m_height) * f - 1;
    const int64_t left = std::max<int64_t>(int64_t(clip.left) & ~int64_t(m), 0);
    const int64_t top = std::max<int64_t>(int64_t(clip.top) & ~int64_t(m), 0);
    const int64_t right = std::min<int64_t>((int64_t(clip.right) & ~int64_t(m)) + f - 1, maxX);
    const int64_t bottom = std::min<int64_t>((int64_t(clip.bottom) & ~int64_t(m)) + f - 1, maxY);
    m_clip = KVRect(static_cast<int32_t>(std::min(left, maxX)), static_cast<int32_t>(std::min(top, maxY)),
                    static_cast<int32_t>(right), static_cast<int32_t>(bottom));
    m_clipLeft16 = int64_t(m_clip.left) << 16;
    m_clipTop16 = int64_t(m_clip.top) << 16;
    m_clipRight16 = int64_t(m_clip.right) << 16;
    m_clipBottom16 = int64_t(m_clip.bottom) << 16;

    std::fill(m_rowFirst.begin(), m_rowFirst.end(), 0x7F7F7F7F);
    std::fill(m_rowLast.begin(), m_rowLast.end(), -1);
    const int32_t clipRow0 = m_clip.top >> m_shift;
    const int32_t clipRow1 = m_clip.bottom >> m_shift;
    const int32_t clipCol0 = m_clip.left >> m_shift;
    const int32_t clipCol1 = m_clip.right >> m_shift;
    if (dirty && dirtyCount > 1) {
        for (int i = 0; i < dirtyCount; ++i) {
            const KVRect& d = dirty[i];
            int64_t r0 = (int64_t(d.top) >> m_shift) - 1;
            int64_t r1 = (int64_t(d.bottom) >> m_shift) + 1;
            int64_t c0 = (int64_t(d.left) >> m_shift) - 1;
            int64_t c1 = (int64_t(d.right) >> m_shift) + 1;
            r0 = std::max<int64_t>(std::max<int64_t>(r0, 0), clipRow0);
            r1 = std::min<int64_t>(std::min<int64_t>(r1, m_height - 1), clipRow1);
            c0 = std::max<int64_t>(std::max<int64_t>(c0, 0), clipCol0);
            c1 = std::min<int64_t>(std::min<int64_t>(c1, m_width - 1), clipCol1);
            for (int64_t r = r0; r <= r1; ++r) {
                int32_t& first = m_rowFirst[static_cast<size_t>(r)];
                int32_t& last = m_rowLast[static_cast<size_t>(r)];
                first = std::min(first, static_cast<int32_t>(c0));
                last = std::max(last, static_cast<int32_t>(c1));
            }
        }
    } else {
        for (int32_t r = clipRow0; r <= clipRow1 && r < m_height; ++r) {
            m_rowFirst[static_cast<size_t>(r)] = clipCol0;
            m_rowLast[static_cast<size_t>(r)] = clipCol1;
        }
    }
}

void KVRasterizer::SplitRows(int firstSubRow, int lastSubRow, int parts, std::vector<int>& bounds)
{
    // A crossing (an edge on one sub-row) costs about as much as this many background pixels
    // (stepping, walking and the pixels it changes).
    constexpr int64_t kEdgeWeight = 32;
    const int firstRow = firstSubRow >> m_shift;
    const int endRow = std::max((lastSubRow >> m_shift) + 1, firstRow);
    const int f = static_cast<int>(m_factor);
    const int subRows = m_crossings.GetHeadCount() - 1;
    m_rowWork.assign(static_cast<size_t>(endRow - firstRow), 0);
    int64_t total = 0;
    for (int r = firstRow; r < endRow; ++r) {
        if (r < 0 || r >= m_height || m_rowLast[static_cast<size_t>(r)] < m_rowFirst[static_cast<size_t>(r)])
            continue;
        const int64_t pixels =
            int64_t(std::min(m_rowLast[static_cast<size_t>(r)], m_width - 1)) - m_rowFirst[static_cast<size_t>(r)] + 1;
        // The edges of the row's last sub-row: those going on across its block of the index and
        // those starting in the block up to it (an upper bound: some have ended).
        int64_t edges = 0;
        const int sub = std::min((r << m_shift) + f - 1, subRows - 1);
        if (sub >= 0) {
            const int block = sub >> KVRasterCrossingTable::kBlockShift;
            const int blockStart = block << KVRasterCrossingTable::kBlockShift;
            edges = m_crossings.GoingOnCount(block) +
                    (m_crossings.StartsEnd(sub) - m_crossings.StartsBegin(blockStart));
        }
        const int64_t work = std::max<int64_t>(pixels, 0) + kEdgeWeight * f * edges;
        m_rowWork[static_cast<size_t>(r - firstRow)] = work;
        total += work;
    }
    SplitByWeight(firstRow, endRow, parts, total,
                  [&](int r) { return m_rowWork[static_cast<size_t>(r - firstRow)]; }, bounds);
}
