// The play engine: scenes, actions through the theme's actors, advance, keys, clicks, picker.
#include "presentation/player/KVPresentationPlayback.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/player/KVActorScript.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "presentation/player/KVStopBroadcast.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

constexpr int32_t kPickerDepth = 1000000;
constexpr uint32_t kActorSkipped = 0x1;

std::vector<KVPresentationPointAction*> ActionsOf(const KVPresentationPlaybackPoint* stop)
{
    std::vector<KVPresentationPointAction*> actions;
    KVPresentationPointActionList* list = stop ? stop->GetActionList() : nullptr;
    for (KVPOSITION pos = list ? list->GetHeadPosition() : nullptr; pos;)
        actions.push_back(list->GetNextAction(pos));
    return actions;
}

bool IsSoundAction(const KVPresentationPointAction* action)
{
    const int32_t type = action->GetSequenceActionType();
    return type >= 20 && type <= 29;
}

// The clip at a dotted path of instance names below a clip.
KVRenderActionMovieClip* FindChildClip(KVRenderActionMovieClip* clip, const KVString& path)
{
    KVString rest = path;
    while (clip && !rest.IsEmpty()) {
        const int dot = rest.Find(u'.');
        const KVString name = dot < 0 ? rest : rest.Left(dot);
        rest = dot < 0 ? KVString() : rest.Mid(dot + 1);
        KVRenderActionDisplayObject* child = clip->FindChildByName(name);
        clip = child ? child->AsMovieClip() : nullptr;
    }
    return clip;
}

// A container's value reaches scripts with its members (a sound, a link, a text's "mText"): a
// script sees no members on a primitive, so such a value becomes an object of its own, a String
// object for a text and a plain object where the container has no value.
KVRenderActionObject ScriptValueOf(KVActionRuntime& runtime, const KVRenderActionObject& value)
{
    if (!value.GetFirstMember() || !value.IsPrimitive())
        return value;
    KVActionRef object;
    if (!value.IsUndefinedOrNull())
        object = runtime.GetContext().BoxPrimitive(value);
    if (!object)
        object = runtime.NewObject();
    for (KVRenderActionVariable* member = value.GetFirstMember(); member; member = member->GetNext())
        object->SetMember(member->GetName(), ScriptValueOf(runtime, member->GetValue()));
    return KVRenderActionObject::Reference(object.get());
}

} // namespace

KVPresentationPlayback::KVPresentationPlayback(KVPresentation& presentation, KVPresentationRenderer& player)
    : m_presentation(presentation), m_player(player), m_state(presentation.GetPlayState())
{
}

double KVPresentationPlayback::GetPlayTime()
{
    if (m_presentation.GetStateFlags() & KVPresentation::kStateBusy)
        return m_state.frozenTime;
    return m_player.GetPlayerTime();
}

void KVPresentationPlayback::TakeActionClock()
{
    m_state.actionClock = static_cast<uint64_t>(m_player.GetPlayerTime());
}

void KVPresentationPlayback::SilentTick()
{
    // Our player's tick takes the host's time: the last one given stands for "now" here.
    m_player.RunActionQueue();
    m_player.KVRenderer::Tick(m_player.GetStartTime() + m_player.GetElapsed(), false);
}

void KVPresentationPlayback::DrawTick()
{
    m_player.RunActionQueue();
    m_player.KVRenderer::Tick(m_player.GetStartTime() + m_player.GetElapsed(), true);
}

bool KVPresentationPlayback::ActorSkipped(const KVPresentationPointAction* action) const
{
    return m_presentation.TestAssetFlags(action->GetActorInstanceID(), kActorSkipped);
}

// ---- mode ----

void KVPresentationPlayback::StartPlaying(bool fromStart, KVRenderDictionary* dictionary)
{
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    // The stop picker shows the stops' snapshots.
    if (root && !m_presentation.PlaybackShowsLayoutPoint()) {
        UpdateSnapshots(false, true);
        if (!dictionary)
            dictionary = m_player.GetMovie(0);
        if (root->GetLayout())
            root->GetLayout()->ExportSnapshots(dictionary, true);
    }
    m_state.playStart = m_presentation.GetCurrentPlaybackPoint();
    BuildStopObjects();
    if (KVRenderActionMovieClip* rootClip = m_player.GetLevelClip(0)) {
        m_state.picker = KVActionRef(m_player.AttachMovieTo(rootClip, KVString(u"KVPresentationPointPicker"),
                                                            KVString(u"mPPPicker"), kPickerDepth));
        if (auto* picker = static_cast<KVRenderActionMovieClip*>(m_state.picker.get())) {
            picker->SetPropertyByIndex(7, KVRenderActionObject(false));
            CallPicker(u"SetBasePresentationPoint", {StopObject(root)});
        }
    }
    m_player.SetSoundMuted(!(m_presentation.GetOptions() & KVPresentation::kOptionSound));
    m_presentation.ModifyStateFlags(0, KVPresentation::kStateAutoMode);
    TakeActionClock();
    const bool interactive = m_presentation.PlaybackShowsLayoutPoint();
    if (fromStart || interactive) {
        Rewind(true);
    } else {
        BuildScene(false);
        ApplyActions(m_presentation.GetCurrentPlaybackPoint(), false);
    }
    TakeActionClock();
    m_state.finishTime = 0;
    m_state.finished = false;
    m_presentation.ModifyStateFlags(0, KVPresentation::kStatePending | KVPresentation::kStatePlaying);
}

