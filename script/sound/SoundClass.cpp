// The Sound class: its natives, read-only properties, allocator and constructor.
#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/sound/KVRenderActionSound.h"
#include "script/value/KVActionConversions.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace {

KVRenderActionSound* ThisSound(KVRenderActionContext& context)
{
    return dynamic_cast<KVRenderActionSound*>(context.GetThisOfType(kActionSound));
}

// An integer argument, 0 when absent (an undefined one converts as the version gives it).
int32_t IntegerArgument(KVRenderActionContext& context, bool given, const KVRenderActionObject& value)
{
    return given ? TruncateToInt32(context.ToNumber(value)) : 0;
}

// The linkage name's sound definition: in the target's movie, or the calling script's movie.
KVRenderSoundDef* LookupSound(KVRenderActionContext& context, KVRenderActionSound& sound,
                              const KVRenderActionObject& name)
{
    KVRenderDictionary* dictionary = nullptr;
    auto* owner = dynamic_cast<KVRenderActionDisplayObject*>(sound.GetSoundTarget());
    if (!owner)
        owner = dynamic_cast<KVRenderActionDisplayObject*>(context.GetTargetClip());
    if (owner)
        dictionary = owner->GetDictionary();
    if (!dictionary && sound.GetPlayer())
        dictionary = sound.GetPlayer()->GetMovie(0);
    if (!dictionary)
        return nullptr;
    return dynamic_cast<KVRenderSoundDef*>(dictionary->LookupName(context.ToString(name)));
}

void SoundAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRuntime& runtime = context.GetRuntime();
    KVRef<KVRenderActionSound> sound = runtime.Create<KVRenderActionSound>();
    sound->InitializeNew(runtime);
    context.GetStack().PushReference(sound.get());
}

// Sound(target): a clip or button becomes the target; no argument, undefined or null makes a
// global Sound; any other value a Sound that controls nothing.
void SoundConstruct(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject argument = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionSound* self = ThisSound(context);
    KVRenderActionObject* target = argument.Dereference();
    if (!self || target->IsUndefinedOrNull())
        return;
    // A path is kept as text and looked up at each call: its clip may come later or be renamed.
    if (argument.GetType() == kActionString)
        self->SetSoundTargetPath(context.ToString(argument));
    else if (target->GetType() == kActionMovieClip || target->GetType() == kActionButton)
        self->SetSoundTarget(target);
    else
        self->SetUnresolvableTarget();
}

// The Sound of a native and, for a Sound made on a target, whether the target designates a clip
// or button now; a Sound whose target designates nothing does nothing.
KVRenderActionSound* ThisSoundWithTarget(KVRenderActionContext& context)
{
    KVRenderActionSound* self = ThisSound(context);
    if (self && self->HasTarget() && !self->ResolveTarget(context))
        return nullptr;
    return self;
}

void SoundAttach(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject name = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (KVRenderActionSound* self = ThisSound(context))
        self->AttachSound(LookupSound(context, *self, name));
}

// loadSound(url, streaming): the player reads the file at the end of the frame and calls onLoad;
// without a URL nothing is asked.
void SoundLoad(KVRenderActionContext& context, int argumentCount)
{
    const bool hasUrl = argumentCount > 0;
    KVRenderActionObject url = context.PopArgument(argumentCount);
    KVRenderActionObject streaming = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionSound* self = ThisSound(context);
    if (!self || !hasUrl || !self->GetPlayer())
        return;
    self->GetPlayer()->LoadSound(*self, context.ToString(url), context.ToBoolean(streaming));
}

// getBytesLoaded and getBytesTotal: a fetched sound arrives whole at the end of a frame, so no
// count is ever under way; both answer 1, whatever the object.
void SoundByteCount(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    context.GetStack().PushInteger(1);
}

void SoundGetPan(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionSound* self = ThisSoundWithTarget(context))
        context.GetStack().PushInteger(self->GetPan());
}

void SoundGetVolume(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionSound* self = ThisSoundWithTarget(context))
        context.GetStack().PushInteger(self->GetVolume());
}

void SoundGetTransform(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVRenderActionSound* self = ThisSoundWithTarget(context);
    if (!self)
        return;
    KVActionRef copy = context.GetRuntime().NewObject();
    KVClipSoundSettings settings = self->GetSettings();
    copy->SetMember(KVString(u"ll"), KVRenderActionObject(settings.ll));
    copy->SetMember(KVString(u"lr"), KVRenderActionObject(settings.lr));
    copy->SetMember(KVString(u"rr"), KVRenderActionObject(settings.rr));
    copy->SetMember(KVString(u"rl"), KVRenderActionObject(settings.rl));
    context.GetStack().PushReference(copy.get());
}

void SoundSetPan(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (KVRenderActionSound* self = ThisSoundWithTarget(context))
        self->SetPan(IntegerArgument(context, given, value));
}

void SoundSetVolume(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (KVRenderActionSound* self = ThisSoundWithTarget(context))
        self->SetVolume(IntegerArgument(context, given, value));
}

