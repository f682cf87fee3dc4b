// The Math object: its constants and functions as tables; every function passes the NaN value through.
#include <cmath>

#include "core/pixels/KVCompositeKernels.h"
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionMath.h"

namespace {

void MathAbs(KVRenderActionContext& context, int argumentCount);
void MathAcos(KVRenderActionContext& context, int argumentCount);
void MathAsin(KVRenderActionContext& context, int argumentCount);
void MathAtan(KVRenderActionContext& context, int argumentCount);
void MathAtan2(KVRenderActionContext& context, int argumentCount);
void MathCeil(KVRenderActionContext& context, int argumentCount);
void MathCos(KVRenderActionContext& context, int argumentCount);
void MathExp(KVRenderActionContext& context, int argumentCount);
void MathFloor(KVRenderActionContext& context, int argumentCount);
void MathLog(KVRenderActionContext& context, int argumentCount);
void MathMax(KVRenderActionContext& context, int argumentCount);
void MathMin(KVRenderActionContext& context, int argumentCount);
void MathPow(KVRenderActionContext& context, int argumentCount);
void MathRandom(KVRenderActionContext& context, int argumentCount);
void MathRound(KVRenderActionContext& context, int argumentCount);
void MathSin(KVRenderActionContext& context, int argumentCount);
void MathSqrt(KVRenderActionContext& context, int argumentCount);
void MathTan(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMethods[] = {
    {u"abs", MathAbs, kMemberBuiltIn},     {u"acos", MathAcos, kMemberBuiltIn},
    {u"asin", MathAsin, kMemberBuiltIn},   {u"atan", MathAtan, kMemberBuiltIn},
    {u"atan2", MathAtan2, kMemberBuiltIn}, {u"ceil", MathCeil, kMemberBuiltIn},
    {u"cos", MathCos, kMemberBuiltIn},     {u"exp", MathExp, kMemberBuiltIn},
    {u"floor", MathFloor, kMemberBuiltIn}, {u"log", MathLog, kMemberBuiltIn},
    {u"max", MathMax, kMemberBuiltIn},     {u"min", MathMin, kMemberBuiltIn},
    {u"pow", MathPow, kMemberBuiltIn},     {u"random", MathRandom, kMemberBuiltIn},
    {u"round", MathRound, kMemberBuiltIn}, {u"sin", MathSin, kMemberBuiltIn},
    {u"sqrt", MathSqrt, kMemberBuiltIn},   {u"tan", MathTan, kMemberBuiltIn},
};

// Written with 15 significant digits: each is the double nearest that decimal.
constexpr struct {
    const char16_t* name;
    double value;
} kConstants[] = {
    {u"E", 2.71828182845905},        {u"LOG2E", 1.44269504088896}, {u"LOG10E", 0.434294481903252},
    {u"LN2", 0.693147180559945},     {u"LN10", 2.30258509299405},  {u"PI", 3.14159265358979},
    {u"SQRT1_2", 0.707106781186548}, {u"SQRT2", 1.4142135623731},
};

// The first n arguments as numbers (a missing one is NaN); the rest are dropped.
template <int N>
void PopNumbers(KVRenderActionContext& context, int argumentCount, double (&values)[N])
{
    for (double& value : values) {
        bool given = argumentCount > 0;
        KVRenderActionObject argument = context.PopArgument(argumentCount);
        value = given ? context.ToNumber(argument) : kActionNaN;
    }
    context.PopArguments(argumentCount);
}

bool IsSentinel(double value)
{
    return value == kActionNaN;
}

void Unary(KVRenderActionContext& context, int argumentCount, double (*function)(double))
{
    double x[1];
    PopNumbers(context, argumentCount, x);
    context.GetStack().PushNumber(IsSentinel(x[0]) ? kActionNaN : function(x[0]));
}

// Math.abs
void MathAbs(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::fabs(x); }); }
// Math.acos
void MathAcos(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::acos(x); }); }
// Math.asin
void MathAsin(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::asin(x); }); }
// Math.atan
void MathAtan(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::atan(x); }); }
// Math.ceil
void MathCeil(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::ceil(x); }); }
// Math.cos
void MathCos(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::cos(x); }); }
// Math.exp
void MathExp(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::exp(x); }); }
// Math.floor
void MathFloor(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::floor(x); }); }
// Math.log
void MathLog(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::log(x); }); }
// Math.sin
void MathSin(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::sin(x); }); }
// Math.tan
void MathTan(KVRenderActionContext& context, int argumentCount) { Unary(context, argumentCount, [](double x) { return std::tan(x); }); }
// Math.sqrt: negative numbers give the NaN value.
void MathSqrt(KVRenderActionContext& context, int argumentCount)
{
    Unary(context, argumentCount, [](double x) { return x < 0 ? kActionNaN : std::sqrt(x); });
}

