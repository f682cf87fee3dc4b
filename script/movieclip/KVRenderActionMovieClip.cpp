// KVRenderActionMovieClip: construction, frames, gotos forward and backward, the per-tick step and events.
#include "script/movieclip/KVRenderActionMovieClip.h"

#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/button/KVMouseTarget.h"
#include "script/button/KVRenderActionButton.h"
#include "script/interpreter/KVActionRuntime.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

constexpr const char16_t* kHandlerNames[] = {
    u"onLoad",    u"onEnterFrame", u"onUnload",  u"onMouseMove",      u"onMouseDown", u"onMouseUp",
    u"onKeyDown", u"onKeyUp",      u"onData",    nullptr,             u"onPress",     u"onRelease",
    u"onReleaseOutside", u"onRollOver", u"onRollOut", u"onDragOver",  u"onDragOut",   nullptr,
    nullptr,
};

} // namespace

const char16_t* KVRenderActionMovieClip::GetEventHandlerName(int event)
{
    return event >= 0 && event < static_cast<int>(std::size(kHandlerNames)) ? kHandlerNames[event] : nullptr;
}

KVRenderActionMovieClip::KVRenderActionMovieClip(KVRenderer* player, KVRenderActionDisplayObject* parent,
                                                 const KVRenderPlaceObject* placement, KVRenderDictionary* dictionary)
    : KVRenderActionDisplayObject(player, parent, placement, dictionary)
{
    SetType(kActionMovieClip);
    if (!player)
        return;
    AdoptMovieGroup();
}

void KVRenderActionMovieClip::AdoptMovieGroup()
{
    // A clip belongs to the built-ins of its own movie's group, whoever's code made it.
    KVActionRuntime& runtime = m_player->GetRuntime();
    const int version = m_player->GetMovieVersion(GetDictionary());
    m_scope = runtime.NewClipScope(this, version);
    if (KVRenderActionObject* prototype = runtime.GetTypePrototypeFor(kActionMovieClip, version))
        KVRenderActionObject::SetMember(KVString(u"__proto__"), Reference(prototype), kMemberHidden);
}

KVRenderActionMovieClip::~KVRenderActionMovieClip()
{
    // While the script world is torn down the player's timers go with the player.
    if (m_timer && m_player && GetOwner() && !GetOwner()->IsTearingDown())
        m_player->ReleaseTimer(m_timer);
    m_timer = nullptr;
}

void KVRenderActionMovieClip::Clear()
{
    m_scope = nullptr;
    m_scriptMask = nullptr;
    m_children.TakeAll();
    KVRenderActionDisplayObject::Clear();
}

void KVRenderActionMovieClip::CollectHeldObjects(std::vector<KVDynamicObject*>& out) const
{
    KVRenderActionDisplayObject::CollectHeldObjects(out);
    // A removed child holds its parent: the collector must see the other half of that ring, or
    // a removed clip and the fields it kept would look held from outside for ever.
    m_children.FindIf([&out](KVRenderActionDisplayObject* child) {
        out.push_back(child);
        return false;
    });
    if (m_scope)
        out.push_back(m_scope.get());
    if (m_scriptMask)
        out.push_back(m_scriptMask.get());
}

KVRenderActionObject* KVRenderActionMovieClip::GetParentClip()
{
    // A clip shown by a button has the button as parent; movies without button objects see the
    // clip that holds the button.
    if (auto* button = dynamic_cast<KVRenderActionButton*>(m_parent))
        return button->IsScriptless() ? button->GetParent() : button;
    return m_parent && m_parent->AsMovieClip() ? m_parent : nullptr;
}

int32_t KVRenderActionMovieClip::GetFrameCount() const
{
    // A clip made by script has one empty frame.
    return m_sprite ? m_sprite->GetFrameCount() : 1;
}

