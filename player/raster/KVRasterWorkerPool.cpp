// Resolve worker threads, their start/done signalling and the process pool.
#include "player/raster/KVRasterWorkerPool.h"

#include <algorithm>
#include <system_error>

#include "player/raster/KVRasterizer.h"

KVRasterWorkerPool::KVRasterWorkerPool(int requested)
{
    int n = requested > 0 ? requested : GetProcessorCount();
    n = std::clamp(n, 1, kRasterMaxWorkers);
    for (int i = 0; i < n; ++i) {
        m_workers.push_back(std::make_unique<KVRasterWorker>(i));
        m_workers.back()->m_context.SetFactor(4);
        m_workers.back()->m_context.ReserveRunBuffers(4096);
    }
    if (n < 2)
        return;   // one processor: the drawing thread resolves every pass itself
    for (int i = 0; i < n; ++i) {
        KVRasterWorker& worker = *m_workers[static_cast<size_t>(i)];
        try {
            worker.m_thread = std::thread([this, &worker] { Run(worker); });
        } catch (const std::system_error&) {
            break;
        }
        ++m_threadCount;
    }
    // Workers whose thread did not start are dropped: the pool keeps those that run.
    m_workers.resize(static_cast<size_t>(std::max(m_threadCount, 1)));
    if (m_threadCount == 1) {
        // A single thread gains nothing over the caller: stop it and resolve inline.
        {
            std::lock_guard<std::mutex> lock(m_signalMutex);
            m_stop = true;
        }
        m_startCondition.notify_all();
        m_workers[0]->m_thread.join();
        m_threadCount = 0;
        m_stop = false;
    }
}

KVRasterWorkerPool::~KVRasterWorkerPool()
{
    std::lock_guard<std::recursive_mutex> pass(m_mutex);
    {
        std::lock_guard<std::mutex> lock(m_signalMutex);
        m_stop = true;
    }
    m_startCondition.notify_all();
    for (auto& worker : m_workers)
        if (worker->m_thread.joinable())
            worker->m_thread.join();
}

int KVRasterWorkerPool::GetProcessorCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, 1024));
}

void KVRasterWorkerPool::Run(KVRasterWorker& worker)
{
    std::unique_lock<std::mutex> lock(m_signalMutex);
    for (;;) {
        m_startCondition.wait(lock, [&] { return worker.m_startPending || m_stop; });
        if (m_stop)
            return;
        worker.m_startPending = false;
        lock.unlock();
        std::exception_ptr failure;
        try {
            if (worker.m_strokePhase)
                worker.m_rasterizer->OutlineStrokeShare(worker.m_index);
            else if (worker.m_insertPhase)
                worker.m_rasterizer->InsertPendingShare(worker.m_index);
            else
                ResolveShare(worker);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !m_failure)
            m_failure = failure;
        // Done is signalled after every share, so the drawing thread's wait always ends.
        if (--m_pending == 0)
            m_doneCondition.notify_all();
    }
}

void KVRasterWorkerPool::ResolveShare(KVRasterWorker& worker)
{
    KVSpanPixel* rowBuffer = worker.m_rasterizer->IsRenderTo64() ? nullptr
                                                                 : worker.m_rasterizer->GetRowBuffer(worker.m_index);
    // Pieces start on whole pixel rows, so no row is split between two workers.
    const int64_t base = worker.m_firstSubRow & ~int64_t(worker.m_rasterizer->GetFactor() - 1);
    for (;;) {
        const int64_t start = base + int64_t(m_nextChunk.fetch_add(1, std::memory_order_relaxed)) * worker.m_chunkSubRows;
        const int64_t first = std::max<int64_t>(start, worker.m_firstSubRow);
        if (first > worker.m_lastSubRow)
            break;
        const int64_t last = std::min<int64_t>(start + worker.m_chunkSubRows - 1, worker.m_lastSubRow);
        worker.m_rasterizer->ResolveRows(static_cast<int>(first), static_cast<int>(last), worker.m_context, rowBuffer);
    }
}

