// KVRenderer: the clock, the shared frame timer, interval timers, the action queue and one tick.
#include <algorithm>

#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"

namespace {

// Entries one tick may run: a script that keeps queueing work cannot hold the player.
constexpr size_t kMaxQueueEntriesPerTick = 1'000'000;
// Intervals: the shortest period (ms), the calls one tick may make, and how far (us) before the
// next due interval the clock falls back when a tick has made them all.
constexpr int32_t kMinIntervalPeriod = 10;
constexpr int kMaxIntervalCallsPerTick = 10;
constexpr uint64_t kIntervalClockSetBack = 100;

} // namespace

KVRenderTimer* KVRenderer::AcquireFrameTimer(uint32_t rate)
{
    const int32_t wanted = static_cast<int32_t>(std::min<uint32_t>(rate, INT32_MAX));
    if (m_timers.empty()) {
        auto timer = std::make_unique<KVRenderTimer>();
        timer->rate = wanted;
        timer->period = wanted ? 256000 / wanted : 0;
        timer->due = m_elapsed;
        m_timers.push_back(std::move(timer));
        return m_timers.back().get();
    }
    KVRenderTimer* timer = m_timers.front().get();
    if (wanted > timer->rate) {
        timer->rate = wanted;
        timer->period = 256000 / wanted;
    }
    return timer;
}

void KVRenderer::ReleaseTimer(KVRenderTimer* timer)
{
    if (!timer)
        return;
    if (timer->refCount >= 2) {
        --timer->refCount;
        return;
    }
    auto found = std::find_if(m_timers.begin(), m_timers.end(), [timer](const auto& t) { return t.get() == timer; });
    if (found == m_timers.end())
        return;
    if (--timer->refCount <= 0)
        m_timers.erase(found);
}

int32_t KVRenderer::GetFramePeriod() const
{
    if (!m_timers.empty() && m_timers.front()->period > 0)
        return m_timers.front()->period;
    return m_frameRate ? static_cast<int32_t>(256000 / m_frameRate) : 0;
}

void KVRenderer::ResetClock(uint64_t start)
{
    m_startTime = start;
    m_elapsed = 0;
    m_intervalClockFollows = 0;
    for (auto& timer : m_timers) {
        if (timer->rate) {
            timer->due = 0;
            timer->fired = false;
        }
    }
}

bool KVRenderer::UpdateTimers()
{
    bool fired = false;
    const int64_t elapsed = static_cast<int64_t>(m_elapsed);
    for (auto& timer : m_timers) {
        if (!timer->rate || timer->period <= 0)
            continue;
        if (elapsed > 0 && static_cast<uint64_t>(elapsed) < timer->due) {
            timer->fired = false;
            continue;
        }
        // A late host drops the frames in between: one frame per tick at most.
        timer->fired = true;
        timer->due = static_cast<uint64_t>((elapsed / timer->period + 1) * timer->period);
        fired = true;
    }
    return fired;
}

int32_t KVRenderer::NewInterval(KVActionIntervalRequest&& request)
{
    // Ids count up and are never given twice; 0 is never an id.
    int32_t id = m_nextIntervalId;
    m_nextIntervalId = m_nextIntervalId == INT32_MAX ? 1 : m_nextIntervalId + 1;
    auto interval = std::make_unique<KVRenderInterval>();
    interval->id = id;
    interval->function = request.function;
    interval->thisObject = request.thisObject;
    interval->heldObject = request.heldObject;
    interval->methodName = request.methodName;
    interval->arguments = std::move(request.arguments);
    interval->period = std::max(request.period, kMinIntervalPeriod);
    interval->due = m_intervalClock + static_cast<uint64_t>(interval->period) * 1000;
    interval->sequence = ++m_intervalSequence;
    m_intervals[id] = std::move(interval);
    return id;
}

bool KVRenderer::CancelIntervalById(int32_t id)
{
    auto found = m_intervals.find(id);
    if (found == m_intervals.end())
        return false;
    found->second->cancelled = true;
    return true;
}

bool KVRenderer::RemoveInterval(int32_t id)
{
    return m_intervals.erase(id) != 0;
}

void KVRenderer::RemoveAllIntervals()
{
    m_intervals.clear();
}

void KVRenderer::RemoveCancelledIntervals()
{
    for (auto it = m_intervals.begin(); it != m_intervals.end();)
        it = it->second->cancelled ? m_intervals.erase(it) : std::next(it);
}

