// Sound.prototype.KVTween, KVTweenLoop and KVTweenStop, and the Sound extension's allocator.
#include "presentation/extensions/KVRenderActionSoundEx.h"

#include <vector>

#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "presentation/extensions/KVExtensionSupport.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/library/KVActionPlayerServices.h"
#include "script/value/KVActionConversions.h"

namespace {

using Channels = KVSoundTweenRecord::Channels;

// The members of "KVTween"'s targets object, channel by channel.
constexpr const char16_t* kTargetNames[KVSoundTweenRecord::kChannelCount] = {
    u"KVSoundVolume",      u"KVSoundPan",         u"KVSoundTransformLL",
    u"KVSoundTransformLR", u"KVSoundTransformRR", u"KVSoundTransformRL",
};

KVRenderActionSoundEx* ThisSound(KVRenderActionContext& context)
{
    return dynamic_cast<KVRenderActionSoundEx*>(context.GetThisOfType(kActionSound));
}

// Calls the Sound's callback of that name, when it has one, with the Sound as this; what it
// answers is dropped.
void CallBack(KVRenderActionContext* context, KVRenderActionSoundEx& sound, const char16_t* name,
              const std::vector<KVRenderActionObject>& arguments)
{
    KVRenderActionObject callback;
    if (!context || !sound.GetMember(KVString(name), callback) || !callback.Dereference()->IsFunction())
        return;
    KVRenderActionObject ignored;
    context->CallWithArguments(callback, &sound, arguments, ignored);
}

void SoundTween(KVRenderActionContext& context, int argumentCount)
{
    if (KVRenderActionSoundEx* self = ThisSound(context))
        self->BeginTween(context, argumentCount);
    else
        context.PopArguments(argumentCount);
}

void SoundTweenLoop(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionSoundEx* self = ThisSound(context))
        self->StepTween(context);
}

void SoundTweenStop(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionSoundEx* self = ThisSound(context))
        self->StopTween(context);
}

constexpr KVActionMethodEntry kSoundExMethods[] = {
    {u"KVTween", SoundTween, kExtensionMemberFlags},
    {u"KVTweenLoop", SoundTweenLoop, kExtensionMemberFlags},
    {u"KVTweenStop", SoundTweenStop, kExtensionMemberFlags},
};

bool AnyTransformChange(const KVSoundTweenRecord& tween)
{
    using R = KVSoundTweenRecord;
    return tween.change[R::kLL] != 0 || tween.change[R::kLR] != 0 || tween.change[R::kRR] != 0 ||
           tween.change[R::kRL] != 0;
}

} // namespace

void KVRenderActionSoundEx::Allocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRuntime& runtime = context.GetRuntime();
    KVRef<KVRenderActionSoundEx> sound = runtime.Create<KVRenderActionSoundEx>();
    sound->InitializeNew(runtime);
    LinkToGlobalClass(runtime, *sound, u"Sound");
    context.GetStack().PushReference(sound.get());
}

void KVRenderActionSoundEx::RegisterMethods(KVRenderActionObject& target)
{
    InstallMethods(target, kSoundExMethods);
}

double KVRenderActionSoundEx::GetPlayerTime()
{
    KVActionRuntime* runtime = GetOwner();
    return runtime ? runtime->GetHost().GetTime() : 0;
}

void KVRenderActionSoundEx::BeginTween(KVRenderActionContext& context, int argumentCount)
{
    enum { kTargets, kName, kEquation, kEase, kDuration, kA, kP, kFinish, kArgumentCount };
    int given = argumentCount;
    KVRenderActionObject arguments[kArgumentCount];
    for (KVRenderActionObject& argument : arguments)
        argument = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    auto has = [&](int i) { return i < given; };
    auto text = [&](int i) { return has(i) ? context.ToString(arguments[i]) : KVString(); };
    auto number = [&](int i, double missing) { return has(i) ? context.ToNumber(arguments[i]) : missing; };

    KVSoundTweenRecord tween;
    tween.targets = arguments[kTargets];
    // Longer names are cut: the record keeps 255 characters.
    tween.name = text(kName).Left(static_cast<int>(KVSoundTweenRecord::kMaxNameLength));
    tween.stepPeriod = kStepPeriod;
    tween.duration = number(kDuration, 0) * 1000.0;
    tween.a = number(kA, kActionNaN);
    tween.p = number(kP, kActionNaN);
    tween.equation = LookupEasingFunction(text(kEquation), text(kEase));
    tween.context = &context;
    bool finish = has(kFinish) && context.ToBoolean(arguments[kFinish]);

    Channels target{};
    std::array<bool, KVSoundTweenRecord::kChannelCount> hasTarget{};
    KVRenderActionObject* targets = arguments[kTargets].Dereference();
    for (int i = 0; i < KVSoundTweenRecord::kChannelCount; ++i) {
        KVRenderActionObject value;
        if (targets->IsHeap() && targets->GetMember(KVString(kTargetNames[i]), value)) {
            hasTarget[i] = true;
            target[i] = context.ToNumber(value);
        }
    }

    if (m_tween.intervalId != 0)
        StopTween(context);
    // A stop callback that started a tween of its own loses it to this one.
    if (m_tween.intervalId != 0)
        GetPlayerServices(context.GetRuntime()).CancelInterval(m_tween.intervalId);

    tween.start = ReadChannels(context);
    for (int i = 0; i < KVSoundTweenRecord::kChannelCount; ++i)
        if (hasTarget[i])
            tween.change[i] = target[i] - tween.start[i];
    m_tween = tween;
    if (finish)
        StopTween(context);
    else
        StartTween(context);
}