// Math.atan2(y, x)
void MathAtan2(KVRenderActionContext& context, int argumentCount)
{
    double v[2];
    PopNumbers(context, argumentCount, v);
    context.GetStack().PushNumber(IsSentinel(v[0]) || IsSentinel(v[1]) ? kActionNaN : std::atan2(v[0], v[1]));
}

// Math.max(a, b): b unless a is greater (an unordered pair gives b).
void MathMax(KVRenderActionContext& context, int argumentCount)
{
    double v[2];
    PopNumbers(context, argumentCount, v);
    if (IsSentinel(v[0]) || IsSentinel(v[1]))
        context.GetStack().PushNumber(kActionNaN);
    else
        context.GetStack().PushNumber(v[0] > v[1] ? v[0] : v[1]);
}

// Math.min(a, b): b unless a is smaller (an unordered pair gives b).
void MathMin(KVRenderActionContext& context, int argumentCount)
{
    double v[2];
    PopNumbers(context, argumentCount, v);
    if (IsSentinel(v[0]) || IsSentinel(v[1]))
        context.GetStack().PushNumber(kActionNaN);
    else
        context.GetStack().PushNumber(v[0] < v[1] ? v[0] : v[1]);
}

// Math.pow(x, y): negative powers as the reciprocal of the positive one.
void MathPow(KVRenderActionContext& context, int argumentCount)
{
    double v[2];
    PopNumbers(context, argumentCount, v);
    if (IsSentinel(v[0]) || IsSentinel(v[1]))
        context.GetStack().PushNumber(kActionNaN);
    else if (v[1] < 0)
        context.GetStack().PushNumber(1.0 / std::pow(v[0], std::fabs(v[1])));
    else
        context.GetStack().PushNumber(std::pow(v[0], v[1]));
}

// Math.random: the shared generator over 2^31 - 1, so 1.0 itself can come.
void MathRandom(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    context.GetStack().PushNumber(static_cast<double>(NextRandom31()) / 2147483647.0);
}

// Math.round: halves away from zero, as a 32-bit integer.
void MathRound(KVRenderActionContext& context, int argumentCount)
{
    double x[1];
    PopNumbers(context, argumentCount, x);
    if (IsSentinel(x[0])) {
        context.GetStack().PushNumber(kActionNaN);
        return;
    }
    double shifted = x[0] < 0 ? x[0] - 0.5 : x[0] + 0.5;
    // Outside the 32-bit range (and for an IEEE NaN) the conversion's overflow value.
    bool inRange = shifted > -2147483649.0 && shifted < 2147483648.0;
    context.GetStack().PushInteger(inRange ? static_cast<int32_t>(shifted) : INT32_MIN);
}

} // namespace

void KVRenderActionMath::RegisterMethods(KVRenderActionObject& target)
{
    for (const auto& constant : kConstants)
        target.SetMember(KVString(constant.name), KVRenderActionObject(constant.value), kMemberBuiltIn | kMemberForce);
    InstallMethods(target, kMethods);
}

void KVRenderActionMath::Construct(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

void InstallMathClass(KVActionRuntime& runtime)
{
    KVActionRef math = runtime.Create<KVRenderActionMath>();
    if (KVRenderActionObject* objectPrototype = runtime.GetTypePrototype(kActionObject))
        math->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(objectPrototype), kMemberHidden);
    KVRenderActionMath::RegisterMethods(*math);
    runtime.GetGlobal()->SetMember(KVString(u"Math"), KVRenderActionObject::Reference(math.get()),
                                   kMemberHidden | kMemberForce);
}
