// Resolve worker threads, their start/done signalling and the process pool.
#include "player/raster/KVRasterWorkerPool.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <system_error>
#include <thread>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "player/raster/KVRasterizer.h"

namespace {

// One round of a spin wait: the processor's pause hint where it has one (it lets the other
// hardware thread run and saves power), else a yield to the scheduler.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#else
    std::this_thread::yield();
#endif
}

// Sleeps while the counter holds `value` (returns at once when it no longer does), and wakes
// every sleeper on a counter. Plain futex calls: a library wait that yields the processor while it
// spins leaves a waiting thread queued behind every other program on a busy host.
void SleepWhile(std::atomic<uint32_t>& counter, uint32_t value)
{
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "a futex word");
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&counter), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void Wake(std::atomic<uint32_t>& counter, int count)
{
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&counter), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

void WakeAll(std::atomic<uint32_t>& counter)
{
    Wake(counter, INT_MAX);
}

// A worker sleeps on the start count tagged with the count it has seen, and a start wakes only
// workers that have not seen it: a worker that is done with the pass is not woken (to sleep
// again at once) by the wakes that bring in the others. A tag repeats every 32 starts, so a
// worker that slept through that many misses the wakes of one start; the one that last saw a
// start is always among those the next start wakes.
uint32_t StartTag(uint32_t start)
{
    return 1u << (start & 31);
}

void SleepAfterStart(std::atomic<uint32_t>& start, uint32_t seen)
{
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&start), FUTEX_WAIT_BITSET_PRIVATE, seen, nullptr, nullptr,
              StartTag(seen));
}

void WakeForStart(std::atomic<uint32_t>& start, int count)
{
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&start), FUTEX_WAKE_BITSET_PRIVATE, count, nullptr, nullptr,
              ~StartTag(start.load(std::memory_order_relaxed)));
}

static_assert(kRasterMaxWorkers < 0xFF, "workers in a phase fit the phase state's count");

// Threads a start wakes, and each worker that joins a phase: waking is paid for by the thread
// that wakes, so the drawing thread wakes two and the wake spreads as a tree.
constexpr int kWakeFanOut = 2;

uint64_t PackRows(int begin, int end)
{
    return static_cast<uint32_t>(begin) | uint64_t(static_cast<uint32_t>(end)) << 32;
}

int RowsBegin(uint64_t rows)
{
    return static_cast<int>(static_cast<uint32_t>(rows));
}

int RowsEnd(uint64_t rows)
{
    return static_cast<int>(static_cast<uint32_t>(rows >> 32));
}

} // namespace

KVRasterWorkerPool::KVRasterWorkerPool(int requested)
{
    int n = requested > 0 ? requested : GetProcessorCount();
    n = std::clamp(n, 1, kRasterMaxWorkers);
    for (int i = 0; i < n; ++i) {
        m_workers.push_back(std::make_unique<KVRasterWorker>(i));
        m_workers.back()->m_context.SetFactor(4);
        m_workers.back()->m_context.ReserveRunBuffers(4096);
    }
    // Worker 0 is the drawing thread itself: it works in every pass it resolves, so it needs no
    // wake at the pass's start or end, and the pool's threads and it fill the processors.
    int started = 0;
    for (int i = 1; i < n; ++i) {
        KVRasterWorker& worker = *m_workers[static_cast<size_t>(i)];
        try {
            worker.m_thread = std::thread([this, &worker] { Run(worker); });
        } catch (const std::system_error&) {
            break;
        }
        ++started;
    }
    // Workers whose thread did not start are dropped: the pool keeps those that run.
    m_workers.resize(static_cast<size_t>(started + 1));
    m_threadCount = started > 0 ? started + 1 : 0;
}

KVRasterWorkerPool::~KVRasterWorkerPool()
{
    std::lock_guard<std::recursive_mutex> pass(m_mutex);
    m_stop.store(true);
    m_start.fetch_add(1, std::memory_order_release);
    WakeAll(m_start);
    for (auto& worker : m_workers)
        if (worker->m_thread.joinable())
            worker->m_thread.join();
}

int KVRasterWorkerPool::GetProcessorCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, 1024));
}

