// Window timers on QTimer, one per id.
#include "platform/ui/WindowTimers.h"

#include <QTimer>

#include <algorithm>

namespace kvp {

WindowTimers::WindowTimers(QObject* owner, Callback callback) : m_owner(owner), m_callback(std::move(callback)) {}

WindowTimers::~WindowTimers()
{
    KillAll();
}

void WindowTimers::SetTimer(uint32_t id, uint32_t periodMs)
{
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(m_owner);
        QObject::connect(timer, &QTimer::timeout, m_owner, [this, id] {
            if (m_callback)
                m_callback(id);
        });
    }
    timer->start(static_cast<int>(std::min<uint32_t>(periodMs, 0x7FFFFFFF)));
}

bool WindowTimers::KillTimer(uint32_t id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    const bool wasRunning = it->second->isActive();
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
    return wasRunning;
}

bool WindowTimers::IsRunning(uint32_t id) const
{
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

void WindowTimers::KillAll()
{
    for (auto& [id, timer] : m_timers) {
        timer->stop();
        timer->deleteLater();
    }
    m_timers.clear();
}

} // namespace kvp
