// The font-list thread's loop: enumerate once, then build on request.
#include "app/KVAppLoadFontThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/KVAppCommandIds.h"
#include "core/fonts/KVFontFamilyList.h"

namespace {
// The worker yields to the UI thread: a lower scheduling priority for its own thread only.
void LowerThreadPriority()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
}
} // namespace

KVAppLoadFontThread::KVAppLoadFontThread(KVFontFamilyList& registry, std::function<void()> onBuilt)
    : m_registry(registry), m_onBuilt(std::move(onBuilt))
{
    m_thread = std::thread([this] { Run(); });
}

KVAppLoadFontThread::~KVAppLoadFontThread()
{
    Quit();
}

void KVAppLoadFontThread::Post(Message message)
{
    {
        std::lock_guard lock(m_queueMutex);
        if (m_quitting)
            return;
        if (message == Message::Quit)
            m_quitting = true;
        m_queue.push_back(message);
    }
    m_queueChanged.notify_all();
}

void KVAppLoadFontThread::PostBuild()
{
    Post(Message::Build);
}

bool KVAppLoadFontThread::Quit()
{
    Post(Message::Quit);
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

void KVAppLoadFontThread::Run()
{
    LowerThreadPriority();
    // One hold of the mutex across the enumeration and the first build, so that a request made
    // meanwhile returns only once the first content exists.
    std::unique_lock work(m_mutex);
    EnumerateSystemFonts(m_registry, true);
    bool pending = true;  // the build the enumeration asks for
    for (;;) {
        if (pending) {
            pending = false;
            if (!work.owns_lock())
                work.lock();
            bool built = false;
            if (!m_prepared) {  // none waiting to be taken
                auto content = std::make_shared<KVAppRibbonFontComboBox>(KVAppIds::kFontFace,
                                                                         KVAppRibbonFontComboBox::kAllFontTypes, 1, 0);
                content->Build(m_registry);
                m_prepared = content;
                m_template = content;
                ++m_builds;
                built = true;
            }
            work.unlock();
            m_changed.notify_all();
            if (built && m_onBuilt)
                m_onBuilt();
        }
        std::unique_lock queue(m_queueMutex);
        m_queueChanged.wait(queue, [this] { return !m_queue.empty(); });
        const Message message = m_queue.front();
        m_queue.pop_front();
        if (message == Message::Quit)
            break;
        pending = true;
    }
    if (work.owns_lock())
        work.unlock();
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
}

void KVAppLoadFontThread::WaitForFirstBuild(std::unique_lock<std::mutex>& lock)
{
    m_changed.wait(lock, [this] { return m_builds > 0 || m_ended; });
}

std::shared_ptr<KVAppRibbonFontComboBox> KVAppLoadFontThread::TakeFontComboBox()
{
    std::unique_lock lock(m_mutex);
    WaitForFirstBuild(lock);
    return std::exchange(m_prepared, nullptr);
}

std::shared_ptr<const KVAppRibbonFontComboBox> KVAppLoadFontThread::GetFontComboBoxTemplate()
{
    std::unique_lock lock(m_mutex);
    WaitForFirstBuild(lock);
    return m_template;
}

size_t KVAppLoadFontThread::GetBuildCount() const
{
    std::lock_guard lock(m_mutex);
    return m_builds;
}