uint32_t KVRasterWorkerPool::WaitForStart(uint32_t seen, Wait wait)
{
    uint32_t now = seen;
    if (wait != Wait::kSleep) {
        // The next phase of the pass is opened by the worker that finishes this one, after its
        // short serial step: waiting for it costs less than a sleep and a wake. A called worker
        // waits for the drawing thread to finish adding the pass.
        const auto start = std::chrono::steady_clock::now();
        m_looking.fetch_add(1, std::memory_order_seq_cst);
        for (int i = 1;; ++i) {
            if ((now = m_start.load(std::memory_order_acquire)) != seen) {
                m_looking.fetch_sub(1, std::memory_order_seq_cst);
                return now;
            }
            CpuRelax();
            if (i % 64 == 0) {
                // While the last worker out does the serial step, the next phase is at most that
                // step away: keep looking rather than sleep and be woken for it.
                const auto waited = std::chrono::steady_clock::now() - start;
                if (wait == Wait::kCalled ? waited > kCallSpin
                                          : waited > kPhaseSpin && (waited > kStepSpin || !m_advancing.load(std::memory_order_relaxed)))
                    break;
            }
        }
        // A start that came while it was counted as looking woke nobody: it is seen below.
        m_looking.fetch_sub(1, std::memory_order_seq_cst);
    }
    while ((now = m_start.load(std::memory_order_seq_cst)) == seen) {
        m_sleepers.fetch_add(1, std::memory_order_seq_cst);
        SleepAfterStart(m_start, seen);
        m_sleepers.fetch_sub(1, std::memory_order_relaxed);
    }
    return now;
}

void KVRasterWorkerPool::Call()
{
    if (m_threadCount < 2 || m_sleepers.load(std::memory_order_seq_cst) == 0)
        return;
    m_answers.store(0, std::memory_order_relaxed);
    m_called.store(true, std::memory_order_relaxed);
    m_start.fetch_add(1, std::memory_order_seq_cst);
    WakeForStart(m_start, 1);
}

void KVRasterWorkerPool::WakeSleepers()
{
    if (m_sleepers.load(std::memory_order_seq_cst) > 0)
        WakeForStart(m_start, kWakeFanOut);
}

void KVRasterWorkerPool::Run(KVRasterWorker& worker)
{
    // Counted from zero, not read: a start made before this thread ran is still seen.
    uint32_t seen = 0;
    Wait wait = Wait::kSleep;
    for (;;) {
        seen = WaitForStart(seen, wait);
        wait = Wait::kSleep;
        if (m_stop.load(std::memory_order_acquire))
            return;
        // Join the open phase, if any: a worker that wakes after its phase closed does nothing.
        uint32_t state = 0;
        if (!Join(state)) {
            // Called ahead of a pass: look for its first phase for a while.
            if (m_called.load(std::memory_order_relaxed)) {
                // The call woke one worker, which wakes one more: the drawing thread, still adding
                // the pass, pays for a single wake.
                if (m_answers.fetch_add(1, std::memory_order_relaxed) == 0 &&
                    m_sleepers.load(std::memory_order_seq_cst) > 0)
                    WakeForStart(m_start, 1);
                wait = Wait::kCalled;
            }
            continue;
        }
        wait = Work(worker, state) != Phase::kResolve ? Wait::kBetweenPhases : Wait::kSleep;
    }
}

bool KVRasterWorkerPool::Join(uint32_t& state, uint32_t left)
{
    state = m_phaseState.load(std::memory_order_relaxed);
    do {
        if (!(state & kPhaseOpen) || (state & ~kWorkersInPhase) == left)
            return false;
    } while (!m_phaseState.compare_exchange_weak(state, state + 1, std::memory_order_seq_cst,
                                                 std::memory_order_relaxed));
    return true;
}

KVRasterWorkerPool::Phase KVRasterWorkerPool::Work(KVRasterWorker& worker, uint32_t state)
{
    // Only a joined worker reads the phase's settings; they do not change while it is open.
    const Phase phase = m_phase.load(std::memory_order_relaxed);
    // A wake costs the waker several microseconds: wake more only while the phase has more
    // pieces left than the workers already in it take.
    // The drawing thread leaves the wakes to workers that are up and about to join.
    if ((phase == Phase::kResolve ||
         m_shareCount.load(std::memory_order_relaxed) - m_nextShare.load(std::memory_order_relaxed) > static_cast<int>((state + 1) & kWorkersInPhase)) &&
        (&worker != m_workers[0].get() || m_looking.load(std::memory_order_seq_cst) == 0))
        WakeSleepers();
    try {
        if (phase == Phase::kResolve)
            ResolveShare(worker);
        else
            TakeShares(*worker.m_rasterizer, phase);
    } catch (...) {
        Fail();
    }
    Leave(phase);
    return phase;
}