void KVPresentationPlayback::StopPlaying(KVRenderDictionary* dictionary, bool cleanup)
{
    if (!(m_presentation.GetStateFlags() & KVPresentation::kStatePlaying))
        return;
    if (cleanup) {
        if (!dictionary)
            dictionary = m_player.GetMovie(0);
        if (KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot(); root && root->GetLayout())
            root->GetLayout()->RemoveSnapshotDefinitions(dictionary);
    }
    m_state.stopObjects.clear();
    if (auto* picker = static_cast<KVRenderActionMovieClip*>(m_state.picker.get()))
        KVRenderActionMovieClip::RemoveByScript(*picker);
    m_state.picker = nullptr;
    m_presentation.ModifyStateFlags(KVPresentation::kStatePlaying | KVPresentation::kStateAutoMode |
                                        KVPresentation::kStatePending | KVPresentation::kStatePickerShown |
                                        KVPresentation::kStatePickerNested,
                                    0);
    if (!(m_presentation.GetOptions() & KVPresentation::kOptionSound))
        m_player.SetSoundMuted(false);
    if (m_presentation.PlaybackShowsLayoutPoint() && m_state.playStart)
        m_presentation.SetCurrentPlaybackPoint(m_state.playStart);
    BuildScene(true);
    m_presentation.NotifyChange(kKVPresentationPlayEnded, 0);
}

void KVPresentationPlayback::EnableSound()
{
    m_presentation.SetOptions(m_presentation.GetOptions() | KVPresentation::kOptionSound);
    if (m_presentation.GetStateFlags() & KVPresentation::kStatePlaying)
        m_player.SetSoundMuted(false);
}

void KVPresentationPlayback::DisableSound()
{
    m_presentation.SetOptions(m_presentation.GetOptions() & ~KVPresentation::kOptionSound);
    if (m_presentation.GetStateFlags() & KVPresentation::kStatePlaying)
        m_player.SetSoundMuted(true);
}

// ---- stage ----

void KVPresentationPlayback::ApplyActions(KVPresentationPlaybackPoint* stop, bool preview)
{
    if (!stop)
        return;
    stop->ApplyActions(&m_player.GetRuntime(), m_presentation.GetLayoutPointAction(), preview);
    for (KVPresentationPointAction* action : ActionsOf(stop))
        m_state.variables.erase(action);
}

KVRenderActionObject KVPresentationPlayback::VariablesOf(KVPresentationPointAction* action)
{
    auto found = m_state.variables.find(action);
    if (found == m_state.variables.end()) {
        // A heap object of the runtime: scripts may keep it after the action has gone.
        KVActionRuntime& runtime = m_player.GetRuntime();
        KVActionRef object = runtime.NewObject();
        const KVRenderActionObject& working = action->GetWorkingVariables();
        for (KVRenderActionVariable* member = working.GetFirstMember(); member; member = member->GetNext())
            object->SetMember(member->GetName(), ScriptValueOf(runtime, member->GetValue()));
        found = m_state.variables.emplace(action, object).first;
    }
    return KVRenderActionObject::Reference(found->second.get());
}

