// KVRenderActionSound: attaching, starting, stopping and the volume, pan and transform settings.
#include "script/sound/KVRenderActionSound.h"

#include <cmath>

#include "media/sound/KVRenderSoundInstance.h"
#include "media/sound/KVSoundFormat.h"
#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/value/KVActionConversions.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace {

// Integer milliseconds of a sample count at the definition's rate, in 64 bits.
double Milliseconds(int64_t samples, const KVRenderSoundDef& definition)
{
    return static_cast<double>(samples * 1000 / kvsound::Rate(definition.m_format));
}

int32_t MemberInt(KVRenderActionObject& object, const char16_t* name, int32_t missing)
{
    KVRenderActionObject value;
    if (!object.GetMember(KVString(name), value) || value.IsUndefined())
        return missing;
    KVActionRuntime* runtime = object.GetOwner();
    double number = runtime ? runtime->GetContext().ToNumber(value) : 0;
    return TruncateToInt32(number);
}

} // namespace

KVRenderActionSound::KVRenderActionSound()
{
    SetObject();
    SetType(kActionSound);
}

KVRenderActionSound::~KVRenderActionSound()
{
    KVRenderActionSound::Clear();
}

void KVRenderActionSound::SetSoundTarget(KVRenderActionObject* target)
{
    m_target = KVActionRef(target);
    m_hasTarget = target != nullptr;
    KVActionClip* clip = target ? target->AsClip() : nullptr;
    m_targetPath = clip && target->GetType() == kActionMovieClip ? clip->GetTargetPath() : KVString();
}

void KVRenderActionSound::SetSoundTargetPath(const KVString& path)
{
    m_target = nullptr;
    m_hasTarget = true;
    m_targetPath = path;
}

KVRenderActionObject* KVRenderActionSound::ResolveTarget(KVRenderActionContext& context)
{
    if (!m_hasTarget || m_targetPath.IsEmpty())
        return m_target.get();
    KVRenderActionObject resolved;
    KVRenderActionObject* target = nullptr;
    if (context.ResolveName(KVRenderActionObject(m_targetPath), resolved, nullptr)) {
        // Clips and buttons are heap objects: a local value only ever refers to one.
        KVRenderActionObject* object = resolved.Dereference();
        if (object != &resolved && (object->GetType() == kActionMovieClip || object->GetType() == kActionButton))
            target = object;
    }
    m_target = KVActionRef(target);
    return target;
}

void KVRenderActionSound::AttachSound(KVRenderSoundDef* definition)
{
    if (!definition || definition == m_attached)
        return;
    definition->AttachInstance();
    if (m_attached)
        m_attached->DetachInstance();
    m_attached = definition;
    m_duration = KVRenderActionObject(Milliseconds(definition->m_sampleCount, *definition));
    m_position = KVRenderActionObject(0);
}

void KVRenderActionSound::GetTransform(int32_t& ll, int32_t& lr, int32_t& rr, int32_t& rl)
{
    ll = 100, lr = 0, rr = 100, rl = 0;
    if (!m_transform)
        return;
    ll = MemberInt(*m_transform, u"ll", 100);
    lr = MemberInt(*m_transform, u"lr", 0);
    rr = MemberInt(*m_transform, u"rr", 100);
    rl = MemberInt(*m_transform, u"rl", 0);
}

void KVRenderActionSound::ApplySettings(KVRenderSoundInstance& record)
{
    // A targeted Sound's settings are its target's, which reach the record through its owner.
    if (m_hasTarget)
        return;
    int32_t ll = 100, lr = 0, rr = 100, rl = 0;
    GetTransform(ll, lr, rr, rl);
    record.SetVolume(m_volume);
    record.SetPan(m_pan);
    record.SetTransform(ll, lr, rr, rl);
}

void KVRenderActionSound::ReleasePlaying()
{
    KVRenderSoundInstance* record = std::exchange(m_playing, nullptr);
    if (!record)
        return;
    // A settings record never ends by itself: it is stopped with the Sound that made it.
    if (!record->GetSoundDef())
        record->Stop();
    record->Release();
}

