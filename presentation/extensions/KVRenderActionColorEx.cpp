// The Color natives "KVReset" ... "KVGetBlueOffset" and the Color extension's allocator. Multipliers
// are read and written in percent (stored 8.8); all arithmetic is signed 32-bit with wrap-around.
#include "presentation/extensions/KVRenderActionColorEx.h"

#include <climits>
#include <cstdint>

#include "presentation/extensions/KVExtensionSupport.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/library/KVActionColorTarget.h"
#include "script/value/KVActionConversions.h"
#include "swf/model/KVRenderColorTransform.h"

namespace {

using Transform = KVRenderColorTransform;
using Field = int32_t Transform::*;

int32_t Mul(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} * b); }
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} - b); }

// Integer division toward zero. A zero divisor gives 0: the tint getters divide by the tint
// percentage, which is 0 whenever no tint is set (after "KVReset", for one), and an untinted
// clip has no tint colour to report.
int32_t Div(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    if (a == INT32_MIN && b == -1)
        return INT32_MIN;
    return a / b;
}

int32_t ToStored(int32_t percent) { return Div(Mul(percent, 256), 100); }
int32_t ToPercent(int32_t stored) { return static_cast<int32_t>((int64_t{stored} * 100) >> 8); }

void SetMultipliers(Transform& cx, int32_t percent)
{
    cx.redMul = cx.greenMul = cx.blueMul = ToStored(percent);
}

void SetOffsets(Transform& cx, int32_t offset)
{
    cx.redAdd = cx.greenAdd = cx.blueAdd = offset;
}

KVActionColorTarget* ThisTarget(KVRenderActionContext& context)
{
    auto* self = dynamic_cast<KVRenderActionColor*>(context.GetThisOfType(kActionColor));
    return self ? self->GetTarget() : nullptr;
}

void Commit(KVActionColorTarget& target)
{
    target.GetScriptColorTransform().UpdateIdentityFlag();
    target.CommitScriptColorTransform();
}

// A setter's call: the target and its first N arguments, still unconverted (missing ones
// undefined); surplus arguments are dropped. given counts the arguments that were passed.
template <int N>
struct SetterCall {
    SetterCall(KVRenderActionContext& context, int argumentCount) : target(ThisTarget(context)), given(argumentCount)
    {
        for (KVRenderActionObject& value : values)
            value = context.PopArgument(argumentCount);
        context.PopArguments(argumentCount);
    }

    // Argument i through ToNumber truncated to 32 bits; 0 when it was not passed.
    int32_t Integer(KVRenderActionContext& context, int i) const
    {
        return i < given ? ToInteger32(context, values[i]) : 0;
    }

    uint32_t Low32(KVRenderActionContext& context, int i) const { return i < given ? ToLow32(context, values[i]) : 0; }

    KVActionColorTarget* target;
    int given;
    KVRenderActionObject values[N];
};

// A getter's target; its arguments are dropped.
KVActionColorTarget* TakeGetter(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    return ThisTarget(context);
}

// A setter of one value for the transform: the change, then the commit.
template <int N, class Apply>
void RunSetter(KVRenderActionContext& context, int argumentCount, Apply&& apply)
{
    SetterCall<N> call(context, argumentCount);
    if (!call.target)
        return;
    apply(call, call.target->GetScriptColorTransform());
    Commit(*call.target);
}

void PushObject(KVRenderActionContext& context, std::initializer_list<std::pair<const char16_t*, int32_t>> members)
{
    KVActionRef object = context.GetRuntime().NewObject();
    for (const auto& [name, value] : members)
        object->SetMember(KVString(name), KVRenderActionObject(value), 0);
    context.GetStack().PushReference(object.get());
}

// Color.prototype.KVReset
void ColorReset(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<0>(context, argumentCount, [](auto&, Transform& cx) {
        SetMultipliers(cx, 100);
        SetOffsets(cx, 0);
    });
}

void SetOffsetsFromRGB(Transform& cx, uint32_t rgb)
{
    cx.redAdd = static_cast<int32_t>((rgb >> 16) & 255);
    cx.greenAdd = static_cast<int32_t>((rgb >> 8) & 255);
    cx.blueAdd = static_cast<int32_t>(rgb & 255);
}