void KVPresentationPlayback::BuildScene(bool replayCurrent)
{
    m_player.ResetStage();
    m_state.deferredAdds.clear();
    m_state.frozenTime = m_player.GetPlayerTime();
    m_presentation.ModifyStateFlags(KVPresentation::kStatePending, KVPresentation::kStateBusy);
    m_state.finishTime = 0;
    m_state.finished = false;
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    if (m_presentation.PlaybackShowsLayoutPoint()) {
        if (current)
            ReplayPlaybackPoint(current, nullptr);
    } else if (current) {
        std::vector<KVPresentationPlaybackPoint*> before;
        for (KVPresentationPlaybackPoint* s = current->GetPrevious(); s; s = s->GetPrevious())
            before.push_back(s);
        std::reverse(before.begin(), before.end());
        for (KVPresentationPlaybackPoint* s : before)
            ReplayPlaybackPoint(s, &current->GetState());
        if (replayCurrent)
            ReplayPlaybackPoint(current, nullptr);
    }
    const bool autoMode = (m_presentation.GetStateFlags() & KVPresentation::kStateAutoMode) != 0;
    if (autoMode && current)
        BroadcastStop();
    m_presentation.ModifyStateFlags(KVPresentation::kStateBusy, 0);
    if (autoMode) {
        m_state.finishTime = static_cast<uint64_t>(m_player.GetPlayerTime());
        m_state.finished = true;
    }
    SilentTick();
}

void KVPresentationPlayback::Rewind(bool stayAtRoot)
{
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    m_player.ResetStage();
    if (!root)
        return;
    ApplyActions(root, false);
    m_presentation.SetCurrentPlaybackPoint(root);
    if (!stayAtRoot && root->GetNext() && !m_presentation.PlaybackShowsLayoutPoint()) {
        m_presentation.SetCurrentPlaybackPoint(root->GetNext());
        BuildScene(true);
    }
    if (m_presentation.PlaybackShowsLayoutPoint())
        m_presentation.ModifyStateFlags(0, KVPresentation::kStatePending);
    SilentTick();
}

void KVPresentationPlayback::ReplayPlaybackPoint(KVPresentationPlaybackPoint* stop, KVPresentationState* filter)
{
    std::vector<KVPresentationPointAction*> actions = ActionsOf(stop);
    if (actions.empty())
        return;
    KVPresentationPlaybackPoint* previous = m_presentation.GetCurrentPlaybackPoint();
    m_presentation.SetCurrentStopQuietly(stop);
    ApplyActions(stop, true);
    // One frame period; a player slower than 1 frame a second still gets one (ms per frame from
    // the 8.8 rate), and a player without a rate steps a second at a time.
    const uint32_t rate = m_player.GetFrameRate();
    const uint64_t period = rate ? std::max<uint64_t>(1, 256000u / rate) : 1000;
    const uint64_t end = stop->GetActionList()->GetEndTime() + period;
    int64_t previousTime = -static_cast<int64_t>(period);
    for (uint64_t t = 0; t <= end; t += period) {
        size_t counted = 0;
        for (size_t i = actions.size(); i-- > 0;) {
            KVPresentationPointAction* action = actions[i];
            const bool filtered = filter && !filter->HasElement(action->GetActorInstanceID());
            if ((action->GetFlags() & kPerformed) || filtered) {
                action->ModifyFlags(0, kPerformed);
                ++counted;
                continue;
            }
            if (static_cast<int64_t>(action->GetStartTime()) > previousTime) {
                PerformAction(action, true);
                RunDeferredAdds();
                SilentTick();
                SilentTick();
                counted = 0;
                i = actions.size();
            }
        }
        previousTime = static_cast<int64_t>(t);
        if (counted == actions.size())
            break;
    }
    SilentTick();
    m_presentation.SetCurrentStopQuietly(previous);
}

// ---- actions ----

void KVPresentationPlayback::RunDeferredAdds()
{
    std::vector<KVPresentationPlayState::DeferredAdd> adds;
    adds.swap(m_state.deferredAdds);
    for (auto& add : adds) {
        auto* clip = static_cast<KVRenderActionMovieClip*>(add.clip.get());
        if (clip->IsRemoved())
            continue;
        KVActorScript::CallMethod(m_player.GetRuntime(), *clip, KVString(u"KVAddActor"), VariablesOf(add.action),
                                  add.jump);
    }
}

void KVPresentationPlayback::PerformAction(KVPresentationPointAction* action, bool jump)
{
    if (KVPresentationPointAction* before = action->GetDependentAction()) {
        if (!(before->GetFlags() & kPerformed)) {
            PerformAction(before, jump);
            return;
        }
        if (before->GetFlags() & kIntervalArmed)
            return;
    }
    if (action->GetFlags() & kPerformed)
        return;
    // Marked first: the theme may report back while it is being started.
    action->ModifyFlags(0, kPerformed);
    const KVString& name = action->GetSequenceActionName();
    if (name == u"KVAddActor")
        CreateActorInstance(action, jump);
    else if (name == u"KVAddSound")
        CreateSoundActor(action, jump);
    else
        PerformSequenceAction(action, jump);
}