void SoundSetTransform(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionSound* self = ThisSoundWithTarget(context);
    KVRenderActionObject* object = value.Dereference();
    if (!self || !object->IsScriptObject())
        return;
    // The members the object holds itself replace the current ones as 32-bit integers; the
    // others stay, those of its prototypes too.
    KVClipSoundSettings settings = self->GetSettings();
    auto member = [&](const char16_t* name, int32_t& field) {
        KVRenderActionObject given;
        if (object->HasMember(KVString(name)) && object->GetMember(KVString(name), given))
            field = WrapToInt32(context.ToNumber(given));
    };
    member(u"ll", settings.ll);
    member(u"lr", settings.lr);
    member(u"rr", settings.rr);
    member(u"rl", settings.rl);
    self->SetTransform(settings.ll, settings.lr, settings.rr, settings.rl);
}

void SoundStart(KVRenderActionContext& context, int argumentCount)
{
    bool hasLoops = argumentCount > 1;
    KVRenderActionObject offset = context.PopArgument(argumentCount);
    KVRenderActionObject loops = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionSound* self = ThisSound(context);
    if (!self)
        return;
    self->ResolveTarget(context);
    double seconds = offset.IsUndefined() ? 0 : context.ToNumber(offset);
    self->Start(seconds, hasLoops ? IntegerArgument(context, !loops.IsUndefined(), loops) : 1);
}

void SoundStop(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject name = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionSound* self = ThisSound(context);
    if (!self)
        return;
    self->ResolveTarget(context);
    self->StopSounds(given ? LookupSound(context, *self, name) : nullptr);
}

void SoundDurationGet(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (auto* sound = dynamic_cast<KVRenderActionSound*>(&self))
        result = sound->GetDuration();
}

void SoundPositionGet(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (auto* sound = dynamic_cast<KVRenderActionSound*>(&self))
        result = sound->GetPosition();
}

// duration and position: an assignment makes a plain member of the Sound that hides the
// property until it is deleted.
bool SoundPropertySet(KVRenderActionObject&, const KVRenderActionObject&)
{
    return false;
}

void SoundGetDuration(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionSound* self = ThisSound(context))
        context.GetStack().PushValue(self->GetDuration());
}

void SoundGetPosition(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionSound* self = ThisSound(context))
        context.GetStack().PushValue(self->GetPosition());
}

// setDuration(milliseconds): the duration the Sound reports.
void SoundSetDuration(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (KVRenderActionSound* self = ThisSound(context); self && given)
        self->SetDuration(IntegerArgument(context, !value.IsUndefined(), value));
}

// setPosition(milliseconds): a playing sound goes on from there; otherwise the position is kept.
void SoundSetPosition(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionSound* self = ThisSound(context);
    if (!self || !given)
        return;
    self->ResolveTarget(context);
    self->SetPosition(IntegerArgument(context, !value.IsUndefined(), value));
}

constexpr uint16_t kSoundMethodFlags = kMemberHidden | kMemberPermanent;

constexpr KVActionMethodEntry kSoundMethods[] = {
    {u"allocator", SoundAllocate, kMemberBuiltIn},
    {u"attachSound", SoundAttach, kSoundMethodFlags},
    {u"getBytesLoaded", SoundByteCount, static_cast<uint16_t>(kSoundMethodFlags | kMemberVersion6)},
    {u"getBytesTotal", SoundByteCount, static_cast<uint16_t>(kSoundMethodFlags | kMemberVersion6)},
    {u"loadSound", SoundLoad, static_cast<uint16_t>(kSoundMethodFlags | kMemberVersion6)},
    {u"getPan", SoundGetPan, kSoundMethodFlags},
    {u"getTransform", SoundGetTransform, kSoundMethodFlags},
    {u"getVolume", SoundGetVolume, kSoundMethodFlags},
    {u"setPan", SoundSetPan, kSoundMethodFlags},
    {u"setTransform", SoundSetTransform, kSoundMethodFlags},
    {u"setVolume", SoundSetVolume, kSoundMethodFlags},
    {u"start", SoundStart, kSoundMethodFlags},
    {u"stop", SoundStop, kSoundMethodFlags},
    {u"getDuration", SoundGetDuration, static_cast<uint16_t>(kSoundMethodFlags | kMemberVersion6)},
    {u"setDuration", SoundSetDuration, static_cast<uint16_t>(kSoundMethodFlags | kMemberVersion6)},
    {u"getPosition", SoundGetPosition, static_cast<uint16_t>(kSoundMethodFlags | kMemberVersion6)},
    {u"setPosition", SoundSetPosition, static_cast<uint16_t>(kSoundMethodFlags | kMemberVersion6)},
};

constexpr KVActionPropertyEntry kSoundProperties[] = {
    {u"duration", SoundDurationGet, SoundPropertySet, kMemberHidden},
    {u"position", SoundPositionGet, SoundPropertySet, kMemberHidden},
};

} // namespace

void InstallSoundClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kSoundMethods);
    InstallProperties(*prototype, kSoundProperties);
    runtime.SetTypePrototype(kActionSound, prototype.get());
    DefineGlobalClass(runtime, u"Sound", SoundConstruct, *prototype);
}
