// The easing natives of Math ("KVLinearTween", "KVEaseInQuad" ...) and the Math extension's allocator.
#include "presentation/extensions/KVRenderActionMathEx.h"

#include "presentation/extensions/KVEasingFunction.h"
#include "presentation/extensions/KVExtensionSupport.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"

namespace {

// Math.KVEase...(t, b, c, d[, a[, p]]): the equation of the given arguments, this ignored.
template <KVEasingFunction Equation, int Wanted>
void EaseNative(KVRenderActionContext& context, int argumentCount)
{
    double v[6] = {kActionNaN, kActionNaN, kActionNaN, kActionNaN, kActionNaN, kActionNaN};
    PopNumberArguments(context, argumentCount, Wanted, v);
    context.GetStack().PushNumber(Equation(v[0], v[1], v[2], v[3], v[4], v[5]));
}

constexpr uint16_t F = kExtensionMemberFlags;

// The quint family has no native.
constexpr KVActionMethodEntry kMathExMethods[] = {
    {u"KVLinearTween", EaseNative<EaseLinear, 4>, F},
    {u"KVEaseInQuad", EaseNative<EaseInQuad, 4>, F},
    {u"KVEaseOutQuad", EaseNative<EaseOutQuad, 4>, F},
    {u"KVEaseInOutQuad", EaseNative<EaseInOutQuad, 4>, F},
    {u"KVEaseInCubic", EaseNative<EaseInCubic, 4>, F},
    {u"KVEaseOutCubic", EaseNative<EaseOutCubic, 4>, F},
    {u"KVEaseInOutCubic", EaseNative<EaseInOutCubic, 4>, F},
    {u"KVEaseInQuart", EaseNative<EaseInQuart, 4>, F},
    {u"KVEaseOutQuart", EaseNative<EaseOutQuart, 4>, F},
    {u"KVEaseInOutQuart", EaseNative<EaseInOutQuart, 4>, F},
    {u"KVEaseInSine", EaseNative<EaseInSine, 4>, F},
    {u"KVEaseOutSine", EaseNative<EaseOutSine, 4>, F},
    {u"KVEaseInOutSine", EaseNative<EaseInOutSine, 4>, F},
    {u"KVEaseInExpo", EaseNative<EaseInExpo, 4>, F},
    {u"KVEaseOutExpo", EaseNative<EaseOutExpo, 4>, F},
    {u"KVEaseInOutExpo", EaseNative<EaseInOutExpo, 4>, F},
    {u"KVEaseInCirc", EaseNative<EaseInCirc, 4>, F},
    {u"KVEaseOutCirc", EaseNative<EaseOutCirc, 4>, F},
    {u"KVEaseInOutCirc", EaseNative<EaseInOutCirc, 4>, F},
    {u"KVEaseInElastic", EaseNative<EaseInElastic, 6>, F},
    {u"KVEaseOutElastic", EaseNative<EaseOutElastic, 6>, F},
    {u"KVEaseInOutElastic", EaseNative<EaseInOutElastic, 6>, F},
    // The overshoot s reaches the equation as its a.
    {u"KVEaseInBack", EaseNative<EaseInBack, 5>, F},
    {u"KVEaseOutBack", EaseNative<EaseOutBack, 5>, F},
    {u"KVEaseInOutBack", EaseNative<EaseInOutBack, 5>, F},
    {u"KVEaseInBounce", EaseNative<EaseInBounce, 4>, F},
    {u"KVEaseOutBounce", EaseNative<EaseOutBounce, 4>, F},
    {u"KVEaseInOutBounce", EaseNative<EaseInOutBounce, 4>, F},
};

} // namespace

void KVRenderActionMathEx::Allocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRuntime& runtime = context.GetRuntime();
    KVActionRef math = runtime.Create<KVRenderActionMathEx>();
    LinkToGlobalClass(runtime, *math, u"__KVMath");
    context.GetStack().PushReference(math.get());
}

void KVRenderActionMathEx::RegisterMethods(KVRenderActionObject& target)
{
    InstallMethods(target, kMathExMethods);
}