void KVPresentationPlayback::CreateActorInstance(KVPresentationPointAction* action, bool preview)
{
    if (ActorSkipped(action))
        return;
    KVRenderActionObject variables = VariablesOf(action);
    variables.Dereference()->SetMember(KVString(u"KVPreview"), KVRenderActionObject(preview));
    KVRenderActionMovieClip* stage = m_player.GetPresentationClip();
    if (action->GetActorTarget().Find(u'.') > 0 || !stage) {
        action->ModifyFlags(0, kDone);
        return;
    }
    KVPoint scale;
    int32_t angleX = 0;
    int32_t angleY = 0;
    const KVRenderPlaceObject& placement = action->GetPlacement();
    placement.m_matrix.GetScaleAndRotation(scale, angleX, angleY);
    KVRenderActionObject ignored;
    m_player.GetRuntime().CallMethodByName(
        *stage, KVString(u"KVCreateActorInstance"),
        // The symbol is asked for by the linkage name the action keeps, which a design element's
        // display name need not equal.
        {KVRenderActionObject(action->KVPresentationPointAction::GetActorName()), KVRenderActionObject::Reference(stage),
         KVRenderActionObject(action->GetActorInstanceID()), KVRenderActionObject(action->GetDepth()),
         KVRenderActionObject(placement.m_matrix.tx / 20.0), KVRenderActionObject(placement.m_matrix.ty / 20.0),
         KVRenderActionObject(angleX / 65536.0), KVRenderActionObject(scale.x * 100.0 / 65536.0),
         KVRenderActionObject(scale.y * 100.0 / 65536.0), KVRenderActionObject(action->GetAlpha())},
        &ignored);
    // A symbol the theme does not export gives no actor: the action cannot hold its stop.
    if (!KVActorScript::ClipMember(*stage, KVPresentationPointAction::FormatActorClipName(action->GetActorInstanceID())))
        action->ModifyFlags(0, kDone);
}

void KVPresentationPlayback::CreateSoundActor(KVPresentationPointAction* action, bool jump)
{
    if (ActorSkipped(action))
        return;
    KVRenderActionMovieClip* stage = m_player.GetPresentationClip();
    if (!stage) {
        action->ModifyFlags(0, kDone);
        return;
    }
    KVPoint scale;
    int32_t angleX = 0;
    int32_t angleY = 0;
    const KVRenderPlaceObject& placement = action->GetPlacement();
    placement.m_matrix.GetScaleAndRotation(scale, angleX, angleY);
    KVRenderActionObject clip;
    m_player.GetRuntime().CallMethodByName(
        *stage, KVString(u"KVCreateSoundActorInstance"),
        {KVRenderActionObject(u"KVSoundActor"), KVRenderActionObject(action->GetActorInstanceID()),
         KVRenderActionObject(0x100000 - action->GetDepth()), KVRenderActionObject(placement.m_matrix.tx / 20.0),
         KVRenderActionObject(placement.m_matrix.ty / 20.0), KVRenderActionObject(angleX / 65536.0),
         KVRenderActionObject(scale.x * 100.0 / 65536.0), KVRenderActionObject(scale.y * 100.0 / 65536.0)},
        &clip);
    if (KVRenderActionMovieClip* actor = KVActorScript::AsMovieClip(clip)) {
        // The sound's badge names it.
        KVRenderActionDisplayObject* badge = actor->FindChildByName(KVString(u"KVActor"));
        KVRenderActionMovieClip* badgeClip = badge ? badge->AsMovieClip() : nullptr;
        KVRenderActionDisplayObject* child = badgeClip ? badgeClip->FindChildByName(KVString(u"KVSoundName")) : nullptr;
        if (auto* field = dynamic_cast<KVRenderActionTextField*>(child))
            field->SetMember(KVString(u"text"), KVRenderActionObject(action->GetName()));
        if (m_presentation.GetStateFlags() & KVPresentation::kStatePlaying)
            actor->SetPropertyByIndex(7, KVRenderActionObject(false));
    }
    PerformSequenceAction(action, jump);
}

KVRenderActionMovieClip* KVPresentationPlayback::FindActorClip(KVPresentationPointAction* action)
{
    KVRenderActionMovieClip* stage = m_player.GetPresentationClip();
    if (!stage)
        return nullptr;
    if (!action->GetActorTarget().IsEmpty())
        if (KVRenderActionMovieClip* clip = FindChildClip(stage, action->GetActorTarget()))
            return clip;
    KVString name;
    name.Format(IsSoundAction(action) ? u"KVSA%d" : u"KVA%d", action->GetActorInstanceID());
    return KVActorScript::ClipMember(*stage, name);
}

