// Window timers by id: starting an id that runs restarts it with the new period.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

class QObject;
class QTimer;

namespace kvp {

class WindowTimers {
public:
    using Callback = std::function<void(uint32_t id)>;

    // The timers live as children of the owner and stop with it.
    WindowTimers(QObject* owner, Callback callback);
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;
    ~WindowTimers();

    void SetTimer(uint32_t id, uint32_t periodMs);
    // False when the id was not running.
    bool KillTimer(uint32_t id);
    bool IsRunning(uint32_t id) const;
    void KillAll();

private:
    QObject* m_owner;
    Callback m_callback;
    std::map<uint32_t, QTimer*> m_timers;
};

} // namespace kvp