void KVRenderActionSound::Start(double offsetSeconds, int32_t loops)
{
    if (!m_player)
        return;
    ReleasePlaying();
    if (!(offsetSeconds > 0))
        offsetSeconds = 0;
    loops = std::max(loops, 0);
    auto* record = new KVRenderSoundInstance();
    record->AddRef();
    record->SetSoundDef(m_attached);
    record->m_soundInfo.SetLoopCount(static_cast<uint32_t>(loops));
    record->m_soundInfo.SetFlags(KVRenderStartSound::kHasLoops);
    record->m_originatingClip = dynamic_cast<KVRenderActionMovieClip*>(m_target.get());
    if (m_attached) {
        int32_t shift = kvsound::RateShift(m_attached->m_format);
        double inPoint = std::floor(kvsound::Rate(m_attached->m_format) * offsetSeconds);
        uint32_t in = inPoint >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(inPoint);
        uint64_t inShifted = static_cast<uint64_t>(in) << shift;
        uint64_t outShifted = static_cast<uint64_t>(m_attached->m_sampleCount) << shift;
        record->m_soundInfo.SetSoundId(m_attached->GetCharacterId());
        record->m_soundInfo.SetInPoint(static_cast<uint32_t>(std::min<uint64_t>(inShifted, 0xFFFFFFFFu)));
        record->m_soundInfo.SetOutPoint(static_cast<uint32_t>(std::min<uint64_t>(outShifted, 0xFFFFFFFFu)));
    }
    record->SetOwner(m_target.get());
    ApplySettings(*record);
    KVRendererSound& sound = m_player->GetSound();
    if (!sound.StartSound(record)) {
        record->Release();
        return;
    }
    // Set once linked: a refused record keeps no callback reference. Completions run on this
    // thread, so none can be missed in between.
    if (m_attached) {
        record->SetCompletionCallback(&KVRenderActionSound::OnSoundComplete, reinterpret_cast<uintptr_t>(this));
        sound.HoldForCompletion(record, this);
    }
    m_playing = record;
}

void KVRenderActionSound::OnSoundComplete(KVRenderSoundInstance* record, uintptr_t argument)
{
    auto* self = reinterpret_cast<KVRenderActionSound*>(argument);
    // The hold keeps the Sound alive until here; taken out of the map only after the call.
    KVActionRef keep(self);
    if (self->m_player)
        self->m_player->GetSound().ReleaseHold(record);
    self->Complete(record);
}

void KVRenderActionSound::Complete(KVRenderSoundInstance* record)
{
    if (record != m_playing)
        return;
    KVRenderSoundDef* definition = record->GetSoundDef();
    if (definition)
        m_position = KVRenderActionObject(Milliseconds(record->GetCurrentSample(), *definition));
    bool reachedEnd = record->GetCurrentSample() >= record->GetEndSample();
    KVRenderActionObject handler;
    if (reachedEnd && GetMember(KVString(u"onSoundComplete"), handler) && handler.Dereference()->IsFunction() &&
        GetOwner())
        GetOwner()->CallFunction(handler, this, {}, nullptr);
    if (record == m_playing) {
        m_playing = nullptr;
        record->Release();
    }
}

void KVRenderActionSound::StopSounds(const KVRenderSoundDef* definition)
{
    // A target that designates nothing now has no sounds to stop.
    if (!m_player || (m_hasTarget && !m_target))
        return;
    m_player->GetSound().StopSounds(m_target.get(), definition ? definition->GetCharacterId() : -1);
}

void KVRenderActionSound::UpdateGlobalSettingsRecord()
{
    if (m_hasTarget || m_target || !m_player)
        return;
    int32_t ll = 100, lr = 0, rr = 100, rl = 0;
    GetTransform(ll, lr, rr, rl);
    bool defaults = m_volume == 100 && m_pan == 0 && ll == 100 && lr == 0 && rr == 100 && rl == 0;
    bool linked = m_playing && !m_playing->GetSoundDef() && m_playing->IsLinked() && !m_playing->IsStopped();
    if (defaults && m_playing && !m_playing->GetSoundDef()) {
        ReleasePlaying();
    } else if (!defaults && !linked && (!m_playing || !m_playing->GetSoundDef())) {
        KVRenderSoundDef* attached = std::exchange(m_attached, nullptr);
        Start(0, 0);
        m_attached = attached;
    }
}

void KVRenderActionSound::SetPan(int32_t pan)
{
    m_pan = pan;
    if (m_hasTarget) {
        if (m_player && m_target) {
            KVClipSoundSettings settings = m_player->GetSound().GetClipSoundSettings(m_target.get());
            settings.SetPan(pan);
            m_player->GetSound().SetClipSoundSettings(m_target.get(), settings);
        }
        return;
    }
    if (!m_player)
        return;
    if (m_playing)
        m_playing->SetPan(pan);
    UpdateGlobalSettingsRecord();
}