void KVPresentationPlayback::PerformSequenceAction(KVPresentationPointAction* action, bool jump)
{
    if (ActorSkipped(action))
        return;
    KVRenderActionMovieClip* clip = FindActorClip(action);
    if (!clip) {
        action->ModifyFlags(0, kDone | kPerformed);
        return;
    }
    InvokeSequenceAction(clip, action, jump);
}

void KVPresentationPlayback::InvokeSequenceAction(KVRenderActionMovieClip* clip, KVPresentationPointAction* action,
                                                  bool jump)
{
    if (ActorSkipped(action))
        return;
    KVActionRef hold(clip);
    action->ModifyFlags(0, kPerformed);
    KVRenderActionObject variables = VariablesOf(action);
    const KVString& name = action->GetSequenceActionName();
    if (name == u"KVAddActor") {
        // While a scene is built the clock stands still: the add-actor call cannot wait for an
        // interval; it is made as soon as the actor's constructor has finished.
        if (m_presentation.GetStateFlags() & KVPresentation::kStateBusy) {
            m_state.deferredAdds.push_back({KVActionRef(clip), action, jump});
            return;
        }
        KVRenderActionObject intervalId;
        clip->GetMember(KVString(u"mSequenceIntervalID"), intervalId);
        if (intervalId.IsNumeric() && intervalId.AsNumber(8) < 0) {
            KVRenderActionObject id;
            KVActorScript::SetMethodInterval(m_player.GetRuntime(), *clip, u"KVAddActorInterval", 1,
                                             {variables, KVRenderActionObject(jump)}, id);
            clip->SetMember(KVString(u"mSequenceIntervalID"), id);
            action->ModifyFlags(0, kIntervalArmed);
        }
        return;
    }
    KVActorScript::CallMethod(m_player.GetRuntime(), *clip, name, variables, jump);
}

void KVPresentationPlayback::RepeatAction(KVPresentationPointAction* action, bool jump)
{
    if (!action || ActorSkipped(action))
        return;
    // The cached variables object holds the contents the actor was given before.
    m_state.variables.erase(action);
    KVRenderActionMovieClip* clip = FindActorClip(action);
    if (!clip) {
        action->ModifyFlags(kPerformed | kIntervalArmed, 0);
        PerformAction(action, jump);
        return;
    }
    KVActionRef hold(clip);
    action->ModifyFlags(0, kPerformed);
    KVActorScript::CallMethod(m_player.GetRuntime(), *clip, action->GetSequenceActionName(), VariablesOf(action), jump);
}

void KVPresentationPlayback::ExecuteAddActor(KVRenderActionMovieClip* clip)
{
    for (KVPresentationPointAction* action : ActionsOf(m_presentation.GetCurrentPlaybackPoint())) {
        if (action->GetSequenceActionName() != u"KVAddActor" ||
            KVPresentationPointAction::FormatActorClipName(action->GetActorInstanceID()) != clip->GetName())
            continue;
        KVRenderActionObject variables = VariablesOf(action);
        KVRenderActionObject preview;
        const bool jump = !variables.Dereference()->GetMember(KVString(u"KVPreview"), preview) ||
                          preview.AsBoolean(8);
        clip->SetMember(KVString(u"KVActor"), KVRenderActionObject(true));
        clip->SetMember(KVString(u"mUniqueInstanceID"), KVRenderActionObject(action->GetActorInstanceID()));
        InvokeSequenceAction(clip, action, jump);
        return;
    }
}

void KVPresentationPlayback::RunAddActorInterval(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables,
                                                 bool jump)
{
    KVActorScript::CallMethod(m_player.GetRuntime(), *clip, KVString(u"KVAddActor"), variables, jump);
    const KVRenderActionObject* vars = variables.Dereference();
    if (!vars)
        return;
    KVRenderActionObject actionId;
    KVRenderActionObject actorId;
    const_cast<KVRenderActionObject*>(vars)->GetMember(KVString(u"mActionID"), actionId);
    const_cast<KVRenderActionObject*>(vars)->GetMember(KVString(u"mActorInstanceID"), actorId);
    if (KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint())
        if (KVPresentationPointAction* action = current->FindAction(actionId.AsInteger(8), actorId.AsInteger(8)))
            action->ModifyFlags(kIntervalArmed, 0);
}

// ---- events ----

