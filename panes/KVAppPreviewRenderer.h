// The shared preview renderer: one worker for the whole process that draws preview pictures off
// the window thread and hands each finished picture back to the window that asked for it.
#pragma once

#include <QImage>
#include <QPointer>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <memory>
#include <thread>

#include "core/undo/KVRef.h"

class KVRenderActionMovieClip;
class KVRenderDictionary;
class KVRenderer;
class QObject;

class KVAppPreviewRenderer {
public:
    using Job = std::function<QImage()>;
    using Done = std::function<void(const QImage&)>;

    KVAppPreviewRenderer();
    ~KVAppPreviewRenderer();
    KVAppPreviewRenderer(const KVAppPreviewRenderer&) = delete;
    KVAppPreviewRenderer& operator=(const KVAppPreviewRenderer&) = delete;

    // The process's instance, made on first use and kept until the process ends.
    static KVAppPreviewRenderer& Shared();

    // Runs the job on the worker; `done` runs later on the receiver's thread, and not at all once
    // the receiver is gone. The job must not touch window-thread objects: it gets copies.
    void Submit(QObject* receiver, Job job, Done done);
    // Blocks until every submitted job has run (start-up checks and tests).
    void WaitIdle();
    int GetPendingCount() const;

    // Loads the built-in support movie (resource 455) into the support player once, after the
    // main frame shows; it stays loaded until the process ends. Window thread only.
    static constexpr uint16_t kSupportMovie = 455;
    void StartSupportMovie();
    KVRenderer* GetSupportPlayer() const { return m_support.get(); }
    KVRenderActionMovieClip* GetSupportClip() const { return m_supportClip; }
    KVRenderDictionary* GetSupportDictionary() const { return m_supportDictionary.get(); }

private:
    struct Task {
        QPointer<QObject> receiver;
        bool forReceiver = false;
        Job job;
        Done done;
    };
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Task> m_tasks;
    int m_running = 0;
    bool m_stop = false;
    std::thread m_worker;
    std::unique_ptr<KVRenderer> m_support;
    KVRenderActionMovieClip* m_supportClip = nullptr;
    KVRef<KVRenderDictionary> m_supportDictionary;
};