void KVRasterWorkerPool::ResolveParallel(KVRasterizer& rasterizer, int firstSubRow, int lastSubRow)
{
    const int n = m_threadCount;
    const int chunkSubRows = kChunkRows << rasterizer.GetShift();
    // Row buffers are made here, on the drawing thread, before any worker runs.
    if (!rasterizer.IsRenderTo64())
        for (int i = 0; i < n; ++i)
            rasterizer.GetRowBuffer(i);
    // Idle workers read their share only after seeing their start flag under the signal lock.
    for (int i = 0; i < n; ++i) {
        KVRasterWorker& worker = *m_workers[static_cast<size_t>(i)];
        worker.m_rasterizer = &rasterizer;
        worker.m_context.SetFactor(rasterizer.GetFactor());
        worker.m_context.ReserveRunBuffers(rasterizer.GetWidth());
        worker.m_context.Clear();
        worker.m_context.ForgetColors();
        worker.m_firstSubRow = firstSubRow;
        worker.m_lastSubRow = lastSubRow;
        worker.m_chunkSubRows = chunkSubRows;
    }
    // Stroked segments are outlined by the workers first, then their edges join the pending ones.
    if (rasterizer.BeginParallelStrokes(n)) {
        for (int i = 0; i < n; ++i)
            m_workers[static_cast<size_t>(i)]->m_strokePhase = true;
        RunPhase();
        for (int i = 0; i < n; ++i)
            m_workers[static_cast<size_t>(i)]->m_strokePhase = false;
        rasterizer.EndParallelStrokes();
    }
    // Edges not yet stepped into rows are stepped by the workers first, each into its own table.
    if (rasterizer.BeginParallelInsert(n)) {
        for (int i = 0; i < n; ++i)
            m_workers[static_cast<size_t>(i)]->m_insertPhase = true;
        RunPhase();
        for (int i = 0; i < n; ++i)
            m_workers[static_cast<size_t>(i)]->m_insertPhase = false;
        rasterizer.EndParallelInsert();
    }
    m_nextChunk.store(0, std::memory_order_relaxed);
    RunPhase();
}

void KVRasterWorkerPool::RunPhase()
{
    const int n = m_threadCount;
    {
        std::lock_guard<std::mutex> lock(m_signalMutex);
        m_failure = nullptr;
        m_pending = n;
        for (int i = 0; i < n; ++i)
            m_workers[static_cast<size_t>(i)]->m_startPending = true;
    }
    m_startCondition.notify_all();
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(m_signalMutex);
        m_doneCondition.wait(lock, [&] { return m_pending == 0; });
        failure = m_failure;
        m_failure = nullptr;
    }
    if (failure) {
        for (auto& worker : m_workers) {
            worker->m_context.Clear();
            worker->m_rasterizer = nullptr;
            worker->m_insertPhase = false;
            worker->m_strokePhase = false;
            worker->m_firstSubRow = worker->m_lastSubRow = -1;
        }
        std::rethrow_exception(failure);
    }
    if (!m_workers.empty() && !m_workers[0]->m_insertPhase && !m_workers[0]->m_strokePhase) {
        for (auto& worker : m_workers) {
            worker->m_context.Clear();
            worker->m_rasterizer = nullptr;
            worker->m_firstSubRow = worker->m_lastSubRow = -1;
        }
    }
}

namespace {
// The one process pool (the player starts it at start-up and stops it at exit).
std::unique_ptr<KVRasterWorkerPool>& ProcessPool()
{
    static std::unique_ptr<KVRasterWorkerPool> pool;
    return pool;
}
} // namespace

bool StartRasterWorkers(int requested)
{
    if (!ProcessPool())
        ProcessPool() = std::make_unique<KVRasterWorkerPool>(requested);
    return true;
}

void StopRasterWorkers()
{
    ProcessPool().reset();
}

KVRasterWorkerPool* GetRasterWorkerPool()
{
    return ProcessPool().get();
}