void KVRasterWorkerPool::TakePart(KVRasterWorker& self, uint32_t passes)
{
    // The drawing thread joins every phase it finds open until the pass ends. Between phases it
    // looks for the next one longer than a worker does (a worker held up by the host can hold a
    // phase open, and a sleeping drawing thread needs a wake); after the resolve only the others'
    // last rows are left, so it looks for the end a while. Asleep, it is rung by the opening of a
    // phase and by the end of the pass.
    Phase last = Phase::kPrepare;
    // A phase it has left is not joined again (its number is in the state).
    uint32_t done = 0;
    auto opensAnother = [&](uint32_t state) { return (state & kPhaseOpen) && (state & ~kWorkersInPhase) != done; };
    for (;;) {
        uint32_t state = 0;
        if (Join(state, done)) {
            done = state & ~kWorkersInPhase;
            last = Work(self, state);
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1;; ++i) {
            if (m_passes.load(std::memory_order_acquire) != passes)
                return;
            if (opensAnother(m_phaseState.load(std::memory_order_acquire)))
                break;
            CpuRelax();
            if (i % 64 == 0 && std::chrono::steady_clock::now() - start > (last == Phase::kResolve ? kEndSpin : kStepSpin)) {
                // Read before the checks: a ring after this read ends the sleep at once.
                const uint32_t bell = m_bell.load(std::memory_order_seq_cst);
                m_bellWaiters.fetch_add(1, std::memory_order_seq_cst);
                const uint32_t now = m_phaseState.load(std::memory_order_acquire);
                if (m_passes.load(std::memory_order_acquire) == passes && !opensAnother(now))
                    SleepWhile(m_bell, bell);
                m_bellWaiters.fetch_sub(1, std::memory_order_relaxed);
                break;
            }
        }
    }
}

void KVRasterWorkerPool::Ring()
{
    m_bell.fetch_add(1, std::memory_order_seq_cst);
    if (m_bellWaiters.load(std::memory_order_seq_cst) > 0)
        Wake(m_bell, 1);
}

void KVRasterWorkerPool::TakeShares(KVRasterizer& rasterizer, Phase phase)
{
    if (phase == Phase::kPrepare && m_building.load(std::memory_order_relaxed)) {
        Build(rasterizer);
        return;
    }
    // Shares go to whichever thread asks first, so a worker that wakes late takes fewer.
    for (int share;;) {
        if ((share = m_nextShare.fetch_add(1, std::memory_order_relaxed)) >= m_shareCount.load(std::memory_order_relaxed))
            return;
        if (phase == Phase::kInsert) {
            // The first to come indexes the edges and splits the bands while the others step,
            // so the step before the resolve is short.
            if (share == 0) {
                rasterizer.IndexParallelInsert();
                SplitBands(rasterizer);
            } else {
                rasterizer.InsertPendingShare(share - 1);
            }
        } else {
            PrepareShare(rasterizer, share);
        }
    }
}

void KVRasterWorkerPool::PrepareShare(KVRasterizer& rasterizer, int share)
{
    // Prepared input runs are queued before the outline lists, each in share order.
    int list;
    if (share < m_strokeShares) {
        rasterizer.OutlineStrokeShare(share);
        list = m_prepareShares + share;
    } else {
        rasterizer.PrepareDeferredShare(share - m_strokeShares);
        list = share - m_strokeShares;
    }
    m_listReady[list].store(true, std::memory_order_seq_cst);
    QueueReadyLists(rasterizer);
}