void KVPresentationPlayback::OnTick(uint64_t time)
{
    const uint32_t flags = m_presentation.GetStateFlags();
    if (flags & KVPresentation::kStateBusy)
        return;
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    if (flags & KVPresentation::kStatePending) {
        const uint64_t elapsed = time - m_state.actionClock;
        std::vector<KVPresentationPointAction*> actions = ActionsOf(current);
        bool allDone = true;
        for (size_t i = actions.size(); i-- > 0;) {
            KVPresentationPointAction* action = actions[i];
            if (!(action->GetFlags() & kPerformed) && action->GetStartTime() <= elapsed)
                PerformAction(action, false);
            allDone = allDone && (action->GetFlags() & kPerformed) && (action->GetFlags() & kDone);
        }
        if (actions.empty() || allDone) {
            m_presentation.ModifyStateFlags(KVPresentation::kStatePending, 0);
            m_state.finishTime = time;
            m_state.finished = true;
        }
        return;
    }
    if (!(flags & KVPresentation::kStateAutoMode) || m_presentation.PlaybackShowsLayoutPoint() || !current)
        return;
    const uint32_t delay = current->GetAutoPlay();
    if (delay == 0xFFFFFFFF)
        return;
    if (delay == 0 || (m_state.finished && static_cast<uint32_t>(time - m_state.finishTime) > delay)) {
        m_state.finishTime = 0;
        m_state.finished = false;
        PlayNextPoint();
    }
}

bool KVPresentationPlayback::OnSequenceCallback(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables)
{
    const KVRenderActionObject* reported = variables.Dereference();
    if (!clip || !reported)
        return false;
    const uint32_t flags = m_presentation.GetStateFlags();
    if (!(flags & (KVPresentation::kStatePending | KVPresentation::kStateBusy)))
        return true;
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    std::vector<KVPresentationPointAction*> actions = ActionsOf(current);
    int pending = 0;
    for (size_t i = actions.size(); i-- > 0;) {
        KVPresentationPointAction* action = actions[i];
        auto found = m_state.variables.find(action);
        if (found != m_state.variables.end() && found->second.get() == reported) {
            if (!(action->GetFlags() & kDone)) {
                action->ModifyFlags(0, kDone);
                const KVString& name = action->GetSequenceActionName();
                if (name == u"KVAddActor")
                    action->SetMediaRect(clip->GetBoundsThrough(clip->GetMatrix()));
                else if (name == u"KVRemoveActor" || name == u"KVRemoveSound")
                    KVRenderActionMovieClip::RemoveByScript(*clip);
            }
            continue;
        }
        if (action->GetFlags() & kDone)
            continue;
        if ((action->GetFlags() & kPerformed) && !action->GetActorTarget().IsEmpty() && !FindActorClip(action)) {
            action->ModifyFlags(0, kDone);
            continue;
        }
        ++pending;
    }
    if (pending == 0 && !(m_presentation.GetStateFlags() & KVPresentation::kStateBusy)) {
        m_presentation.ModifyStateFlags(KVPresentation::kStatePending, 0);
        BroadcastStop();
        const uint32_t now = m_presentation.GetStateFlags();
        // While editing, the stop's picture shows where its actions ended.
        if (!(now & (KVPresentation::kStatePlaying | KVPresentation::kStateAutoMode)))
            StoreCurrentSnapshot(true);
        if (now & KVPresentation::kStateAutoMode) {
            m_state.finishTime = static_cast<uint64_t>(m_player.GetPlayerTime());
            m_state.finished = true;
        }
    }
    return pending == 0;
}

bool KVPresentationPlayback::PlayPlaybackPoint(KVPresentationPlaybackPoint* stop)
{
    const uint32_t flags = m_presentation.GetStateFlags();
    if (!(flags & KVPresentation::kStateAutoMode) || (flags & KVPresentation::kStatePending) || !stop ||
        stop == m_presentation.GetCurrentPlaybackPoint())
        return false;
    m_presentation.SetCurrentPlaybackPoint(stop);
    ApplyActions(stop, false);
    TakeActionClock();
    m_presentation.ModifyStateFlags(0, KVPresentation::kStatePending);
    return true;
}

bool KVPresentationPlayback::PlayNextPoint()
{
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    return current && PlayPlaybackPoint(current->GetNext());
}

bool KVPresentationPlayback::PlayChildPoint()
{
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    if (current && current->GetFirstChild())
        return PlayPlaybackPoint(current->GetFirstChild());
    return PlayNextPoint();
}

void KVPresentationPlayback::BroadcastStop()
{
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    if (!current)
        return;
    m_state.broadcastCode = m_state.broadcastCode == 0 ? 100 : 101;
    if (m_state.broadcastPort == 0 && m_state.broadcastPort2 == 0)
        return;
    KVStopBroadcast::Send(KVStopBroadcast::Build(m_state.broadcastCode, static_cast<uint32_t>(getpid()),
                                                 m_presentation.GetID(), current->GetID()),
                          m_state.broadcastPort, m_state.broadcastPort2);
}

