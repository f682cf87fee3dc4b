// The resolve workers: the drawing thread and one thread per other processor (at most 16 in
// all), each resolving a band of a pass's pixel rows with its own span context and taking over
// part of another's band when its own is done; one mutex serialises the locking operations of
// every rasterizer that uses the pool.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "player/raster/KVRasterSpanContext.h"

class KVRasterizer;

class alignas(64) KVRasterWorker {
public:
    explicit KVRasterWorker(int index) : m_context(index), m_index(index) {}

    KVRasterSpanContext& GetContext() { return m_context; }
    int GetIndex() const { return m_index; }

private:
    friend class KVRasterWorkerPool;

    // The pass's sub-rows.
    int m_firstSubRow = -1;
    int m_lastSubRow = -1;
    KVRasterizer* m_rasterizer = nullptr;
    KVRasterSpanContext m_context;
    int m_index = 0;
    std::thread m_thread;
    // The pixel rows of the worker's band still to resolve, [begin, end) packed as begin | end << 32,
    // so that the worker taking rows from the front and another taking the back half change it
    // with one compare-exchange. On a cache line of its own: only thieves read it.
    alignas(64) std::atomic<uint64_t> m_rows{0};
    // The worker is resolving rows of the current pass: a thief leaves it the last few of its band.
    std::atomic<bool> m_resolving{false};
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
    // Workers that resolve a pass: the drawing thread and the running threads (0 without threads).
    int GetThreadCount() const { return m_threadCount; }
    KVRasterWorker& GetWorker(int i) { return *m_workers[static_cast<size_t>(i)]; }
    // Held by the drawing thread for clipping, resizing, resolving and hit testing.
    std::recursive_mutex& GetMutex() { return m_mutex; }

    // Pixel rows a worker takes at a time from its own band: small enough that a worker held up
    // by other work on the machine leaves most of its band to the others.
    static constexpr int kChunkRows = 4;
    // A thief restarts its edge cursor and walk where it takes rows over, which costs about what
    // resolving a few rows does: it takes no fewer than this from a worker that is resolving (that
    // worker ends them itself), any from one that has not come.
    static constexpr int kMinStealRows = 4;
    // Shares per worker of the stroke and insert phases.
    static constexpr int kSharesPerWorker = 4;

    // Splits sub-rows first..last into one band of pixel rows per worker (bands of about equal
    // estimated work), lets each resolve its own band front to back and then take the back half
    // of the largest band left, and returns when every worker is done; the caller is worker 0.
    // The caller holds the mutex. Rethrows the first failure of a worker after all are done.
    void ResolveParallel(KVRasterizer& rasterizer, int firstSubRow, int lastSubRow);

    // A pass big enough for the workers is being drawn: wakes a few sleeping workers now, so that
    // they are up and looking for its first phase when it is resolved (a wake takes tens of
    // microseconds). Any thread may call it.
    void Call();

    // The processor count the operating system reports (at least 1).
    static int GetProcessorCount();

private:
    // Outlining strokes and preparing input fill pieces, stepping edges, resolving rows.
    enum class Phase : uint8_t { kPrepare, kInsert, kResolve };

    void Run(KVRasterWorker& worker);
    // Joins the open phase (the state then counts the worker); false when none is open or the
    // open one is `left` (a state without its count of workers), which the caller has left.
    bool Join(uint32_t& state, uint32_t left = 0);
    // The joined phase's work, then leaves it; returns the phase.
    Phase Work(KVRasterWorker& worker, uint32_t state);
    // The drawing thread's part in the pass it opened, as worker 0, until the pass ends.
    void TakePart(KVRasterWorker& self, uint32_t passes);
    // Rings the drawing thread's bell: wakes it if it sleeps in its pass.
    void Ring();
    // Resolves the worker's band, then rows taken from other bands, until none are left.
    void ResolveShare(KVRasterWorker& worker);
    // The next pixel rows [begin, end) for the worker: from the front of its own band, else the
    // back half of the largest band left (which becomes its own). False when every band is empty.
    bool TakeRows(KVRasterWorker& worker, int& begin, int& end);
    // Opens `phase` to the workers and wakes sleeping ones. The drawing thread opens a pass's first
    // phase; the worker that closes a phase does the serial step after it and opens the next, so
    // the pass wakes the workers once and the drawing thread sleeps until the pass is done.
    void Open(Phase phase);
    // After the closed phase `done`: its serial step and the next phase, or the end of the pass.
    void Advance(Phase done);
    // The insert phase, if the pass has enough edges to step for it.
    bool BeginInsert(KVRasterizer& rasterizer);
    // Takes shares of the open prepare or insert phase until none are left.
    void TakeShares(KVRasterizer& rasterizer, Phase phase);
    // Prepare phase: prepares or outlines share `share` and queues the lists that are ready.
    void PrepareShare(KVRasterizer& rasterizer, int share);
    // A prepare phase that steps edges as well: takes shares, then runs of pending edges and
    // queued lists to step and the edge index, until none are left or will come.
    void Build(KVRasterizer& rasterizer);
    // Leaves the phase; the last one out closes it and does what follows it.
    void Leave(Phase phase);
    // Queues, in order, the prepare phase's lists that are ready and follow the last one queued.
    void QueueReadyLists(KVRasterizer& rasterizer);
    // Splits the rows into one band per worker (the table indexed).
    void SplitBands(KVRasterizer& rasterizer);
    // Gives each worker its band and opens the resolve.
    void OpenResolve();
    // Records the current exception as the pass's failure.
    void Fail();
    // Wakes workers that wait in a building phase for lists to be queued.
    void SignalBuild();
    // Whether every piece of the current phase has been taken.
    bool AllTaken() const;
    // How a worker waits for the next start: asleep at once, looking for a while between the
    // phases of one pass, or looking longer after a call.
    enum class Wait : uint8_t { kSleep, kBetweenPhases, kCalled };
    // Waits until the start count differs from `seen`; returns the new count.
    uint32_t WaitForStart(uint32_t seen, Wait wait);
    // Wakes a few sleeping workers, if any sleep: each worker that joins wakes a few more.
    void WakeSleepers();
    // Forgets the pass after a phase failed.
    void Abandon();