void KVRasterWorkerPool::Build(KVRasterizer& rasterizer)
{
    // Preparing first: the lists it makes are the stepping that follows. A list is stepped once
    // it is queued, by whichever worker asks first, so the stepping starts while later lists are
    // still being made instead of after a step between two phases.
    const int lists = m_prepareShares + m_strokeShares;
    std::chrono::steady_clock::time_point idle{};
    for (int i = 1;; ++i) {
        // Read before what it signals: a change after this read ends the sleep below at once.
        const uint32_t signal = m_buildSignal.load(std::memory_order_seq_cst);
        if (m_failed.load(std::memory_order_relaxed))
            return;
        if (m_nextShare.load(std::memory_order_relaxed) < m_shareCount.load(std::memory_order_relaxed)) {
            const int share = m_nextShare.fetch_add(1, std::memory_order_relaxed);
            if (share < m_shareCount.load(std::memory_order_relaxed)) {
                PrepareShare(rasterizer, share);
                i = 0;
                continue;
            }
        }
        const int queued = m_listsQueued.load(std::memory_order_acquire);
        int step = m_nextStep.load(std::memory_order_relaxed);
        if (step < m_buildRuns + queued) {
            if (m_nextStep.compare_exchange_weak(step, step + 1, std::memory_order_relaxed)) {
                if (step < m_buildRuns)
                    rasterizer.StepPendingRun(step);
                else
                    rasterizer.StepBuiltList(step - m_buildRuns, m_prepareShares);
            }
            i = 0;
            continue;
        }
        if (m_queueStopped.load(std::memory_order_acquire))
            return;   // the rest is queued and stepped after the phase
        if (queued >= lists) {
            // Every edge is numbered: the index and the bands, while others step.
            if (!m_indexTaken.load(std::memory_order_relaxed) && !m_indexTaken.exchange(true, std::memory_order_acq_rel)) {
                rasterizer.IndexParallelInsert();
                SplitBands(rasterizer);
            }
            return;
        }
        // Others are still making lists: look for them a while, then sleep until more are queued.
        // The worker stays in the phase: if it left, a preparer held up by the host would find
        // the lists queued after its own to step alone.
        CpuRelax();
        if (i == 1) {
            idle = std::chrono::steady_clock::now();
        } else if (i % 64 == 0 && std::chrono::steady_clock::now() - idle > kPhaseSpin) {
            m_buildSleepers.fetch_add(1, std::memory_order_seq_cst);
            SleepWhile(m_buildSignal, signal);
            m_buildSleepers.fetch_sub(1, std::memory_order_relaxed);
            i = 0;
        }
    }
}

void KVRasterWorkerPool::SignalBuild()
{
    m_buildSignal.fetch_add(1, std::memory_order_seq_cst);
    if (m_buildSleepers.load(std::memory_order_seq_cst) > 0)
        WakeAll(m_buildSignal);
}

void KVRasterWorkerPool::QueueReadyLists(KVRasterizer& rasterizer)
{
    // One thread at a time queues the ready lists that follow the last one queued, so lists are
    // queued in order while later ones are still being made. A list that becomes ready while
    // another thread holds the turn is seen when that thread looks again after giving it up.
    const int lists = m_prepareShares + m_strokeShares;
    for (;;) {
        if (m_queueTurn.exchange(true, std::memory_order_seq_cst))
            return;
        // While building, a list that would move the table's storage stops the queuing here.
        const bool building = m_building.load(std::memory_order_relaxed);
        const int first = m_listsQueued.load(std::memory_order_relaxed);
        int next = first;
        for (; next < lists && m_listReady[next].load(std::memory_order_seq_cst); ++next) {
            if (building) {
                if (m_queueStopped.load(std::memory_order_relaxed) || !rasterizer.QueueListInPlace(next, m_prepareShares)) {
                    m_queueStopped.store(true, std::memory_order_release);
                    break;
                }
            } else if (next < m_prepareShares) {
                rasterizer.QueuePreparedShare(next);
            } else {
                rasterizer.QueueOutlinedShare(next - m_prepareShares);
            }
            m_listsQueued.store(next + 1, std::memory_order_release);
        }
        m_queueTurn.store(false, std::memory_order_seq_cst);
        if (building && (next > first || m_queueStopped.load(std::memory_order_relaxed)))
            SignalBuild();
        if (next >= lists || !m_listReady[next].load(std::memory_order_seq_cst) ||
            (building && m_queueStopped.load(std::memory_order_relaxed)))
            return;
    }
}

