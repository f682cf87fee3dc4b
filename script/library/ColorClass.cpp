// The Color class: getRGB, setRGB, getTransform and setTransform on a clip's colour transform.
#include <algorithm>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionColorTarget.h"
#include "script/library/KVRenderActionColor.h"
#include "script/value/KVActionConversions.h"
#include "swf/model/KVRenderColorTransform.h"

namespace {

void ColorAllocate(KVRenderActionContext& context, int argumentCount);
void ColorConstruct(KVRenderActionContext& context, int argumentCount);
void ColorGetRGB(KVRenderActionContext& context, int argumentCount);
void ColorGetTransform(KVRenderActionContext& context, int argumentCount);
void ColorSetRGB(KVRenderActionContext& context, int argumentCount);
void ColorSetTransform(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kColorMethods[] = {
    {u"allocator", ColorAllocate, kMemberBuiltIn},
    {u"getRGB", ColorGetRGB, kMemberBuiltIn},
    {u"getTransform", ColorGetTransform, kMemberBuiltIn},
    {u"setRGB", ColorSetRGB, kMemberBuiltIn},
    {u"setTransform", ColorSetTransform, kMemberBuiltIn},
};

// The transform members in the order setTransform reads them: percents (multipliers) and offsets.
struct TransformMember {
    const char16_t* name;
    int32_t KVRenderColorTransform::*field;
    bool percent;
};

constexpr TransformMember kTransformMembers[] = {
    {u"ra", &KVRenderColorTransform::redMul, true},    {u"rb", &KVRenderColorTransform::redAdd, false},
    {u"ga", &KVRenderColorTransform::greenMul, true},  {u"gb", &KVRenderColorTransform::greenAdd, false},
    {u"ba", &KVRenderColorTransform::blueMul, true},   {u"bb", &KVRenderColorTransform::blueAdd, false},
    {u"aa", &KVRenderColorTransform::alphaMul, true},  {u"ab", &KVRenderColorTransform::alphaAdd, false},
};

KVRenderActionColor* ThisColor(KVRenderActionContext& context)
{
    return dynamic_cast<KVRenderActionColor*>(context.GetThisOfType(kActionColor));
}

// The clip the Color object this method runs on drives; null without one.
KVActionColorTarget* ThisTarget(KVRenderActionContext& context)
{
    KVRenderActionColor* self = ThisColor(context);
    return self ? self->GetTarget() : nullptr;
}

void Commit(KVActionColorTarget& target)
{
    target.GetScriptColorTransform().UpdateIdentityFlag();
    target.CommitScriptColorTransform();
}

void ColorAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef color = context.GetRuntime().Create<KVRenderActionColor>();
    context.GetStack().PushReference(color.get());
}

// Color(target): only a movie clip on the stage becomes the target, given or named by a path;
// the Color keeps that clip.
void ColorConstruct(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject target = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionColor* self = ThisColor(context);
    KVRenderActionObject named;
    // An empty path names no clip here, though elsewhere it can mean the current one.
    if (target.Dereference()->IsString() && !target.Dereference()->GetStringPayload().IsEmpty() &&
        context.ResolveName(*target.Dereference(), named, nullptr))
        target = named;
    KVRenderActionObject* clip = target.Dereference();
    KVActionClip* player = clip->AsClip();
    if (self && clip->GetType() == kActionMovieClip && !(player && player->IsClipRemoved()) &&
        dynamic_cast<KVActionColorTarget*>(clip))
        self->SetTarget(clip);
}

// Color.prototype.getRGB: the three addends as 0xRRGGBB, not masked: a negative addend's sign
// bits cover the ones above it.
void ColorGetRGB(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionColorTarget* target = ThisTarget(context);
    if (!target)
        return;
    const KVRenderColorTransform& cx = target->GetScriptColorTransform();
    uint32_t rgb = (static_cast<uint32_t>(cx.redAdd) << 16) | (static_cast<uint32_t>(cx.greenAdd) << 8) |
                   static_cast<uint32_t>(cx.blueAdd);
    context.GetStack().PushInteger(static_cast<int32_t>(rgb));
}

// Color.prototype.getTransform: a new object with ra..ab.
void ColorGetTransform(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionColorTarget* target = ThisTarget(context);
    if (!target)
        return;
    const KVRenderColorTransform& cx = target->GetScriptColorTransform();
    KVActionRef object = context.GetRuntime().NewObject();
    // Multipliers are 8.8 steps; their percent keeps its fraction.
    auto percent = [](int32_t multiplier) { return multiplier * 100 / 256.0; };
    // The multipliers first, then the addends: for-in lists them ab, bb, gb, rb, aa, ba, ga, ra.
    object->SetMember(KVString(u"ra"), KVRenderActionObject(percent(cx.redMul)));
    object->SetMember(KVString(u"ga"), KVRenderActionObject(percent(cx.greenMul)));
    object->SetMember(KVString(u"ba"), KVRenderActionObject(percent(cx.blueMul)));
    object->SetMember(KVString(u"aa"), KVRenderActionObject(percent(cx.alphaMul)));
    object->SetMember(KVString(u"rb"), KVRenderActionObject(cx.redAdd));
    object->SetMember(KVString(u"gb"), KVRenderActionObject(cx.greenAdd));
    object->SetMember(KVString(u"bb"), KVRenderActionObject(cx.blueAdd));
    object->SetMember(KVString(u"ab"), KVRenderActionObject(cx.alphaAdd));
    context.GetStack().PushReference(object.get());
}

// Color.prototype.setRGB(0xRRGGBB): multipliers 0, the addends from the value; alpha stays.
void ColorSetRGB(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVActionColorTarget* target = ThisTarget(context);
    if (!target || !given)
        return;
    double number = context.ToNumber(value);
    int64_t wide = 0;
    if (!IsActionNaN(number) && number > -9.2e18 && number < 9.2e18)
        wide = static_cast<int64_t>(number);
    auto rgb = static_cast<uint32_t>(static_cast<uint64_t>(wide));
    KVRenderColorTransform& cx = target->GetScriptColorTransform();
    cx.redMul = cx.greenMul = cx.blueMul = 0;
    cx.redAdd = static_cast<int32_t>((rgb >> 16) & 255);
    cx.greenAdd = static_cast<int32_t>((rgb >> 8) & 255);
    cx.blueAdd = static_cast<int32_t>(rgb & 255);
    Commit(*target);
}

// Color.prototype.setTransform(object): each member present sets one field, clamped.
void ColorSetTransform(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVActionColorTarget* target = ThisTarget(context);
    if (!target)
        return;
    KVRenderActionObject* object = value.Dereference();
    if (object->IsHeap()) {
        KVRenderColorTransform& cx = target->GetScriptColorTransform();
        for (const TransformMember& member : kTransformMembers) {
            KVRenderActionObject field;
            if (!object->GetMember(KVString(member.name), field))
                continue;
            // Stored as 16 bits, as the movie format holds them: percents as 8.8 steps, offsets
            // whole; larger values wrap rather than stop at a limit.
            const double number = context.ToNumber(field);
            const double scaled = member.percent ? number * 256 / 100 : number;
            cx.*member.field = static_cast<int16_t>(WrapToInt32(scaled));
        }
    }
    Commit(*target);
}

} // namespace

KVActionColorTarget* KVRenderActionColor::GetTarget() const
{
    return dynamic_cast<KVActionColorTarget*>(m_target.get());
}

std::array<uint8_t, 4> KVRenderActionColor::GetOffsetColor() const
{
    const KVActionColorTarget* target = GetTarget();
    if (!target)
        return {255, 0, 0, 0};
    const KVRenderColorTransform& cx = const_cast<KVActionColorTarget*>(target)->GetScriptColorTransform();
    return {0, static_cast<uint8_t>(cx.blueAdd), static_cast<uint8_t>(cx.greenAdd), static_cast<uint8_t>(cx.redAdd)};
}

void KVRenderActionColor::Clear()
{
    m_target = nullptr;
    KVRenderActionObject::Clear();
}

void InstallColorClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kColorMethods);
    runtime.SetTypePrototype(kActionColor, prototype.get());
    DefineGlobalClass(runtime, u"Color", ColorConstruct, *prototype);
}