void KVRenderer::RunIntervals(bool frameFlag)
{
    // Intervals run by time; none is bound to frames.
    if (frameFlag)
        return;
    // Every interval due before the clock runs, the earliest first, as many times as it fell due,
    // but no more than a few calls in all: then the clock falls back to just before the next one.
    for (int calls = 0;; ++calls) {
        KVRenderInterval* next = nullptr;
        for (auto& [id, interval] : m_intervals) {
            if (interval->cancelled || interval->due >= m_intervalClock)
                continue;
            if (!next || interval->due < next->due || (interval->due == next->due && interval->sequence < next->sequence))
                next = interval.get();
        }
        if (!next)
            return;
        if (calls == kMaxIntervalCallsPerTick) {
            m_intervalClock = next->due > kIntervalClockSetBack ? next->due - kIntervalClockSetBack : 0;
            return;
        }
        RunInterval(*next);
    }
}

void KVRenderer::AdvanceIntervalClock()
{
    if (m_elapsed > m_intervalClockFollows)
        m_intervalClock += (m_elapsed - m_intervalClockFollows) * 1000;
    m_intervalClockFollows = m_elapsed;
}

void KVRenderer::RunInterval(KVRenderInterval& interval)
{
    KVRenderActionObject function = interval.function;
    KVActionRef self = interval.thisObject;
    std::vector<KVRenderActionObject> arguments = interval.arguments;
    // A method's clip that has left the stage ends its interval unrun.
    if (auto* display = dynamic_cast<KVRenderActionDisplayObject*>(interval.heldObject.get())) {
        if (auto* clip = display->AsMovieClip(); clip && clip->IsRemoved()) {
            interval.cancelled = true;
            return;
        }
    }
    // Rescheduled before the call, so that a call that clears the interval has the last word.
    interval.due += static_cast<uint64_t>(interval.period) * 1000;
    // The object form calls what the object holds under the name now; nothing when it holds no function.
    // A host's interval (no method name) keeps the function it was given.
    if (interval.heldObject && !interval.methodName.IsEmpty() &&
        !interval.heldObject->GetMember(interval.methodName, function))
        function = KVRenderActionObject();
    if (function.Dereference()->IsFunction())
        m_runtime->CallFunction(function, self.get(), arguments, nullptr);
    // What the call queued runs before the next interval.
    RunActionQueue();
}

void KVRenderer::QueueActions(KVRenderActionMovieClip* clip, const KVRenderDoAction* block)
{
    QueueEntry entry;
    entry.clip = KVActionRef(clip);
    entry.block = block;
    Enqueue(std::move(entry));
}

void KVRenderer::QueueFunction(KVRenderActionMovieClip* clip, const KVRenderActionObject& function)
{
    QueueEntry entry;
    entry.clip = KVActionRef(clip);
    entry.function = function;
    Enqueue(std::move(entry));
}

void KVRenderer::QueueEvent(KVRenderActionMovieClip* clip, int event, bool methodOnly)
{
    QueueEntry entry;
    entry.clip = KVActionRef(clip);
    entry.event = event;
    entry.methodOnly = methodOnly;
    Enqueue(std::move(entry));
}

void KVRenderer::Enqueue(QueueEntry&& entry)
{
    entry.serial = m_queueSerial++;
    // Timeline clips are set up ahead of every frame script and event already queued: first their
    // initialize clip actions, then their construction, each in the order the clips were placed.
    const int rank = QueueRank(entry.event);
    if (rank > 0) {
        auto at = std::find_if(m_queue.begin(), m_queue.end(),
                               [rank](const QueueEntry& e) { return QueueRank(e.event) < rank; });
        m_queue.insert(at, std::move(entry));
        return;
    }
    if (m_aheadOf) {
        // Ahead of what came since the mark; what went ahead before keeps its turn.
        const uint64_t mark = *m_aheadOf;
        entry.serial = mark - 1;
        auto at = std::find_if(m_queue.begin(), m_queue.end(), [mark](const QueueEntry& e) {
            return QueueRank(e.event) == 0 && e.serial >= mark;
        });
        m_queue.insert(at, std::move(entry));
        return;
    }
    m_queue.push_back(std::move(entry));
}

int KVRenderer::QueueRank(int event)
{
    if (event == KVRenderActionMovieClip::kEventInitialize)
        return 2;
    return event == KVRenderActionMovieClip::kEventConstruct ? 1 : 0;
}

void KVRenderer::DropQueuedFor(KVRenderActionMovieClip* clip)
{
    // Unload events stay: each removal of the clip has its own.
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [clip](const QueueEntry& e) {
                                     return e.clip.get() == clip && e.event != KVRenderActionMovieClip::kEventUnload;
                                 }),
                  m_queue.end());
}