bool KVRenderActionMovieClip::SetDefinition(KVRenderDefinition* definition)
{
    if (definition == m_definition)
        return false;
    for (auto& child : m_children.InDepthOrder())
        child->RemoveFromStage(false, true);
    m_frame = -1;
    KVRenderActionDisplayObject::SetDefinition(definition);
    m_sprite = dynamic_cast<KVRenderSpriteDef*>(definition);
    if (m_player) {
        uint32_t rate = m_sprite && m_sprite->GetFrameRate() ? m_sprite->GetFrameRate() : m_player->GetFrameRate();
        SetFrameTimer(m_player->AcquireFrameTimer(rate));
    }
    return true;
}

void KVRenderActionMovieClip::SetFrameTimer(KVRenderTimer* timer)
{
    if (timer == m_timer)
        return;
    if (timer)
        ++timer->refCount;
    if (m_timer && m_player)
        m_player->ReleaseTimer(m_timer);
    m_timer = timer;
}

void KVRenderActionMovieClip::GotoFrame(int32_t frame, bool play)
{
    if (frame < 0)
        return;
    const int32_t count = GetFrameCount();
    if (frame < count)
        SeekFrame(frame, false);
    else if (count > 0)
        SeekFrame(count - 1, false, false);
    if (play)
        Play();
    else
        Stop();
}

bool KVRenderActionMovieClip::GotoLabel(const KVString& label, bool play)
{
    int32_t frame = m_sprite ? m_sprite->FindFrameLabel(label) : -1;
    if (frame < 0)
        return false;
    GotoFrame(frame, play);
    return true;
}

void KVRenderActionMovieClip::CallFrame(int32_t frame)
{
    KVRenderFrame* record = m_sprite && frame >= 0 ? m_sprite->GetFrame(frame) : nullptr;
    if (!record || !m_player || IsRemoved())
        return;
    KVActionRef keep(this);
    for (int i = 0; i < record->GetTagCount(); ++i) {
        auto* block = dynamic_cast<KVRenderDoAction*>(record->GetTagAt(i));
        if (block && !dynamic_cast<KVRenderDoInitAction*>(block))
            m_player->ExecuteActions(this, *block);
    }
}

void KVRenderActionMovieClip::CallFrameByLabel(const KVString& label)
{
    if (m_sprite)
        CallFrame(m_sprite->FindFrameLabel(label));
}

void KVRenderActionMovieClip::SeekFrame(int32_t target, bool wrap, bool targetScripts)
{
    if (IsRemoved() || target == m_frame)
        return;
    if (!m_sprite) {
        // The one empty frame of a clip made by script: any seek lands on it.
        if (target >= 0)
            m_frame = 0;
        return;
    }
    const int32_t count = m_sprite->GetFrameCount();
    if (count == 0 || (count == 1 && m_frame == 0))
        return;
    if (target >= count)
        target = wrap ? 0 : count - 1;
    if (target < 0)
        target = 0;
    // A request past the end while on the last frame stays where it is.
    if (target == m_frame)
        return;
    KVActionRef keep(this);
    // A goto made by a script leaves the streamed sound of the old position behind.
    if (!m_advancing && m_player)
        m_player->GetSound().StopStream(this);
    const bool wasSeeking = m_seeking;
    // The frames passed over place nothing one by one: what each depth ends up with is placed
    // once, before the target frame runs, so a character placed and removed on the way never
    // exists and one moved on the way starts where it ends.
    std::vector<GotoPlacement> gathered;
    std::vector<GotoPlacement>* outerGathered = m_gathered;
    auto runFrames = [&](int32_t first) {
        m_gathered = &gathered;
        for (int32_t frame = first; frame <= target && !IsRemoved(); ++frame) {
            m_seeking = frame != target;
            if (frame == target) {
                m_gathered = nullptr;
                PlaceGathered(gathered, target);
            }
            RunFrameTags(frame, frame == target && targetScripts);
        }
        m_gathered = outerGathered;
    };
    if (target > m_frame) {
        runFrames(m_frame + 1);
        EndSeek(wasSeeking);
        return;
    }
    // Backward: the children of frames 0..target are placed again; those that stay keep their identity.
    KVRenderDisplayList old;
    for (auto& child : m_children.TakeAll())
        old.Insert(child.get());
    m_rebuildOld = &old;
    m_frame = -1;
    // What the goto takes off the stage goes as it starts: its unload events come before
    // whatever the frames it runs queue.
    const uint64_t mark = m_player ? m_player->MarkQueue() : 0;
    runFrames(0);
    m_rebuildOld = nullptr;
    {
        std::optional<KVRenderer::QueueAhead> ahead;
        if (m_player)
            ahead.emplace(*m_player, mark);
        EndRebuild(old);
    }
    EndSeek(wasSeeking);
    Invalidate();
}