void KVRasterWorkerPool::Leave(Phase phase)
{
    // The last to leave has seen nothing left to take, so every piece is done. It closes the
    // phase, unless a late worker came in meanwhile (which then leaves last), and carries the
    // pass on to its next phase. The expected state names the phase, so a worker held up here
    // cannot close a later one.
    const uint32_t left = m_phaseState.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if ((left & kWorkersInPhase) == 0 && (AllTaken() || m_failed.load(std::memory_order_relaxed))) {
        uint32_t idle = left;
        if (m_phaseState.compare_exchange_strong(idle, 0, std::memory_order_acquire, std::memory_order_relaxed)) {
            m_advancing.store(phase != Phase::kResolve, std::memory_order_relaxed);
            Advance(phase);
        }
    }
}

void KVRasterWorkerPool::Fail()
{
    std::lock_guard<std::mutex> lock(m_failureMutex);
    if (!m_failure)
        m_failure = std::current_exception();
    // Pieces may be left that nobody takes (every worker may fail): the phase ends anyway.
    m_failed.store(true, std::memory_order_relaxed);
    SignalBuild();
}

void KVRasterWorkerPool::Advance(Phase done)
{
    if (!m_failed.load(std::memory_order_relaxed)) {
        try {
            KVRasterizer& rasterizer = *m_workers[0]->m_rasterizer;
            if (done == Phase::kPrepare) {
                if (m_building.exchange(false, std::memory_order_relaxed)) {
                    rasterizer.EndParallelBuild();
                    if (!m_queueStopped.load(std::memory_order_relaxed)) {
                        // Every list was stepped, the index built and the bands split.
                        if (m_prepareShares > 0)
                            rasterizer.EndParallelPrepare();
                        if (m_strokeShares > 0)
                            rasterizer.EndParallelStrokes();
                        OpenResolve();
                        return;
                    }
                }
                // Every list is ready: those not yet queued are queued now.
                QueueReadyLists(rasterizer);
                if (m_prepareShares > 0)
                    rasterizer.EndParallelPrepare();
                if (m_strokeShares > 0)
                    rasterizer.EndParallelStrokes();
                if (!BeginInsert(rasterizer)) {
                    SplitBands(rasterizer);
                    OpenResolve();
                }
                return;
            }
            if (done == Phase::kInsert) {
                rasterizer.EndParallelInsert();
                OpenResolve();
                return;
            }
        } catch (...) {
            Fail();
        }
    }
    m_advancing.store(false, std::memory_order_relaxed);
    m_passes.fetch_add(1, std::memory_order_seq_cst);
    Ring();
}

void KVRasterWorkerPool::Open(Phase phase)
{
    m_phase.store(phase, std::memory_order_relaxed);
    m_nextShare.store(0, std::memory_order_relaxed);
    // Everything written before this release is seen by a worker that joins.
    m_phaseNumber = (m_phaseNumber + 1) & kPhaseNumbers;
    m_phaseState.store(kPhaseOpen | m_phaseNumber << kPhaseNumberShift, std::memory_order_release);
    m_start.fetch_add(1, std::memory_order_seq_cst);
    m_advancing.store(false, std::memory_order_relaxed);
    m_called.store(false, std::memory_order_relaxed);
    // A worker that is looking for the phase joins it and wakes the next ones.
    if (m_looking.load(std::memory_order_seq_cst) == 0)
        WakeSleepers();
    Ring();
}

bool KVRasterWorkerPool::BeginInsert(KVRasterizer& rasterizer)
{
    // Edges not yet stepped into rows are stepped by the workers, each share a run of whole edges;
    // one more share indexes them.
    const int runs = kSharesPerWorker * m_threadCount;
    if (!rasterizer.BeginParallelInsert(runs))
        return false;
    m_shareCount.store(runs + 1, std::memory_order_relaxed);
    Open(Phase::kInsert);
    return true;
}

void KVRasterWorkerPool::SplitBands(KVRasterizer& rasterizer)
{
    rasterizer.SplitRows(m_workers[0]->m_firstSubRow, m_workers[0]->m_lastSubRow, m_threadCount, m_bounds);
}