void KVRenderActionSound::SetTransform(int32_t ll, int32_t lr, int32_t rr, int32_t rl)
{
    if (m_transform) {
        m_transform->SetMember(KVString(u"ll"), KVRenderActionObject(ll));
        m_transform->SetMember(KVString(u"lr"), KVRenderActionObject(lr));
        m_transform->SetMember(KVString(u"rr"), KVRenderActionObject(rr));
        m_transform->SetMember(KVString(u"rl"), KVRenderActionObject(rl));
    }
    if (m_hasTarget) {
        if (m_player && m_target) {
            KVClipSoundSettings settings = m_player->GetSound().GetClipSoundSettings(m_target.get());
            settings.ll = ll, settings.lr = lr, settings.rr = rr, settings.rl = rl;
            m_player->GetSound().SetClipSoundSettings(m_target.get(), settings);
        }
        return;
    }
    if (!m_player)
        return;
    if (m_playing)
        m_playing->SetTransform(ll, lr, rr, rl);
    UpdateGlobalSettingsRecord();
}

void KVRenderActionSound::SetVolume(int32_t volume)
{
    m_volume = volume;
    if (m_hasTarget) {
        // The target's volume scales its sounds and its descendants'.
        if (m_player && m_target) {
            KVClipSoundSettings settings = m_player->GetSound().GetClipSoundSettings(m_target.get());
            settings.volume = volume;
            m_player->GetSound().SetClipSoundSettings(m_target.get(), settings);
        }
        return;
    }
    if (!m_player)
        return;
    if (m_playing)
        m_playing->SetVolume(volume);
    UpdateGlobalSettingsRecord();
}

void KVRenderActionSound::SetPosition(int32_t milliseconds)
{
    m_position = KVRenderActionObject(std::max(milliseconds, 0));
    if (!m_playing || !m_playing->GetSoundDef() || !m_playing->IsLinked())
        return;
    int32_t loops = static_cast<int32_t>(m_playing->m_soundInfo.GetLoopCount());
    Start(std::max(milliseconds, 0) / 1000.0, loops);
}

bool KVRenderActionSound::GetMember(const KVString& name, KVRenderActionObject& result)
{
    static constexpr const char16_t* kLaterMethods[] = {u"getbytesloaded", u"getbytestotal", u"loadsound",
                                                        u"getduration",    u"setduration",   u"getposition",
                                                        u"setposition"};
    KVActionRuntime* runtime = GetOwner();
    if (runtime && runtime->GetSWFVersion() < 6 && !FindMember(name)) {
        KVString lower = name;
        lower.MakeLower();
        for (const char16_t* later : kLaterMethods) {
            if (lower == later)
                return false;
        }
    }
    return KVRenderActionObject::GetMember(name, result);
}

KVRenderActionObject KVRenderActionSound::GetPosition()
{
    if (m_playing && m_playing->GetSoundDef())
        m_position = KVRenderActionObject(Milliseconds(m_playing->GetCurrentSample(), *m_playing->GetSoundDef()));
    return m_position;
}

void KVRenderActionSound::SetTransformObject(KVActionRef transform)
{
    m_transform = std::move(transform);
}

void KVRenderActionSound::InitializeNew(KVActionRuntime& runtime)
{
    SetPlayer(dynamic_cast<KVRenderer*>(&runtime.GetHost()));
    KVActionRef transform = runtime.NewObject();
    transform->SetMember(KVString(u"ll"), KVRenderActionObject(100));
    transform->SetMember(KVString(u"lr"), KVRenderActionObject(0));
    transform->SetMember(KVString(u"rr"), KVRenderActionObject(100));
    transform->SetMember(KVString(u"rl"), KVRenderActionObject(0));
    SetTransformObject(transform);
}

void KVRenderActionSound::Clear()
{
    ReleasePlaying();
    if (m_attached)
        std::exchange(m_attached, nullptr)->DetachInstance();
    m_target = nullptr;
    m_hasTarget = false;
    m_targetPath = KVString();
    m_transform = nullptr;
    m_duration = KVRenderActionObject();
    m_position = KVRenderActionObject();
    KVRenderActionObject::Clear();
}
