// A virtual X server (Xvfb) started for a test on a free display number and stopped with it.
#pragma once

#include <string>
#include <sys/types.h>

namespace kvtest {

class VirtualDisplay {
public:
    // The server program, or empty when it is not installed.
    static std::string FindServer();

    // Starts the server with one screen of that size; IsRunning tells whether it came up.
    VirtualDisplay(int width, int height);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    bool IsRunning() const { return m_number >= 0; }
    // ":N"
    std::string GetName() const { return ":" + std::to_string(m_number); }

private:
    pid_t m_pid = -1;
    int m_number = -1;
};

} // namespace kvtest