void KVRenderer::ExecuteActions(KVRenderActionMovieClip* clip, const KVRenderDoAction& block,
                                const KVRenderDictionary* movie)
{
    if (!movie && clip)
        movie = clip->GetDictionary();
    m_runtime->ExecuteOnClip(block, clip, GetMovieVersion(movie));
}

void KVRenderer::RunActionQueue()
{
    size_t ran = 0;
    while (!m_queue.empty()) {
        QueueEntry entry = std::move(m_queue.front());
        m_queue.pop_front();
        if (++ran > kMaxQueueEntriesPerTick) {
            m_queue.clear();
            ReportScriptError(KVString(u"the action queue kept growing; its entries were dropped"));
            return;
        }
        auto* clip = dynamic_cast<KVRenderActionMovieClip*>(entry.clip.get());
        if (!clip)
            continue;
        if (entry.event >= 0 && entry.methodOnly)
            clip->CallEventMethod(entry.event);
        else if (entry.event >= 0)
            clip->RunClipEventNow(entry.event);
        else if (entry.block)
            ExecuteActions(clip, *entry.block);
        else if (entry.function.Dereference()->IsFunction())
            m_runtime->CallFunction(entry.function, clip, {}, nullptr);
    }
}

void KVRenderer::EmptyRemovedObjects()
{
    std::vector<KVActionRef> removed;
    removed.swap(m_removed);
    for (KVActionRef& object : removed) {
        auto* clip = static_cast<KVRenderActionDisplayObject*>(object.get())->AsMovieClip();
        if (!clip || !clip->IsRemoved())
            continue;
        // A clip whose unload event still waits keeps its scope until the next pass.
        if (std::any_of(m_queue.begin(), m_queue.end(), [clip](const QueueEntry& e) { return e.clip.get() == clip; }))
            m_removed.push_back(object);
        else
            clip->ReleaseClipScope();
    }
    // Functions and their prototypes hold each other, and through the function the clip it was
    // defined in: such rings are only freed by the collector, between scripts.
    m_runtime->CollectCyclesIfGrown();
}

KVRect KVRenderer::Tick(uint64_t now, bool draw)
{
    KVRect out;
    const uint64_t previous = m_elapsed;
    m_elapsed = now - m_startTime;
    if (m_sound)
        m_sound->OnTick(m_elapsed);
    KVActionRuntime::TickSpan tick(*m_runtime);
    // The focused text field's caret blinks every 500 ms, paused or not.
    if (m_elapsed / 500 != previous / 500)
        if (KVRenderActionSelection* selection = KVRenderActionSelection::Find(*m_runtime);
            selection && selection->ToggleCaret())
            RequestRedraw();
    bool frameDue = false;
    if (m_flags & kPaused) {
        // The interval clock stands still while paused.
        m_intervalClockFollows = m_elapsed;
        if (!(m_flags & kRedrawRequested))
            return out;
    } else {
        frameDue = UpdateTimers();
        KVRenderActionMovieClip* root = GetLevelClip(0);
        if (root && root->GetSprite() && root->GetSprite()->GetFrameCount() == 0)
            return out;
    }
    if (frameDue) {
        // Newest clip first across the whole stage; removed clips leave the list.
        std::erase_if(m_executionList, [](const KVActionRef& c) {
            return static_cast<KVRenderActionMovieClip*>(c.get())->IsRemoved();
        });
        std::vector<KVActionRef> clips = m_executionList;
        for (KVActionRef& clip : clips) {
            auto* movieClip = static_cast<KVRenderActionMovieClip*>(clip.get());
            if (!movieClip->IsRemoved())
                movieClip->StepFrame();
        }
        RunIntervals(true);
        RunActionQueue();
        // A drag started by the frame's scripts takes the pointer's place once they are done.
        if (KVRenderActionDisplayObject* dragged = GetDragTarget())
            dragged->DragTo(m_mouseX, m_mouseY);
        for (auto& level : m_levels.InDepthOrder())
            UpdateTextFieldVariables(*level);
        GetSound().AfterFrames(*this);
        // Content that moved under a still pointer rolls over or out as if the pointer had moved.
        if (IsDirty())
            ReplayPointer();
    }
    EmptyRemovedObjects();
    if (draw && (IsDirty() || (m_flags & kRedrawRequested)))
        out = DrawInvalid();
    SetFlag(kRedrawRequested, false);
    for (auto& timer : m_timers)
        timer->fired = false;
    if (frameDue)
        ProcessPendingRequests();
    if (!(m_flags & kPaused)) {
        AdvanceIntervalClock();
        RunIntervals(false);
    }
    RemoveCancelledIntervals();
    EmptyRemovedObjects();
    ReleaseUnusedMovies();
    return out;
}