void KVRenderActionMovieClip::EndSeek(bool wasSeeking)
{
    m_seeking = wasSeeking;
    if (!wasSeeking)
        for (auto& child : m_children.InDepthOrder())
            child->SetDisplayFlag(kPlacedInSeek, false);
}

void KVRenderActionMovieClip::RunFrameTags(int32_t frame, bool isTarget)
{
    m_frame = frame;
    KVRenderFrame* record = m_sprite->GetFrame(frame);
    if (!record)
        return;
    // The frame's init actions run before its other tags, wherever they stand: a class they
    // register is in place for the clips the frame places. On the target frame of a goto the
    // frame's scripts are queued before the objects it places, so those run their first frames
    // after it; played frames keep the tags' order. Playing on past the last frame back to the
    // first is such a goto.
    const bool gotoTarget = isTarget && (!m_advancing || m_rebuildOld != nullptr);
    enum Pass { kInit, kOther, kPlace, kPassCount };
    for (int pass = kInit; pass < kPassCount; ++pass) {
        for (int i = 0; i < record->GetTagCount() && !IsRemoved(); ++i) {
            KVRenderControlTag* tag = record->GetTagAt(i);
            if (!tag)
                continue;
            Pass kind = kOther;
            if (dynamic_cast<KVRenderDoInitAction*>(tag))
                kind = kInit;
            else if (gotoTarget && dynamic_cast<KVRenderPlaceObject*>(tag))
                kind = kPlace;
            if (kind == pass)
                tag->Execute(this, frame, !isTarget);
        }
    }
}

void KVRenderActionMovieClip::EndRebuild(KVRenderDisplayList& old)
{
    // What the rebuild did not take back: script objects stay, timeline objects go (a clip with
    // unload handlers by way of its parked place, as a removal tag does).
    for (auto& child : old.TakeAll()) {
        const int32_t depth = child->GetDepth();
        KVRenderActionMovieClip* clip = child->AsMovieClip();
        if (depth >= 0 && !m_children.FindDepth(depth)) {
            m_children.Insert(child.get());
        } else if (clip && !clip->IsRemoved() && clip->HasUnloadHandlers() && !m_children.FindDepth(depth) &&
                   !m_children.FindDepth(ParkedDepth(depth))) {
            m_children.Insert(clip);
            ParkForUnload(*clip);
        } else {
            child->RemoveFromStage(false, true);
        }
    }
}

void KVRenderActionMovieClip::AdvanceFrame()
{
    KVActionRef keep(this);
    for (auto& child : m_children.InInstanceOrder())
        if (!child->IsRemoved())
            child->AdvanceFrame();
    StepFrame();
}

void KVRenderActionMovieClip::StepFrame()
{
    KVActionRef keep(this);
    // A streamed sound paces its clip: the frame is due as soon as the sound has played past it,
    // and the clip moves only as far as the sound has reached.
    int32_t streamFrame = -1;
    const bool paced = !m_forceFrame && m_player && m_player->GetSound().GetStreamPace(this, streamFrame);
    const bool due = m_forceFrame || (paced && streamFrame > m_frame) || (m_timer && m_timer->fired);
    m_forceFrame = false;
    if (!due || IsRemoved())
        return;
    if (m_unloadPending) {
        // Taken off the timeline: it leaves the stage at the first frame after its unload event.
        if (m_unloadRan)
            RemoveFromStage(false, false);
        return;
    }
    if (HasDisplayFlag(kLoadPending)) {
        SetDisplayFlag(kLoadPending, false);
        RunMovieInitActions();
        QueueClipEvent(kEventLoad);
    } else {
        QueueClipEvent(kEventEnterFrame);
    }
    if (!m_stopped && m_sprite && (!paced || streamFrame > m_frame)) {
        m_advancing = true;
        SeekFrame(paced ? streamFrame : m_frame + 1, m_sprite->LoopsAtEnd());
        m_advancing = false;
    }
}

