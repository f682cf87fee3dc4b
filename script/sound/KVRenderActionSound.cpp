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

void KVRenderActionSound::SetUnresolvableTarget()
{
    SetSoundTargetPath(KVString());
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

void KVRenderActionSound::TakeLoadedSound(KVRenderSoundDef* definition, double milliseconds)
{
    AttachSound(definition);
    if (m_attached == definition)
        m_duration = KVRenderActionObject(milliseconds);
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
    // The settings reach the record through its owner, or through the global record.
    record->SetOwner(m_target.get());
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

KVClipSoundSettings KVRenderActionSound::GetSettings() const
{
    if (!m_player)
        return m_unplayedSettings;
    KVRendererSound& sound = m_player->GetSound();
    if (m_hasTarget)
        return m_target ? sound.GetClipSoundSettings(m_target.get()) : KVClipSoundSettings();
    return sound.GetGlobalSoundSettings();
}

void KVRenderActionSound::StoreSettings(const KVClipSoundSettings& settings)
{
    if (!m_player) {
        m_unplayedSettings = settings;
        return;
    }
    KVRendererSound& sound = m_player->GetSound();
    if (!m_hasTarget)
        sound.SetGlobalSoundSettings(settings);
    else if (m_target)
        sound.SetClipSoundSettings(m_target.get(), settings);
}

void KVRenderActionSound::SetPan(int32_t pan)
{
    KVClipSoundSettings settings = GetSettings();
    settings.SetPan(pan);
    StoreSettings(settings);
}

void KVRenderActionSound::SetTransform(int32_t ll, int32_t lr, int32_t rr, int32_t rl)
{
    KVClipSoundSettings settings = GetSettings();
    settings.ll = ll, settings.lr = lr, settings.rr = rr, settings.rl = rl;
    StoreSettings(settings);
}

void KVRenderActionSound::SetVolume(int32_t volume)
{
    // A target's volume scales its sounds and its descendants'.
    KVClipSoundSettings settings = GetSettings();
    settings.volume = volume;
    StoreSettings(settings);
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

void KVRenderActionSound::InitializeNew(KVActionRuntime& runtime)
{
    SetPlayer(dynamic_cast<KVRenderer*>(&runtime.GetHost()));
}

void KVRenderActionSound::Clear()
{
    ReleasePlaying();
    if (m_attached)
        std::exchange(m_attached, nullptr)->DetachInstance();
    m_target = nullptr;
    m_hasTarget = false;
    m_targetPath = KVString();
    m_duration = KVRenderActionObject();
    m_position = KVRenderActionObject();
    KVRenderActionObject::Clear();
}