void KVRenderActionSoundEx::StartTween(KVRenderActionContext& context)
{
    double now = GetPlayerTime();
    m_tween.startTime = now > -9.2e18 && now < 9.2e18 ? static_cast<int64_t>(now) : 0;
    bool changes = false;
    for (double change : m_tween.change)
        changes = changes || change != 0;
    if (!changes) {
        StopTween(context);
        return;
    }
    CallBack(m_tween.context, *this, u"OnTweenStart", {KVRenderActionObject(m_tween.name)});
    // The callback may have stopped or replaced the tween.
    if (!m_tween.context || m_tween.intervalId != 0)
        return;
    // The interval calls "KVTweenLoop" on this Sound itself: the object form of setInterval would
    // run it without a this object, which only a clip gets.
    KVActionIntervalRequest request;
    KVRenderActionObject loop;
    if (!GetMember(KVString(u"KVTweenLoop"), loop) || !loop.Dereference()->IsFunction())
        loop.SetNative(SoundTweenLoop);
    request.function = loop;
    request.thisObject = KVActionRef(this);
    request.heldObject = KVActionRef(this);
    request.period = static_cast<int32_t>(m_tween.stepPeriod);
    request.callingClip = context.GetTargetClip();
    m_tween.intervalId = GetPlayerServices(context.GetRuntime()).NewInterval(std::move(request));
}

void KVRenderActionSoundEx::StepTween(KVRenderActionContext& context)
{
    m_tween.elapsed = GetPlayerTime() - static_cast<double>(m_tween.startTime);
    if (m_tween.elapsed > m_tween.duration) {
        StopTween(context);
        return;
    }
    KVEasingFunction equation = m_tween.equation ? m_tween.equation : EaseLinear;
    Channels values = m_tween.start;
    for (int i = 0; i < KVSoundTweenRecord::kChannelCount; ++i)
        if (m_tween.change[i] != 0)
            values[i] = equation(m_tween.elapsed, m_tween.start[i], m_tween.change[i], m_tween.duration, m_tween.a,
                                 m_tween.p);
    ApplyChannels(context, values);
    CallBack(m_tween.context, *this, u"OnTweenInterval", {KVRenderActionObject(m_tween.name)});
}

void KVRenderActionSoundEx::StopTween(KVRenderActionContext& context)
{
    if (m_tween.intervalId != 0) {
        GetPlayerServices(context.GetRuntime()).CancelInterval(m_tween.intervalId);
        m_tween.intervalId = 0;
    }
    Channels values = m_tween.start;
    for (int i = 0; i < KVSoundTweenRecord::kChannelCount; ++i)
        if (m_tween.change[i] != 0)
            values[i] = m_tween.start[i] + m_tween.change[i];
    ApplyChannels(context, values);
    KVString name = m_tween.name;
    KVRenderActionObject targets = m_tween.targets;
    KVRenderActionContext* callbackContext = m_tween.context;
    m_tween = KVSoundTweenRecord();
    CallBack(callbackContext, *this, u"OnTweenStop", {KVRenderActionObject(name), targets});
}

Channels KVRenderActionSoundEx::ReadChannels(KVRenderActionContext& context)
{
    // The settings getVolume and getTransform read: the clip's, or the player's global ones.
    if (HasTarget())
        ResolveTarget(context);
    KVClipSoundSettings settings = GetSettings();
    return {double(settings.volume), double(settings.GetPan()), double(settings.ll),
            double(settings.lr),     double(settings.rr),       double(settings.rl)};
}

void KVRenderActionSoundEx::ApplyChannels(KVRenderActionContext& context, const Channels& values)
{
    using R = KVSoundTweenRecord;
    // A Sound on a clip that is gone has nothing to set.
    if (HasTarget() && !ResolveTarget(context))
        return;
    if (m_tween.change[R::kVolume] != 0)
        SetVolume(TruncateToInt32(values[R::kVolume]));
    if (m_tween.change[R::kPan] != 0)
        SetPan(TruncateToInt32(values[R::kPan]));
    if (AnyTransformChange(m_tween))
        SetTransform(TruncateToInt32(values[R::kLL]), TruncateToInt32(values[R::kLR]),
                     TruncateToInt32(values[R::kRR]), TruncateToInt32(values[R::kRL]));
}

void KVRenderActionSoundEx::Clear()
{
    m_tween = KVSoundTweenRecord();
    KVRenderActionSound::Clear();
}
