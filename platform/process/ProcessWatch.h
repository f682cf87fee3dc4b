// Waits for another process to end through a process file descriptor, so a reused id is never mistaken for it.
#pragma once

#include "platform/process/UniqueFd.h"

namespace kvp {

class ProcessWatch {
public:
    enum class WaitResult { Ended, TimedOut, Failed };

    // Watches the process with this id; IsOpen() is false when it cannot be watched.
    static ProcessWatch Open(int pid);

    // Watches this process's parent as named by parentPid. When the parent has already ended
    // (this process was handed to another parent meanwhile) the watch reports the end at once.
    static ProcessWatch OpenParent(int parentPid);

    bool IsOpen() const { return m_ended || m_fd.IsOpen(); }

    // Waits at most timeoutMs milliseconds for the process to end.
    WaitResult WaitForEnd(int timeoutMs) const;

private:
    UniqueFd m_fd;
    bool m_ended = false;
};

} // namespace kvp