bool KVRenderActionMovieClip::GetHandler(int event, KVRenderActionObject& function)
{
    const char16_t* name = GetEventHandlerName(event);
    if (!name)
        return false;
    KVRenderActionObject value;
    if (!GetMember(KVString(name), value) || value.Dereference()->GetType() != kActionFunction)
        return false;
    function = value;
    return true;
}

int KVRenderActionMovieClip::GetMovieVersion() const
{
    return m_player ? m_player->GetMovieVersion(GetDictionary()) : 0;
}

void KVRenderActionMovieClip::QueueClipEvent(int event)
{
    if (m_player)
        m_player->QueueEvent(this, event);
}

void KVRenderActionMovieClip::RunClipEventNow(int event)
{
    if (!m_player || (IsRemoved() && event != kEventUnload))
        return;
    KVActionRef keep(this);
    // The clip actions run before the handler function, as published movies expect.
    if (HasClipActions(event))
        // The placement, and so its actions, belong to the parent's movie.
        m_player->ExecuteActions(this, m_placement->GetClipActions().GetSlot(event),
                                 m_parent ? m_parent->GetDictionary() : nullptr);
    KVRenderActionObject handler;
    if (event == kEventConstruct) {
        RunRegisteredConstructor();
        return;
    }
    // Event methods (onLoad, onEnterFrame, ...) are called on clips of movies of version 6 and
    // later only; a version-5 movie has its clip actions.
    // onData has its own turn ahead of the data clip actions (see CallEventMethod).
    const bool methods = m_player->GetMovieVersion(GetDictionary()) >= 6 && event != kEventData;
    // A clip already off the stage when its unload event runs (replaced at its depth, or inside a
    // clip whose movie went) runs its unload clip actions only, not its onUnload.
    if (methods && !IsRemoved()) {
        if (GetHandler(event, handler))
            m_player->GetRuntime().CallFunction(handler, this, {}, nullptr);
    }
    if (event == kEventUnload && m_unloadPending)
        m_unloadRan = true;
    if (event == kEventUnload)
        SetDisplayFlag(kUnloadQueued, false);
}

void KVRenderActionMovieClip::CallEventMethod(int event)
{
    KVActionRef keep(this);
    KVRenderActionObject handler;
    if (m_player && !IsRemoved() && GetHandler(event, handler))
        m_player->GetRuntime().CallFunction(handler, this, {}, nullptr);
}

bool KVRenderActionMovieClip::HasClipActions(int event) const
{
    // Clip actions came with version 5: a player runs none that a version-4 movie's placement carries.
    const int version = m_player && m_parent ? m_player->GetMovieVersion(m_parent->GetDictionary()) : 0;
    if (version > 0 && version < 5)
        return false;
    const KVRenderClipActions& actions = m_placement->GetClipActions();
    return event >= 0 && event < KVRenderClipActions::kSlotCount && actions.Declares(event) &&
           actions.GetSlot(event).HasActions();
}

void KVRenderActionMovieClip::RunRegisteredConstructor()
{
    if (KVRenderActionObject* registered = GetRegisteredClass(); registered && m_player && !IsRemoved())
        m_player->GetRuntime().CallFunction(Reference(registered), this, {}, nullptr);
}

KVRenderActionObject* KVRenderActionMovieClip::GetRegisteredClass() const
{
    return m_definition && m_player ? m_player->GetRegisteredClass(m_definition) : nullptr;
}

void KVRenderActionMovieClip::BroadcastClipEvent(int event)
{
    if (IsRemoved())
        return;
    KVActionRef keep(this);
    const char16_t* name = GetEventHandlerName(event);
    KVRenderActionObject handler;
    bool hasBlock = HasClipActions(event);
    if (hasBlock || (name && GetHandler(event, handler)))
        QueueClipEvent(event);
    for (auto& child : m_children.InInstanceOrder())
        if (KVRenderActionMovieClip* clip = child->AsMovieClip())
            clip->BroadcastClipEvent(event);
}

