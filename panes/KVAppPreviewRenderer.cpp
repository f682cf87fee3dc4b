// The shared preview renderer: one worker for the whole process that draws preview pictures.
#include "panes/KVAppPreviewRenderer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include "app/KVAppCommandIds.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVPreviewHostCallbacks.h"
#include "player/core/KVRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"

KVAppPreviewRenderer::KVAppPreviewRenderer() : m_worker([this] { Run(); }) {}

KVAppPreviewRenderer::~KVAppPreviewRenderer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
    // The dictionary reference goes before the player that placed it.
    m_supportDictionary = nullptr;
    m_support.reset();
}

void KVAppPreviewRenderer::StartSupportMovie()
{
    if (m_support)
        return;
    m_support = std::make_unique<KVRenderer>(PreviewHostTime());
    KVRect frame(0, 0, 0, 0);
    m_support->LoadMovieFromResource(frame, kSupportMovie, KVString(KVAppIds::kMovieType), 0, &m_supportClip);
    m_supportDictionary = KVRef<KVRenderDictionary>(m_support->GetMovie(0));
    m_support->SetBackgroundColor(0, true);
    m_support->ResetClock(0);
    m_support->Play();
    m_support->Tick(0, true);
}

KVAppPreviewRenderer& KVAppPreviewRenderer::Shared()
{
    static KVAppPreviewRenderer renderer;
    return renderer;
}

void KVAppPreviewRenderer::Submit(QObject* receiver, Job job, Done done)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back({QPointer<QObject>(receiver), receiver != nullptr, std::move(job), std::move(done)});
    }
    m_wake.notify_one();
}

void KVAppPreviewRenderer::WaitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_tasks.empty() && m_running == 0; });
}

int KVAppPreviewRenderer::GetPendingCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_tasks.size()) + m_running;
}

void KVAppPreviewRenderer::Run()
{
    // Nothing drawn here may record undo or notify listeners of the window thread.
    KVWorkerThreadQuiet quiet;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            if (m_stop && m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            ++m_running;
        }
        // A job whose window has gone is not drawn: nobody would see it, and at exit the toolkit
        // it draws with may already be gone.
        const bool wanted = !task.forReceiver || !task.receiver.isNull();
        QImage picture = task.job && wanted ? task.job() : QImage();
        // The delivery runs on the window thread, which alone may look at the receiver: one
        // deleted meanwhile drops the picture.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [receiver = std::move(task.receiver), done = std::move(task.done), picture = std::move(picture)] {
                    if (receiver && done)
                        done(picture);
                },
                Qt::QueuedConnection);
        }
        {
            std::lock_guard lock(m_mutex);
            --m_running;
        }
        m_idle.notify_all();
    }
}