// Color.prototype.KVSetRGBStr(packed colour): the offsets; nothing without an argument.
void ColorSetRGBStr(KVRenderActionContext& context, int argumentCount)
{
    if (argumentCount <= 0)
        return;
    RunSetter<1>(context, argumentCount,
                 [&](auto& call, Transform& cx) { SetOffsetsFromRGB(cx, call.Low32(context, 0)); });
}

// Color.prototype.KVGetRGBStr: the offsets as the decimal text of rb * 65536 + gb * 256 + bb,
// which KVSetRGBStr reads back.
void ColorGetRGBStr(KVRenderActionContext& context, int argumentCount)
{
    KVActionColorTarget* target = TakeGetter(context, argumentCount);
    if (!target)
        return;
    const Transform& cx = target->GetScriptColorTransform();
    double packed = cx.redAdd * 65536.0 + cx.greenAdd * 256.0 + cx.blueAdd;
    context.GetStack().PushString(FormatActionNumber(packed));
}

// Color.prototype.KVSetRGB2(r, g, b): the low bytes become the offsets; nothing without arguments.
void ColorSetRGB2(KVRenderActionContext& context, int argumentCount)
{
    if (argumentCount <= 0)
        return;
    RunSetter<3>(context, argumentCount, [&](auto& call, Transform& cx) {
        cx.redAdd = static_cast<int32_t>(call.Low32(context, 0) & 255);
        cx.greenAdd = static_cast<int32_t>(call.Low32(context, 1) & 255);
        cx.blueAdd = static_cast<int32_t>(call.Low32(context, 2) & 255);
    });
}

// Color.prototype.KVGetRGB2: {rb, gb, bb}
void ColorGetRGB2(KVRenderActionContext& context, int argumentCount)
{
    if (KVActionColorTarget* target = TakeGetter(context, argumentCount)) {
        const Transform& cx = target->GetScriptColorTransform();
        PushObject(context, {{u"rb", cx.redAdd}, {u"gb", cx.greenAdd}, {u"bb", cx.blueAdd}});
    }
}

// Color.prototype.KVSetBrightness(b): -100 darkens to black, 100 brightens to white.
void ColorSetBrightness(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<1>(context, argumentCount, [&](auto& call, Transform& cx) {
        int32_t b = call.Integer(context, 0);
        int32_t magnitude = b < 0 ? Sub(0, b) : b;
        SetMultipliers(cx, Sub(100, magnitude));
        SetOffsets(cx, b > 0 ? Div(Mul(b, 256), 100) : 0);
    });
}

// Color.prototype.KVGetBrightness
void ColorGetBrightness(KVRenderActionContext& context, int argumentCount)
{
    if (KVActionColorTarget* target = TakeGetter(context, argumentCount)) {
        const Transform& cx = target->GetScriptColorTransform();
        int32_t ra = ToPercent(cx.redMul);
        context.GetStack().PushInteger(cx.redAdd != 0 ? Sub(100, ra) : Sub(ra, 100));
    }
}

// Color.prototype.KVSetBrightOffset(o)
void ColorSetBrightOffset(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<1>(context, argumentCount, [&](auto& call, Transform& cx) { SetOffsets(cx, call.Integer(context, 0)); });
}

// Color.prototype.KVSetContrast(c)
void ColorSetContrast(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<1>(context, argumentCount, [&](auto& call, Transform& cx) {
        int32_t c = call.Integer(context, 0);
        SetMultipliers(cx, c);
        SetOffsets(cx, Sub(128, Div(Mul(c, 128), 100)));
    });
}

// Color.prototype.KVSetTint(r, g, b, percent)
void ColorSetTint(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<4>(context, argumentCount, [&](auto& call, Transform& cx) {
        int32_t percent = call.Integer(context, 3);
        SetMultipliers(cx, Sub(100, percent));
        cx.redAdd = Div(Mul(percent, call.Integer(context, 0)), 100);
        cx.greenAdd = Div(Mul(percent, call.Integer(context, 1)), 100);
        cx.blueAdd = Div(Mul(percent, call.Integer(context, 2)), 100);
    });
}

// The tint colour a channel's offset stands for at the percentage (0 without a tint).
int32_t TintChannel(int32_t offset, int32_t percent)
{
    return Div(Mul(offset, 100), percent);
}

