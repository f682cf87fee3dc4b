// pidfd_open and poll with a deadline.
#include "platform/process/ProcessWatch.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

// The system call directly: this C library's header declares its wrapper without C linkage.
namespace kvp {

ProcessWatch ProcessWatch::Open(int pid)
{
    ProcessWatch watch;
    if (pid > 0)
        watch.m_fd.Reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    return watch;
}

ProcessWatch ProcessWatch::OpenParent(int parentPid)
{
    ProcessWatch watch = Open(parentPid);
    // A parent that ended before the descriptor was opened may have had its id reused; once this
    // process is no longer its child, the descriptor cannot be trusted, and the parent is gone.
    if (watch.m_fd.IsOpen() && ::getppid() != parentPid) {
        watch.m_fd.Reset();
        watch.m_ended = true;
    }
    return watch;
}

ProcessWatch::WaitResult ProcessWatch::WaitForEnd(int timeoutMs) const
{
    if (m_ended)
        return WaitResult::Ended;
    if (!m_fd.IsOpen())
        return WaitResult::Failed;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd item{m_fd.Get(), POLLIN, 0};
        const int ready = ::poll(&item, 1, left > 0 ? static_cast<int>(left) : 0);
        if (ready > 0)
            return WaitResult::Ended;
        if (ready == 0)
            return WaitResult::TimedOut;
        if (errno != EINTR)
            return WaitResult::Failed;
    }
}

} // namespace kvp
