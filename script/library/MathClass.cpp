// The Math object: its constants and functions as tables; every function passes the NaN value through.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/pixels/KVCompositeKernels.h"
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVActionNativeTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionMath.h"

namespace {

void MathAtan2(KVRenderActionContext& context, int argumentCount);
void MathMax(KVRenderActionContext& context, int argumentCount);
void MathMin(KVRenderActionContext& context, int argumentCount);
void MathPow(KVRenderActionContext& context, int argumentCount);
void MathRandom(KVRenderActionContext& context, int argumentCount);
void MathRound(KVRenderActionContext& context, int argumentCount);

double Abs(double x);
double Acos(double x);
double Asin(double x);
double Atan(double x);
double Ceil(double x);
double Cos(double x);
double Exp(double x);
double Floor(double x);
double Log(double x);
double Sin(double x);
double Sqrt(double x);
double Tan(double x);
template <double (*Function)(double)>
void MathUnary(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMathMethods[] = {
    {u"abs", MathUnary<Abs>, kMemberBuiltIn},     {u"acos", MathUnary<Acos>, kMemberBuiltIn},
    {u"asin", MathUnary<Asin>, kMemberBuiltIn},   {u"atan", MathUnary<Atan>, kMemberBuiltIn},
    {u"atan2", MathAtan2, kMemberBuiltIn},        {u"ceil", MathUnary<Ceil>, kMemberBuiltIn},
    {u"cos", MathUnary<Cos>, kMemberBuiltIn},     {u"exp", MathUnary<Exp>, kMemberBuiltIn},
    {u"floor", MathUnary<Floor>, kMemberBuiltIn}, {u"log", MathUnary<Log>, kMemberBuiltIn},
    {u"max", MathMax, kMemberBuiltIn},            {u"min", MathMin, kMemberBuiltIn},
    {u"pow", MathPow, kMemberBuiltIn},            {u"random", MathRandom, kMemberBuiltIn},
    {u"round", MathRound, kMemberBuiltIn},        {u"sin", MathUnary<Sin>, kMemberBuiltIn},
    {u"sqrt", MathUnary<Sqrt>, kMemberBuiltIn},   {u"tan", MathUnary<Tan>, kMemberBuiltIn},
};

// Written with 15 significant digits: each is the double nearest that decimal.
constexpr struct {
    const char16_t* name;
    double value;
} kMathConstants[] = {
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

// The one-argument functions: the C library's, except that sqrt of a negative number is NaN.
double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return x < 0 ? kActionNaN : std::sqrt(x); }
double Tan(double x) { return std::tan(x); }

// Math.abs, acos, asin, atan, ceil, cos, exp, floor, log, sin, sqrt, tan
template <double (*Function)(double)>
void MathUnary(KVRenderActionContext& context, int argumentCount)
{
    Unary(context, argumentCount, Function);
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
    // With no arguments at all the identity of max, as players answer.
    if (argumentCount == 0) {
        context.GetStack().PushNumber(-std::numeric_limits<double>::infinity());
        return;
    }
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
    if (argumentCount == 0) {
        context.GetStack().PushNumber(std::numeric_limits<double>::infinity());
        return;
    }
    double v[2];
    PopNumbers(context, argumentCount, v);
    if (IsSentinel(v[0]) || IsSentinel(v[1]))
        context.GetStack().PushNumber(kActionNaN);
    else
        context.GetStack().PushNumber(v[0] < v[1] ? v[0] : v[1]);
}

// Math.pow(x, y): the C library's pow, NaN taking part as an IEEE NaN (so any x to the power 0
// is 1, and 1 to any power is 1).
void MathPow(KVRenderActionContext& context, int argumentCount)
{
    double v[2];
    PopNumbers(context, argumentCount, v);
    for (double& value : v) {
        if (IsSentinel(value))
            value = std::numeric_limits<double>::quiet_NaN();
    }
    double result = std::pow(v[0], v[1]);
    context.GetStack().PushNumber(std::isnan(result) ? kActionNaN : result);
}

// Math.random: the shared generator over 2^31 - 1, so 1.0 itself can come.
void MathRandom(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    context.GetStack().PushNumber(static_cast<double>(NextRandom31()) / 2147483647.0);
}

// Math.round: the floor of x + 0.5, so halves go up (-2.5 gives -2); a number of any size.
void MathRound(KVRenderActionContext& context, int argumentCount)
{
    double x[1];
    PopNumbers(context, argumentCount, x);
    if (IsSentinel(x[0]) || std::isnan(x[0])) {
        context.GetStack().PushNumber(kActionNaN);
        return;
    }
    context.GetStack().PushNumber(std::floor(x[0] + 0.5));
}

} // namespace

void KVRenderActionMath::RegisterMethods(KVRenderActionObject& target)
{
    for (const auto& constant : kMathConstants)
        target.SetMember(KVString(constant.name), KVRenderActionObject(constant.value), kMemberBuiltIn | kMemberForce);
    InstallMethods(target, kMathMethods);
}

void KVRenderActionMath::Construct(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

std::span<const KVActionMethodEntry> MathMethodEntries()
{
    return kMathMethods;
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