// Color.prototype.KVGetTint: {percent, r, g, b}
void ColorGetTint(KVRenderActionContext& context, int argumentCount)
{
    if (KVActionColorTarget* target = TakeGetter(context, argumentCount)) {
        const Transform& cx = target->GetScriptColorTransform();
        int32_t percent = Sub(100, ToPercent(cx.redMul));
        PushObject(context, {{u"percent", percent},
                             {u"r", TintChannel(cx.redAdd, percent)},
                             {u"g", TintChannel(cx.greenAdd, percent)},
                             {u"b", TintChannel(cx.blueAdd, percent)}});
    }
}

// Color.prototype.KVSetTint2(rgb, percent): the channel products in unsigned arithmetic.
void ColorSetTint2(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<2>(context, argumentCount, [&](auto& call, Transform& cx) {
        uint32_t rgb = call.Low32(context, 0);
        int32_t percent = call.Integer(context, 1);
        auto scaled = [&](uint32_t channel) {
            return static_cast<int32_t>(channel * static_cast<uint32_t>(percent) / 100u);
        };
        SetMultipliers(cx, Sub(100, percent));
        cx.redAdd = scaled((rgb >> 16) & 255);
        cx.greenAdd = scaled((rgb >> 8) & 255);
        cx.blueAdd = scaled(rgb & 255);
    });
}

// Color.prototype.KVGetTint2: {percent, rgb}, the channels not masked.
void ColorGetTint2(KVRenderActionContext& context, int argumentCount)
{
    if (KVActionColorTarget* target = TakeGetter(context, argumentCount)) {
        const Transform& cx = target->GetScriptColorTransform();
        int32_t percent = Sub(100, ToPercent(cx.redMul));
        uint32_t rgb = (static_cast<uint32_t>(TintChannel(cx.redAdd, percent)) << 16) +
                       (static_cast<uint32_t>(TintChannel(cx.greenAdd, percent)) << 8) +
                       static_cast<uint32_t>(TintChannel(cx.blueAdd, percent));
        PushObject(context, {{u"percent", percent}, {u"rgb", static_cast<int32_t>(rgb)}});
    }
}

// Color.prototype.KVSetTintOffset(r, g, b)
void ColorSetTintOffset(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<3>(context, argumentCount, [&](auto& call, Transform& cx) {
        cx.redAdd = call.Integer(context, 0);
        cx.greenAdd = call.Integer(context, 1);
        cx.blueAdd = call.Integer(context, 2);
    });
}

// Color.prototype.KVGetTintOffset: {r, g, b}
void ColorGetTintOffset(KVRenderActionContext& context, int argumentCount)
{
    if (KVActionColorTarget* target = TakeGetter(context, argumentCount)) {
        const Transform& cx = target->GetScriptColorTransform();
        PushObject(context, {{u"r", cx.redAdd}, {u"g", cx.greenAdd}, {u"b", cx.blueAdd}});
    }
}

// Color.prototype.KVInvert: applied twice it gives back the transform.
void ColorInvert(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<0>(context, argumentCount, [](auto&, Transform& cx) {
        cx.redMul = Sub(0, cx.redMul);
        cx.greenMul = Sub(0, cx.greenMul);
        cx.blueMul = Sub(0, cx.blueMul);
        cx.redAdd = Sub(255, cx.redAdd);
        cx.greenAdd = Sub(255, cx.greenAdd);
        cx.blueAdd = Sub(255, cx.blueAdd);
    });
}

// Color.prototype.KVSetNegative(p): 100 is the full negative.
void ColorSetNegative(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<1>(context, argumentCount, [&](auto& call, Transform& cx) {
        int32_t p = call.Integer(context, 0);
        SetMultipliers(cx, Mul(Sub(50, p), 2));
        SetOffsets(cx, Div(Mul(p, 255), 100));
    });
}

// Color.prototype.KVGetNegative
void ColorGetNegative(KVRenderActionContext& context, int argumentCount)
{
    if (KVActionColorTarget* target = TakeGetter(context, argumentCount))
        context.GetStack().PushInteger(Div(Mul(target->GetScriptColorTransform().redAdd, 100), 255));
}

// One offset: KVSetRed, KVSetRedOffset and their kin.
template <Field Offset>
void ColorSetOffset(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<1>(context, argumentCount, [&](auto& call, Transform& cx) { cx.*Offset = call.Integer(context, 0); });
}

