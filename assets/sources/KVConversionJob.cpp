// The background conversion job: the worker, its first-report handshake and its event queue.
#include "assets/sources/KVConversionJob.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/undo/KVUndoManager.h"

namespace {

// One nice step below the creating thread; failures leave the normal priority.
void LowerThisThreadOneStep()
{
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
        (void)setpriority(PRIO_PROCESS, tid, now + 1);
}

} // namespace

KVConversionJob::~KVConversionJob()
{
    Cancel();
    Join();
}

void KVConversionJob::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool KVConversionJob::Start(std::function<bool()> work, std::function<bool()> onFirstReport)
{
    if (m_running.load())
        return false;
    Join();
    {
        std::lock_guard lock(m_mutex);
        m_events.clear();
        m_reported = false;
        m_madeAtFirstReport = false;
        m_onFirstReport = std::move(onFirstReport);
    }
    m_progress.store(0);
    m_cancel.store(false);
    m_running.store(true);
    m_thread = std::thread(&KVConversionJob::Run, this, std::move(work));
    std::unique_lock lock(m_mutex);
    m_firstReport.wait(lock, [this] { return m_reported; });
    return m_madeAtFirstReport;
}

void KVConversionJob::Run(std::function<bool()> work)
{
    LowerThisThreadOneStep();
    // What the converter builds is the job's own: nothing it does records undo or notifies.
    KVWorkerThreadQuiet quiet;
    const bool succeeded = work();
    // A converter that ended without a report still releases the importing thread.
    SignalFirstReport();
    std::lock_guard lock(m_mutex);
    m_events.push_back({m_progress.load(), true, succeeded && !m_cancel.load()});
}

void KVConversionJob::SignalFirstReport()
{
    std::lock_guard lock(m_mutex);
    if (m_reported)
        return;
    m_madeAtFirstReport = m_onFirstReport ? m_onFirstReport() : true;
    m_reported = true;
    m_firstReport.notify_all();
}

int KVConversionJob::Progress(uintptr_t context, int percent)
{
    auto* job = reinterpret_cast<KVConversionJob*>(context);
    job->m_progress.store(percent);
    job->SignalFirstReport();
    if (job->m_cancel.load())
        return 0;
    std::lock_guard lock(job->m_mutex);
    job->m_events.push_back({percent, false, false});
    return 1;
}

std::vector<KVConversionJob::Event> KVConversionJob::TakeEvents()
{
    std::vector<Event> events;
    {
        std::lock_guard lock(m_mutex);
        events.swap(m_events);
    }
    if (!events.empty() && events.back().finished) {
        Join();
        m_running.store(false);
    }
    return events;
}