void KVRasterWorkerPool::OpenResolve()
{
    for (int i = 0; i < m_threadCount; ++i)
        m_workers[static_cast<size_t>(i)]->m_resolving.store(false, std::memory_order_relaxed);
    for (int i = 0; i < m_threadCount; ++i)
        m_workers[static_cast<size_t>(i)]->m_rows.store(
            PackRows(m_bounds[static_cast<size_t>(i)], m_bounds[static_cast<size_t>(i) + 1]), std::memory_order_relaxed);
    Open(Phase::kResolve);
}

bool KVRasterWorkerPool::TakeRows(KVRasterWorker& worker, int& begin, int& end)
{
    uint64_t own = worker.m_rows.load(std::memory_order_relaxed);
    for (;;) {
        const int b = RowsBegin(own), e = RowsEnd(own);
        if (b >= e)
            break;
        const int take = std::min(kChunkRows, e - b);
        if (worker.m_rows.compare_exchange_weak(own, PackRows(b + take, e), std::memory_order_relaxed)) {
            begin = b;
            end = b + take;
            return true;
        }
    }
    // Its own band is done: the back half of the largest band left becomes the worker's band.
    // A band whose worker is resolving keeps its last rows: that worker ends them sooner than a
    // thief would start on them. A band whose worker has not come is taken whole, so that one
    // start of the cursor covers it and thieves after it take halves of a band that is worked on.
    const int n = m_threadCount;
    for (;;) {
        KVRasterWorker* victim = nullptr;
        uint64_t rows = 0;
        int most = 0;
        bool whole = false;
        for (int i = 0; i < n; ++i) {
            KVRasterWorker& other = *m_workers[static_cast<size_t>(i)];
            const uint64_t r = other.m_rows.load(std::memory_order_relaxed);
            const int left = RowsEnd(r) - RowsBegin(r);
            if (left <= most)
                continue;
            const bool absent = !other.m_resolving.load(std::memory_order_relaxed);
            if (absent || left - left / 2 >= kMinStealRows) {
                most = left;
                victim = &other;
                rows = r;
                whole = absent;
            }
        }
        if (!victim)
            return false;
        const int b = RowsBegin(rows), e = RowsEnd(rows);
        const int middle = whole || e - b < 2 ? b : b + (e - b) / 2;
        if (!victim->m_rows.compare_exchange_strong(rows, PackRows(b, middle), std::memory_order_relaxed))
            continue;
        const int take = std::min(kChunkRows, e - middle);
        worker.m_rows.store(PackRows(middle + take, e), std::memory_order_relaxed);
        begin = middle;
        end = middle + take;
        return true;
    }
}

void KVRasterWorkerPool::ResolveShare(KVRasterWorker& worker)
{
    int begin = 0, end = 0;
    // A worker that comes when every row is taken leaves its context as it is.
    worker.m_resolving.store(true, std::memory_order_relaxed);
    if (!TakeRows(worker, begin, end)) {
        worker.m_resolving.store(false, std::memory_order_relaxed);
        return;
    }
    KVRasterizer& rasterizer = *worker.m_rasterizer;
    KVSpanPixel* rowBuffer = rasterizer.IsRenderTo64() ? nullptr : rasterizer.GetRowBuffer(worker.m_index);
    // Each worker readies and afterwards empties its own context, so the drawing thread does not
    // wipe every worker's tables in turn.
    KVRasterSpanContext& context = worker.m_context;
    context.SetFactor(rasterizer.GetFactor());
    context.ReserveRunBuffers(rasterizer.GetWidth());
    context.BeginResolve(rasterizer.GetPassOwner());
    const int shift = rasterizer.GetShift();
    // Pieces are whole pixel rows, so no row is split between two workers; consecutive pieces of
    // one band carry the worker's edge cursor on from row to row.
    do {
        const int first = std::max(begin << shift, worker.m_firstSubRow);
        const int last = std::min((end << shift) - 1, worker.m_lastSubRow);
        if (first <= last)
            rasterizer.ResolveRows(first, last, context, rowBuffer);
    } while (TakeRows(worker, begin, end));
    worker.m_resolving.store(false, std::memory_order_relaxed);
    context.EndResolve(rasterizer.GetPassOwner());
}

