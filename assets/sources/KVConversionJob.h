// One background media conversion: a worker thread one step below normal priority that hands its
// progress and its end to the UI thread through a queue the UI thread drains.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class KVConversionJob {
public:
    struct Event {
        int32_t percent = 0;
        bool finished = false;
        bool succeeded = false;
    };

    KVConversionJob() = default;
    KVConversionJob(const KVConversionJob&) = delete;
    KVConversionJob& operator=(const KVConversionJob&) = delete;
    // Cancels and waits for the worker: it stops at its next progress report.
    ~KVConversionJob();

    // Runs `work` on the worker and returns once it reported its first progress (or ended).
    // `onFirstReport` runs on the worker at that moment and its answer is returned: work and
    // check touch only objects the job owns, never model objects or windows.
    bool Start(std::function<bool()> work, std::function<bool()> onFirstReport);

    // The converters' progress callback; the context is the job. 0 stops the converter.
    static int Progress(uintptr_t context, int percent);

    // UI thread: the events queued since the last call, in order. After the finished event the
    // worker has ended and the job is idle again.
    std::vector<Event> TakeEvents();

    // From Start until the UI thread took the finished event.
    bool IsRunning() const { return m_running.load(); }
    int32_t GetProgress() const { return m_progress.load(); }
    void Cancel() { m_cancel.store(true); }
    bool IsCancelled() const { return m_cancel.load(); }

private:
    void Run(std::function<bool()> work);
    void SignalFirstReport();
    void Join();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_firstReport;
    bool m_reported = false;
    bool m_madeAtFirstReport = false;
    std::function<bool()> m_onFirstReport;
    std::vector<Event> m_events;
    std::atomic<int32_t> m_progress{100};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_running{false};
};
