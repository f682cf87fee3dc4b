// The font-list thread: enumerates the installed fonts into the font registry and prepares the
// font box content, so that start-up need not wait for it. The UI thread takes the prepared
// content when it builds its text tools, waiting for the first one when it is not ready yet.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "app/KVAppRibbonFontComboBox.h"

class KVFontFamilyList;

class KVAppLoadFontThread {
public:
    // `registry` is the list filled (the process's font registry); `onBuilt` runs on the worker
    // each time a font box content was built (the UI thread is told through a queued message).
    KVAppLoadFontThread(KVFontFamilyList& registry, std::function<void()> onBuilt);
    KVAppLoadFontThread(const KVAppLoadFontThread&) = delete;
    KVAppLoadFontThread& operator=(const KVAppLoadFontThread&) = delete;
    // Ends the thread and waits for it; content never taken goes with the object.
    ~KVAppLoadFontThread();

    // Message 0x658: build the content when none is waiting.
    void PostBuild();
    // The prepared content, taken (null when it was taken and not built again since).
    std::shared_ptr<KVAppRibbonFontComboBox> TakeFontComboBox();
    // The last content built, kept for further font boxes (not taken).
    std::shared_ptr<const KVAppRibbonFontComboBox> GetFontComboBoxTemplate();
    // Ends the message loop and waits for the thread; true once it has ended.
    bool Quit();
    size_t GetBuildCount() const;

private:
    enum class Message { Build, Quit };
    void Run();
    void Post(Message message);
    // Waits until the first content exists or the thread has ended.
    void WaitForFirstBuild(std::unique_lock<std::mutex>& lock);

    KVFontFamilyList& m_registry;
    std::function<void()> m_onBuilt;
    // The thread's message queue, never held for long, so posting never waits for the work.
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<Message> m_queue;
    bool m_quitting = false;
    // The pointers and the registry while they are built.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<KVAppRibbonFontComboBox> m_prepared;
    std::shared_ptr<const KVAppRibbonFontComboBox> m_template;
    size_t m_builds = 0;
    bool m_ended = false;
    std::thread m_thread;
};