bool KVPresentationPlayback::OnKeyEvent(uint16_t key, uint16_t character, int kind)
{
    const uint32_t flags = m_presentation.GetStateFlags();
    if (!(flags & KVPresentation::kStateAutoMode) || m_presentation.PlaybackShowsLayoutPoint() || kind != 6)
        return false;
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    const bool waiting = !(flags & KVPresentation::kStatePending) && current && current->GetAutoPlay() == 0xFFFFFFFF;
    const uint32_t pickerFlags = KVPresentation::kStatePickerShown | KVPresentation::kStatePickerNested;
    if (flags & KVPresentation::kStatePickerShown) {
        if (key == 27) {
            CallPicker(u"Hide", {});
        } else if (key == 13) {
            CallPicker(u"Hide", {});
            KVRenderActionObject selected;
            if (m_state.picker)
                m_state.picker->GetMember(KVString(u"mSelectedPP"), selected);
            KVPresentationPlaybackPoint* stop = StopOfObject(selected);
            if (stop && (flags & KVPresentation::kStatePickerNested) && stop->GetNext())
                stop = stop->GetNext();
            if (stop && stop != current) {
                m_presentation.SetCurrentPlaybackPoint(stop);
                BuildScene(true);
            }
        } else {
            return false;
        }
        m_presentation.ModifyStateFlags(pickerFlags, 0);
        return true;
    }
    if (character == 32) {
        if (waiting)
            PlayNextPoint();
        return true;
    }
    if (key == 13) {
        if (waiting)
            PlayChildPoint();
        return true;
    }
    if (key == 39 || key == 37 || key == 40) {
        const bool moved = key == 39 ? m_presentation.GoToNextPoint()
                         : key == 37 ? m_presentation.GoToPreviousPoint()
                                     : m_presentation.GoToChildPoint();
        if (moved)
            BuildScene(true);
        return true;
    }
    const bool nested = key == 46 || character == u'N' || character == u'n';
    if ((key == 45 || character == u'B' || character == u'b' || nested) && m_state.picker &&
        m_player.GetLevelClip(0)) {
        if (nested && !(current && (current->GetNext() || current->GetFirstChild())))
            return false;
        CallPicker(u"Show", {KVRenderActionObject(nested)});
        CallPicker(u"SetCurrentPP", {StopObject(current)});
        m_presentation.ModifyStateFlags(0, KVPresentation::kStatePickerShown |
                                               (nested ? KVPresentation::kStatePickerNested : 0));
        return true;
    }
    return false;
}

bool KVPresentationPlayback::OnMouseEvent(int kind)
{
    const uint32_t flags = m_presentation.GetStateFlags();
    if (flags & KVPresentation::kStateIgnoreClick) {
        m_presentation.ModifyStateFlags(KVPresentation::kStateIgnoreClick, 0);
        return true;
    }
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    if ((flags & KVPresentation::kStateBusy) || !(m_presentation.GetOptions() & KVPresentation::kOptionClickAdvances) ||
        m_presentation.PlaybackShowsLayoutPoint() || !(flags & KVPresentation::kStateAutoMode) ||
        (flags & KVPresentation::kStatePickerShown) || (flags & KVPresentation::kStatePending) || kind != 5 ||
        !current || current->GetAutoPlay() != 0xFFFFFFFF)
        return false;
    PlayNextPoint();
    return true;
}

const KVRenderActionTextFormatBlockList* KVPresentationPlayback::FindFormattedTextOf(KVRenderActionDisplayObject& field,
                                                                                     const KVString& text)
{
    KVRenderActionDisplayObject* actor = field.FindAncestorWithMember(KVString(u"KVActor"), true, true);
    KVRenderActionObject id;
    if (!actor || !actor->GetMember(KVString(u"mUniqueInstanceID"), id))
        return nullptr;
    const int32_t actorId = id.AsInteger(8);
    // The container is named by the field, or by the clip that holds it.
    std::vector<KVString> names{field.GetName()};
    if (field.GetParent() && field.GetParent() != actor)
        names.push_back(field.GetParent()->GetName());
    for (KVPresentationPlaybackPoint* stop = m_presentation.GetCurrentPlaybackPoint(); stop; stop = stop->GetPrevious())
        for (KVPresentationPointAction* action : ActionsOf(stop)) {
            if (action->GetActorInstanceID() != actorId)
                continue;
            for (const KVString& name : names)
                if (auto* data = dynamic_cast<KVActionTextFieldData*>(action->FindActionData(name)))
                    if (data->GetText().m_text == text && !data->GetText().GetRuns().empty())
                        return &data->GetText();
        }
    return nullptr;
}