void KVRenderActionMovieClip::OnKeyEvent(int kind)
{
    if (IsRemoved() || (kind != kEventKeyDown && kind != kEventKeyUp))
        return;
    KVActionRef keep(this);
    if (HasClipActions(kind) && m_player)
        QueueClipEvent(kind);
    for (auto& child : m_children.InInstanceOrder())
        if (KVRenderActionMovieClip* clip = child->AsMovieClip())
            clip->OnKeyEvent(kind);
}

bool KVRenderActionMovieClip::HasButtonHandlers()
{
    for (int event = kEventPress; event <= kEventDragOut; ++event) {
        if (HasClipActions(event))
            return true;
        KVRenderActionObject handler;
        if (GetHandler(event, handler))
            return true;
    }
    return false;
}

void KVRenderActionMovieClip::ClearContent()
{
    for (auto& child : m_children.InDepthOrder())
        child->RemoveFromStage(false, true);
    ClearDrawing();
    SetDefinition(nullptr);
    Invalidate();
}

void KVRenderActionMovieClip::Unload(bool callMethod, bool keepHandlers)
{
    KVActionRef keep(this);
    const bool onStage = !IsRemoved() && m_player;
    KVRenderActionObject handler;
    // Taken now: the version is the old movie's, and the handlers may be gone by the time the queue runs.
    const bool method = onStage && callMethod && m_player->GetMovieVersion(GetDictionary()) >= 6 &&
                        GetHandler(kEventUnload, handler);
    ClearContent();
    if (onStage) {
        if (HasClipActions(kEventUnload))
            m_player->QueueActions(this, &m_placement->GetClipActions().GetSlot(kEventUnload));
        if (method)
            m_player->QueueFunction(this, handler);
    }
    if (!keepHandlers)
        for (const char16_t* name : kHandlerNames)
            if (name)
                KVRenderActionObject::RemoveMember(KVString(name));
}

void KVRenderActionMovieClip::ClearDrawing()
{
    if (m_drawing) {
        m_drawing.reset();
        Invalidate();
    }
}

KVRenderShapeDef& KVRenderActionMovieClip::GetDrawing()
{
    if (!m_drawing)
        m_drawing = std::make_unique<KVRenderShapeDef>();
    return *m_drawing;
}

void KVRenderActionMovieClip::CopyDrawingFrom(const KVRenderActionMovieClip& source)
{
    if (!source.m_drawing)
        return;
    m_drawing.reset(static_cast<KVRenderShapeDef*>(source.m_drawing->Clone()));
    Invalidate();
}

namespace {

// The clip event a clip acting as a button receives for each button condition.
struct ClipTransition {
    uint16_t condition;
    int event;
};
constexpr ClipTransition kClipTransitions[] = {
    {0x0001, KVRenderActionMovieClip::kEventRollOver},   {0x0002, KVRenderActionMovieClip::kEventRollOut},
    {0x0004, KVRenderActionMovieClip::kEventPress},      {0x0008, KVRenderActionMovieClip::kEventRelease},
    {0x0010, KVRenderActionMovieClip::kEventDragOut},    {0x0020, KVRenderActionMovieClip::kEventDragOver},
    {0x0040, KVRenderActionMovieClip::kEventReleaseOutside}, {0x0080, KVRenderActionMovieClip::kEventDragOver},
    {0x0100, KVRenderActionMovieClip::kEventDragOut},
};

} // namespace

void KVRenderActionMovieClip::FireButtonCondition(uint16_t condition)
{
    // A disabled clip keeps its place under the pointer; only its handlers stay silent.
    if (!IsPointerEnabled(*this))
        return;
    for (const ClipTransition& transition : kClipTransitions)
        if (transition.condition == condition) {
            RunClipEventNow(transition.event);
            return;
        }
}