template <Field Offset>
void ColorGetOffset(KVRenderActionContext& context, int argumentCount)
{
    if (KVActionColorTarget* target = TakeGetter(context, argumentCount))
        context.GetStack().PushInteger(target->GetScriptColorTransform().*Offset);
}

// One multiplier in percent: KVSetRedPercent and its kin.
template <Field Multiplier>
void ColorSetPercent(KVRenderActionContext& context, int argumentCount)
{
    RunSetter<1>(context, argumentCount,
                 [&](auto& call, Transform& cx) { cx.*Multiplier = ToStored(call.Integer(context, 0)); });
}

template <Field Multiplier>
void ColorGetPercent(KVRenderActionContext& context, int argumentCount)
{
    if (KVActionColorTarget* target = TakeGetter(context, argumentCount))
        context.GetStack().PushInteger(ToPercent(target->GetScriptColorTransform().*Multiplier));
}

constexpr uint16_t F = kExtensionMemberFlags;

constexpr KVActionMethodEntry kColorExMethods[] = {
    {u"KVReset", ColorReset, F},
    {u"KVSetRGBStr", ColorSetRGBStr, F},
    {u"KVGetRGBStr", ColorGetRGBStr, F},
    {u"KVSetRGB2", ColorSetRGB2, F},
    {u"KVGetRGB2", ColorGetRGB2, F},
    {u"KVSetBrightness", ColorSetBrightness, F},
    {u"KVGetBrightness", ColorGetBrightness, F},
    {u"KVSetBrightOffset", ColorSetBrightOffset, F},
    {u"KVGetBrightOffset", ColorGetOffset<&Transform::redAdd>, F},
    {u"KVSetContrast", ColorSetContrast, F},
    {u"KVGetContrast", ColorGetPercent<&Transform::redMul>, F},
    {u"KVSetTint", ColorSetTint, F},
    {u"KVGetTint", ColorGetTint, F},
    {u"KVSetTint2", ColorSetTint2, F},
    {u"KVGetTint2", ColorGetTint2, F},
    {u"KVSetTintOffset", ColorSetTintOffset, F},
    {u"KVGetTintOffset", ColorGetTintOffset, F},
    {u"KVInvert", ColorInvert, F},
    {u"KVSetNegative", ColorSetNegative, F},
    {u"KVGetNegative", ColorGetNegative, F},
    {u"KVSetRed", ColorSetOffset<&Transform::redAdd>, F},
    {u"KVGetRed", ColorGetOffset<&Transform::redAdd>, F},
    {u"KVSetGreen", ColorSetOffset<&Transform::greenAdd>, F},
    {u"KVGetGreen", ColorGetOffset<&Transform::greenAdd>, F},
    {u"KVSetBlue", ColorSetOffset<&Transform::blueAdd>, F},
    {u"KVGetBlue", ColorGetOffset<&Transform::blueAdd>, F},
    {u"KVSetRedPercent", ColorSetPercent<&Transform::redMul>, F},
    {u"KVGetRedPercent", ColorGetPercent<&Transform::redMul>, F},
    {u"KVSetGreenPercent", ColorSetPercent<&Transform::greenMul>, F},
    {u"KVGetGreenPercent", ColorGetPercent<&Transform::greenMul>, F},
    {u"KVSetBluePercent", ColorSetPercent<&Transform::blueMul>, F},
    {u"KVGetBluePercent", ColorGetPercent<&Transform::blueMul>, F},
    {u"KVSetRedOffset", ColorSetOffset<&Transform::redAdd>, F},
    {u"KVGetRedOffset", ColorGetOffset<&Transform::redAdd>, F},
    {u"KVSetGreenOffset", ColorSetOffset<&Transform::greenAdd>, F},
    {u"KVGetGreenOffset", ColorGetOffset<&Transform::greenAdd>, F},
    {u"KVSetBlueOffset", ColorSetOffset<&Transform::blueAdd>, F},
    {u"KVGetBlueOffset", ColorGetOffset<&Transform::blueAdd>, F},
};

} // namespace

void KVRenderActionColorEx::Allocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRuntime& runtime = context.GetRuntime();
    KVActionRef color = runtime.Create<KVRenderActionColorEx>();
    LinkToGlobalClass(runtime, *color, u"Color");
    context.GetStack().PushReference(color.get());
}

void KVRenderActionColorEx::RegisterMethods(KVRenderActionObject& target)
{
    InstallMethods(target, kColorExMethods);
}