const KVRenderActionTextFormatBlockList* KVPresentationPlayback::FindFormattedText(const KVRenderActionObject& value)
{
    KVRenderActionObject* target = const_cast<KVRenderActionObject&>(value).Dereference();
    if (!target)
        return nullptr;
    for (KVPresentationPointAction* action : ActionsOf(m_presentation.GetCurrentPlaybackPoint())) {
        auto found = m_state.variables.find(action);
        if (found == m_state.variables.end())
            continue;
        for (KVRenderActionVariable* member = found->second->GetFirstMember(); member; member = member->GetNext()) {
            if (member->GetValue().Dereference() != target && &member->GetValue() != target)
                continue;
            // A handle is the container's own text; a designated action's text over it is plain.
            auto* text = dynamic_cast<KVActionTextFieldData*>(action->FindActionData(member->GetName()));
            if (text && target->IsString() && target->GetStringPayload() == text->GetText().m_text)
                return &text->GetText();
        }
    }
    return nullptr;
}

// ---- the stops' script objects and the picker ----

void KVPresentationPlayback::BuildStopObjects()
{
    m_state.stopObjects.clear();
    KVActionRuntime& runtime = m_player.GetRuntime();
    KVRenderActionObject* prototype = runtime.GetClassPrototype(KVString(u"__KVPresentationPoint"));
    std::vector<KVPresentationPlaybackPoint*> all;
    std::vector<KVPresentationPlaybackPoint*> work = {m_presentation.GetPlaybackRoot()};
    while (!work.empty()) {
        KVPresentationPlaybackPoint* stop = work.back();
        work.pop_back();
        for (; stop; stop = stop->GetNext()) {
            all.push_back(stop);
            KVActionRef object = runtime.NewObject();
            if (prototype)
                object->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype), kMemberBuiltIn);
            m_state.stopObjects[stop] = object;
            for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
                work.push_back(child);
        }
    }
    for (KVPresentationPlaybackPoint* stop : all) {
        KVRenderActionObject& object = *m_state.stopObjects[stop];
        object.SetMember(KVString(u"mPointID"), KVRenderActionObject(stop->GetIDText()));
        object.SetMember(KVString(u"mNext"), StopObject(stop->GetNext()));
        object.SetMember(KVString(u"mPrev"), StopObject(stop->GetPrevious()));
        KVActionRef list = runtime.NewArray();
        int32_t longest = 0;
        if (!stop->GetChildren().IsEmpty()) {
            int32_t k = 0;
            list->SetMember(KVString(u"0"), StopObject(stop->GetNext()));
            int32_t count = 0;
            for (KVPresentationPlaybackPoint* s = stop->GetNext(); s; s = s->GetNext())
                ++count;
            longest = count;
            for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops()) {
                KVString index;
                index.Format(u"%d", ++k);
                list->SetMember(index, StopObject(child));
                count = 0;
                for (KVPresentationPlaybackPoint* s = child; s; s = s->GetNext())
                    ++count;
                longest = std::max(longest, count);
            }
        }
        object.SetMember(KVString(u"mLayoutList"), KVRenderActionObject::Reference(list.get()));
        object.SetMember(KVString(u"mMaxLayoutChildren"), KVRenderActionObject(longest));
    }
}

KVRenderActionObject KVPresentationPlayback::StopObject(const KVPresentationPlaybackPoint* stop)
{
    auto found = stop ? m_state.stopObjects.find(stop) : m_state.stopObjects.end();
    if (found == m_state.stopObjects.end())
        return KVRenderActionObject::Null();
    return KVRenderActionObject::Reference(found->second.get());
}

KVPresentationPlaybackPoint* KVPresentationPlayback::StopOfObject(const KVRenderActionObject& value)
{
    const KVRenderActionObject* target = value.Dereference();
    for (const auto& [stop, object] : m_state.stopObjects)
        if (object.get() == target)
            return const_cast<KVPresentationPlaybackPoint*>(stop);
    return nullptr;
}

void KVPresentationPlayback::CallPicker(const char16_t* method, const std::vector<KVRenderActionObject>& arguments)
{
    if (!m_state.picker)
        return;
    KVRenderActionObject ignored;
    m_player.GetRuntime().CallMethodByName(*m_state.picker, KVString(method), arguments, &ignored);
}
