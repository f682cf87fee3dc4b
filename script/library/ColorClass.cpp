// The Color class: getRGB, setRGB, getTransform and setTransform on a clip's colour transform.
#include <algorithm>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionColorTarget.h"
#include "script/library/KVRenderActionColor.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"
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

// A movie clip on the stage that a Color may drive, given or named by a path; null for any other.
KVRenderActionObject* ColorClip(KVRenderActionContext& context, const KVRenderActionObject& target)
{
    KVRenderActionObject value = target;
    KVRenderActionObject named;
    // An empty path names no clip here, though elsewhere it can mean the current one.
    if (value.Dereference()->IsString()) {
        if (value.Dereference()->GetStringPayload().IsEmpty() || !context.ResolveName(*value.Dereference(), named, nullptr))
            return nullptr;
        value = named;
    }
    KVRenderActionObject* clip = value.Dereference();
    KVActionClip* player = clip->AsClip();
    if (clip->GetType() != kActionMovieClip || (player && player->IsClipRemoved()) ||
        !dynamic_cast<KVActionColorTarget*>(clip))
        return nullptr;
    return clip;
}

// The clip the Color object this method runs on drives; null without one. A path is looked up
// again on every call, so it follows the clip that holds the name now; a clip given itself stays.
KVActionColorTarget* ThisTarget(KVRenderActionContext& context)
{
    KVRenderActionColor* self = ThisColor(context);
    if (!self)
        return nullptr;
    if (KVRenderActionVariable* target = self->FindMember(KVString(u"target"));
        target && target->GetValue().Dereference()->IsString())
        self->SetTarget(ColorClip(context, target->GetValue()));
    return self->GetTarget();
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

// Color(target): a movie clip on the stage, given or named by a path. The argument stays on the
// object as its "target", hidden and fixed.
void ColorConstruct(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject target = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionColor* self = ThisColor(context);
    if (!self)
        return;
    self->SetMember(KVString(u"target"), target, kMemberHidden | kMemberPermanent | kMemberReadOnly | kMemberForce);
    if (KVRenderActionObject* clip = ColorClip(context, target))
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

// Color.prototype.setRGB(0xRRGGBB): multipliers 0, the addends from the value taken as a 32-bit
// integer (no value reads as 0, black); alpha stays.
void ColorSetRGB(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVActionColorTarget* target = ThisTarget(context);
    if (!target)
        return;
    auto rgb = static_cast<uint32_t>(WrapToInt32(context.ToNumber(value)));
    KVRenderColorTransform& cx = target->GetScriptColorTransform();
    cx.redMul = cx.greenMul = cx.blueMul = 0;
    cx.redAdd = static_cast<int32_t>((rgb >> 16) & 255);
    cx.greenAdd = static_cast<int32_t>((rgb >> 8) & 255);
    cx.blueAdd = static_cast<int32_t>(rgb & 255);
    Commit(*target);
}

// Color.prototype.setTransform(object): each member the object holds itself sets one field; one
// its prototypes hold is passed over.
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
            if (!object->HasMember(KVString(member.name)) || !object->GetMember(KVString(member.name), field))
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
