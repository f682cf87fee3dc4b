// The resolve workers: one thread per processor (at most 16), each resolving a share of a pass's
// pixel rows with its own span context; one mutex serialises the locking operations of every
// rasterizer that uses the pool.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "player/raster/KVRasterSpanContext.h"

class KVRasterizer;

class KVRasterWorker {
public:
    explicit KVRasterWorker(int index) : m_context(index), m_index(index) {}

    KVRasterSpanContext& GetContext() { return m_context; }
    int GetIndex() const { return m_index; }

private:
    friend class KVRasterWorkerPool;

    // The pass's sub-rows and the size of the pieces the workers take from it in turn.
    int m_firstSubRow = -1;
    int m_lastSubRow = -1;
    int m_chunkSubRows = 0;
    // The first phase of a parallel pass: the worker steps its share of the pending edges.
    bool m_insertPhase = false;
    // Before that: the worker outlines its share of the stroked segments.
    bool m_strokePhase = false;
    KVRasterizer* m_rasterizer = nullptr;
    KVRasterSpanContext m_context;
    int m_index = 0;
    std::thread m_thread;
    bool m_startPending = false;
};

class KVRasterWorkerPool {
public:
    // requested <= 0: one worker per processor. At most kRasterMaxWorkers. Threads that cannot be
    // started leave the pool with fewer workers; with fewer than two, passes resolve on the caller.
    explicit KVRasterWorkerPool(int requested = 0);
    KVRasterWorkerPool(const KVRasterWorkerPool&) = delete;
    KVRasterWorkerPool& operator=(const KVRasterWorkerPool&) = delete;
    // Stops every thread (waits for each to end).
    ~KVRasterWorkerPool();

    // Records that can resolve: worker 0 always exists (used inline when no threads run).
    int GetWorkerCount() const { return static_cast<int>(m_workers.size()); }
    // Threads actually running.
    int GetThreadCount() const { return m_threadCount; }
    KVRasterWorker& GetWorker(int i) { return *m_workers[static_cast<size_t>(i)]; }
    // Held by the drawing thread for clipping, resizing, resolving and hit testing.
    std::recursive_mutex& GetMutex() { return m_mutex; }

    // Pixel rows a worker takes at a time: small enough that a worker held up by other work on
    // the machine leaves its rows to the others, large enough that taking them costs nothing.
    static constexpr int kChunkRows = 4;

    // Shares sub-rows first..last among the workers, which take kChunkRows pixel rows at a
    // time until none are left, and waits until each has signalled done.
    // The caller holds the mutex. Rethrows the first failure of a worker after all are done.
    void ResolveParallel(KVRasterizer& rasterizer, int firstSubRow, int lastSubRow);

    // The processor count the operating system reports (at least 1).
    static int GetProcessorCount();

private:
    void Run(KVRasterWorker& worker);
    // Resolves pieces of the pass until none are left.
    void ResolveShare(KVRasterWorker& worker);
    // Starts every worker on the current phase and waits until each has signalled done;
    // rethrows the first failure.
    void RunPhase();

    std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<KVRasterWorker>> m_workers;
    int m_threadCount = 0;

    // Start and done signalling (one lock for all: a start is a flag per worker).
    std::mutex m_signalMutex;
    std::condition_variable m_startCondition;
    std::condition_variable m_doneCondition;
    int m_pending = 0;
    // The next piece of the pass to take.
    std::atomic<int> m_nextChunk{0};
    bool m_stop = false;
    std::exception_ptr m_failure;
};

// The process pool, started once by the player's global initialisation and stopped at exit.
// Starting again while running keeps the running pool; returns whether a pool runs.
bool StartRasterWorkers(int requested = 0);
void StopRasterWorkers();
KVRasterWorkerPool* GetRasterWorkerPool();