void KVRasterWorkerPool::ResolveParallel(KVRasterizer& rasterizer, int firstSubRow, int lastSubRow)
{
    const int n = m_threadCount;
    // Row buffers are made here, on the drawing thread, before any worker runs.
    if (!rasterizer.IsRenderTo64())
        for (int i = 0; i < n; ++i)
            rasterizer.GetRowBuffer(i);
    for (int i = 0; i < n; ++i) {
        KVRasterWorker& worker = *m_workers[static_cast<size_t>(i)];
        worker.m_rasterizer = &rasterizer;
        worker.m_firstSubRow = firstSubRow;
        worker.m_lastSubRow = lastSubRow;
    }
    m_failure = nullptr;
    m_failed.store(false, std::memory_order_relaxed);
    const uint32_t passes = m_passes.load(std::memory_order_relaxed);
    // The drawing thread opens the pass's first phase; the worker that finishes a phase does the
    // serial step after it and opens the next, so a pass wakes the workers once. Stroked segments
    // are outlined and waiting input fill pieces prepared first (as many shares of each as there
    // are outliners and lists), their edges then join the pending ones.
    const int shares = std::min(kSharesPerWorker * n, kRasterMaxWorkers);
    m_strokeShares = rasterizer.BeginParallelStrokes(shares) ? shares : 0;
    m_prepareShares = rasterizer.BeginParallelPrepare(shares);
    const int shareCount = m_strokeShares + m_prepareShares;
    m_shareCount.store(shareCount, std::memory_order_relaxed);
    for (int i = 0; i < shareCount; ++i)
        m_listReady[i].store(false, std::memory_order_relaxed);
    m_listsQueued.store(0, std::memory_order_relaxed);
    m_queueTurn.store(false, std::memory_order_relaxed);
    // The edges are stepped in the same phase when the table's storage holds them as it is
    // (nearly always, once a pass of the size has been drawn): one step between phases fewer.
    m_buildRuns = shareCount > 0 ? rasterizer.BeginParallelBuild(shares) : -1;
    m_building.store(m_buildRuns >= 0, std::memory_order_relaxed);
    m_nextStep.store(0, std::memory_order_relaxed);
    m_queueStopped.store(false, std::memory_order_relaxed);
    m_indexTaken.store(false, std::memory_order_relaxed);
    if (shareCount > 0)
        Open(Phase::kPrepare);
    else if (!BeginInsert(rasterizer)) {
        SplitBands(rasterizer);
        OpenResolve();
    }
    // The drawing thread works in the pass as worker 0 until it ends.
    TakePart(*m_workers[0], passes);
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(m_failureMutex);
        failure = m_failure;
        m_failure = nullptr;
    }
    if (failure) {
        Abandon();
        std::rethrow_exception(failure);
    }
    for (auto& worker : m_workers) {
        worker->m_rasterizer = nullptr;
        worker->m_firstSubRow = worker->m_lastSubRow = -1;
    }
}

bool KVRasterWorkerPool::AllTaken() const
{
    if (m_phase.load(std::memory_order_relaxed) != Phase::kResolve) {
        if (m_nextShare.load(std::memory_order_relaxed) < m_shareCount.load(std::memory_order_relaxed))
            return false;
        if (m_phase.load(std::memory_order_relaxed) == Phase::kInsert || !m_building.load(std::memory_order_relaxed))
            return true;
        const int queued = m_listsQueued.load(std::memory_order_acquire);
        if (m_nextStep.load(std::memory_order_relaxed) < m_buildRuns + queued)
            return false;
        return m_queueStopped.load(std::memory_order_relaxed) ||
               (queued >= m_prepareShares + m_strokeShares && m_indexTaken.load(std::memory_order_relaxed));
    }
    for (int i = 0; i < m_threadCount; ++i) {
        const uint64_t rows = m_workers[static_cast<size_t>(i)]->m_rows.load(std::memory_order_relaxed);
        if (RowsBegin(rows) < RowsEnd(rows))
            return false;
    }
    return true;
}

void KVRasterWorkerPool::Abandon()
{
    for (auto& worker : m_workers) {
        worker->m_context.Clear();
        worker->m_rasterizer = nullptr;
        worker->m_firstSubRow = worker->m_lastSubRow = -1;
        worker->m_rows.store(0, std::memory_order_relaxed);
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
