// A waitable event with auto- or manual-reset semantics, for the mixer thread.
#pragma once

#include <condition_variable>
#include <mutex>

class KVMixerEvent {
public:
    KVMixerEvent(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

    void Set()
    {
        {
            std::lock_guard lock(m_mutex);
            m_signalled = true;
        }
        m_condition.notify_all();
    }

    void Reset()
    {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }

    // Waits without limit; an auto-reset event is consumed.
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_condition.wait(lock, [this] { return m_signalled; });
        if (!m_manualReset)
            m_signalled = false;
    }

    // True when signalled (consuming an auto-reset event), without waiting.
    bool Test()
    {
        std::lock_guard lock(m_mutex);
        bool signalled = m_signalled;
        if (!m_manualReset)
            m_signalled = false;
        return signalled;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_manualReset;
    bool m_signalled;
};