    std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<KVRasterWorker>> m_workers;
    int m_threadCount = 0;

    // Start and done signalling without a lock: a phase is opened and a start counted; workers
    // join the open phase (the state counts them), take pieces until none are left and leave; the
    // last one out closes it and goes on with the pass. A phase does not wait for a worker that
    // has not joined. The end of a pass is counted in `m_passes` (the drawing thread, in the pass as
    // worker 0, returns when it sees it).
    // Each counter on a cache line of its own.
    // The state: whether a phase is open, its number (counted by the opener) and the workers in it.
    static constexpr uint32_t kPhaseOpen = 0x80000000u;
    static constexpr uint32_t kWorkersInPhase = 0xFFu;
    static constexpr int kPhaseNumberShift = 8;
    static constexpr uint32_t kPhaseNumbers = (kPhaseOpen >> kPhaseNumberShift) - 1;
    // How long a worker that left a phase looks for the next one of its pass before it sleeps.
    static constexpr std::chrono::microseconds kPhaseSpin{20};
    // How long it goes on looking while the last worker out of the phase does the serial step.
    static constexpr std::chrono::microseconds kStepSpin{100};
    // How long a called worker looks for the pass's first phase before it sleeps again.
    static constexpr std::chrono::microseconds kCallSpin{100};
    // How long the drawing thread, out of rows, looks for the end of the pass before it sleeps
    // (between phases it looks for the next one for kStepSpin).
    static constexpr std::chrono::microseconds kEndSpin{50};
    alignas(64) std::atomic<uint32_t> m_start{0};
    alignas(64) std::atomic<uint32_t> m_phaseState{0};
    alignas(64) std::atomic<uint32_t> m_passes{0};
    alignas(64) std::atomic<int> m_sleepers{0};
    // Rung where a phase opens and where the pass ends, for the drawing thread when it sleeps in
    // its pass (a wake only then).
    alignas(64) std::atomic<uint32_t> m_bell{0};
    std::atomic<int> m_bellWaiters{0};
    // Workers looking for a start without sleeping.
    alignas(64) std::atomic<int> m_looking{0};
    // The last worker out of a phase is doing the serial step before the next one.
    std::atomic<bool> m_advancing{false};
    // Workers were called for a pass that has not opened yet, and how many answered.
    std::atomic<bool> m_called{false};
    std::atomic<int> m_answers{0};
    // Read by a worker that may find, in Leave, that another closed the phase and opened the next:
    // atomic, though such a worker's close then fails whatever it read.
    alignas(64) std::atomic<Phase> m_phase{Phase::kResolve};
    uint32_t m_phaseNumber = 0;
    // Prepare and insert phases: the shares of the phase and the next one to take; the prepare
    // phase's first shares outline strokes, the rest prepare input fill pieces; the insert
    // phase's first share indexes the edges and splits the bands, the rest step edges.
    std::atomic<int> m_shareCount{0};
    int m_strokeShares = 0;
    int m_prepareShares = 0;
    alignas(64) std::atomic<int> m_nextShare{0};
    // Prepare phase: the lists made (prepared input runs, then outline lists: at most
    // kRasterMaxWorkers shares of each), how many are queued, and whether a thread is queueing
    // them.
    alignas(64) std::atomic<bool> m_listReady[2 * kRasterMaxWorkers] = {};
    std::atomic<int> m_listsQueued{0};
    std::atomic<bool> m_queueTurn{false};
    // The prepare phase steps the edges too (the pass has no insert phase): the runs of pending
    // edges stepped first, then each list once queued, the next of those to take; whether a list
    // did not fit the table's storage (it and every later one are queued and stepped after the
    // phase, in an insert phase of their own); whether a worker took the edge index.
    std::atomic<bool> m_building{false};
    int m_buildRuns = 0;
    alignas(64) std::atomic<int> m_nextStep{0};
    std::atomic<bool> m_queueStopped{false};
    std::atomic<bool> m_indexTaken{false};
    // Counts lists queued, the queuing stopped and failures, for workers that sleep in a building
    // phase until more lists are queued (how many sleep beside it).
    alignas(64) std::atomic<uint32_t> m_buildSignal{0};
    std::atomic<int> m_buildSleepers{0};
    std::atomic<bool> m_stop{false};
    // A worker failed in the current phase.
    std::atomic<bool> m_failed{false};
    std::mutex m_failureMutex;
    std::exception_ptr m_failure;
    // The band bounds of the last resolve, in pixel rows.
    std::vector<int> m_bounds;
};

// The process pool, started once by the player's global initialisation and stopped at exit.
// Starting again while running keeps the running pool; returns whether a pool runs.
bool StartRasterWorkers(int requested = 0);
void StopRasterWorkers();
KVRasterWorkerPool* GetRasterWorkerPool();
