// The 31 easing equations and the lookup of one by its equation and ease names.
#include "presentation/extensions/KVEasingFunction.h"

#include <cmath>

#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionType.h"

namespace {

// The single-precision values widened: tweens made by published movies and previews must agree
// to the last bit with what the equations always computed.
constexpr double kPi = 3.1415927410125732;
constexpr double kHalfPi = 1.5707963705062866;
constexpr double kTwoPi = 6.2831854820251465;

constexpr double kBackOvershoot = 1.70158;
constexpr double kBackInOutOvershoot = 1.5;
constexpr double kBounce = 7.5625;

double Square(double x) { return x * x; }
double Cube(double x) { return x * x * x; }
double Fourth(double x) { return x * x * x * x; }
double Fifth(double x) { return x * x * x * x * x; }

// The "half" variants' time: t over the product 0.5 d.
double Half(double t, double d) { return t / (0.5 * d); }

double Exp2(double x) { return std::pow(2.0, x); }

// Amplitude and phase shift of the elastic equations; a period of exactly 0 takes its default
// before this runs. A missing amplitude (NaN) lies below |c| and so takes c.
void ElasticShape(double c, double p, double& a, double& s)
{
    if (a < std::fabs(c)) {
        a = c;
        s = p * 0.25;
    } else {
        s = (p / kTwoPi) * std::asin(c / a);
    }
}

double Overshoot(double a, double fallback)
{
    return IsActionNaN(a) ? fallback : a;
}

} // namespace

double EaseLinear(double t, double b, double c, double d, double, double)
{
    return c * (t / d) + b;
}

double EaseInQuad(double t, double b, double c, double d, double, double)
{
    return c * Square(t / d) + b;
}

double EaseOutQuad(double t, double b, double c, double d, double, double)
{
    double u = t / d;
    return -c * u * (u - 2) + b;
}

double EaseInOutQuad(double t, double b, double c, double d, double, double)
{
    double w = Half(t, d);
    if (w < 1)
        return (c / 2) * Square(w) + b;
    double v = w - 1;
    return -(c / 2) * (v * (v - 2) - 1) + b;
}

double EaseInCubic(double t, double b, double c, double d, double, double)
{
    return c * Cube(t / d) + b;
}

double EaseOutCubic(double t, double b, double c, double d, double, double)
{
    return c * (Cube(t / d - 1) + 1) + b;
}

double EaseInOutCubic(double t, double b, double c, double d, double, double)
{
    double w = Half(t, d);
    if (w < 1)
        return (c / 2) * Cube(w) + b;
    return (c / 2) * (Cube(w - 2) + 2) + b;
}

double EaseInQuart(double t, double b, double c, double d, double, double)
{
    return c * Fourth(t / d) + b;
}

double EaseOutQuart(double t, double b, double c, double d, double, double)
{
    return c * (1 - Fourth(t / d - 1)) + b;
}

double EaseInOutQuart(double t, double b, double c, double d, double, double)
{
    double w = Half(t, d);
    if (w < 1)
        return (c / 2) * Fourth(w) + b;
    return b - (c / 2) * (Fourth(w - 2) - 2);
}

double EaseInQuint(double t, double b, double c, double d, double, double)
{
    return c * Fifth(t / d) + b;
}

double EaseOutQuint(double t, double b, double c, double d, double, double)
{
    return c * (Fifth(t / d - 1) + 1) + b;
}

double EaseInOutQuint(double t, double b, double c, double d, double, double)
{
    double w = Half(t, d);
    if (w < 1)
        return (c / 2) * Fifth(w) + b;
    return (c / 2) * (Fifth(w - 2) + 2) + b;
}

double EaseInSine(double t, double b, double c, double d, double, double)
{
    return c - c * std::cos(t / d * kHalfPi) + b;
}

double EaseOutSine(double t, double b, double c, double d, double, double)
{
    return c * std::sin(t / d * kHalfPi) + b;
}

double EaseInOutSine(double t, double b, double c, double d, double, double)
{
    return b - (c / 2) * (std::cos(t * kPi / d) - 1);
}

double EaseInExpo(double t, double b, double c, double d, double, double)
{
    if (t == 0)
        return b;
    return c * Exp2(10 * (t / d - 1)) + b;
}

double EaseOutExpo(double t, double b, double c, double d, double, double)
{
    if (t == d)
        return b + c;
    return c * (1 - Exp2(-10 * t / d)) + b;
}

double EaseInOutExpo(double t, double b, double c, double d, double, double)
{
    if (t == 0)
        return b;
    if (t == d)
        return b + c;
    double w = Half(t, d);
    if (w < 1)
        return (c / 2) * Exp2(10 * (w - 1)) + b;
    return (c / 2) * (2 - Exp2(-10 * (w - 1))) + b;
}

double EaseInCirc(double t, double b, double c, double d, double, double)
{
    return b - c * (std::sqrt(1 - Square(t / d)) - 1);
}

double EaseOutCirc(double t, double b, double c, double d, double, double)
{
    return c * std::sqrt(1 - Square(t / d - 1)) + b;
}

double EaseInOutCirc(double t, double b, double c, double d, double, double)
{
    double w = Half(t, d);
    if (w < 1)
        return b - (c / 2) * (std::sqrt(1 - Square(w)) - 1);
    return (c / 2) * (std::sqrt(1 - Square(w - 2)) + 1) + b;
}

double EaseInElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    double u = t / d;
    if (u == 1)
        return b + c;
    if (p == 0)
        p = 0.3 * d;
    double s = 0;
    ElasticShape(c, p, a, s);
    return b - a * Exp2(10 * (u - 1)) * std::sin(((u - 1) * d - s) * kTwoPi / p);
}

double EaseOutElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    double u = t / d;
    if (u == 1)
        return b + c;
    if (p == 0)
        p = 0.3 * d;
    double s = 0;
    ElasticShape(c, p, a, s);
    return a * Exp2(-10 * u) * std::sin((u * d - s) * kTwoPi / p) + c + b;
}

double EaseInOutElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    double w = t / (d / 2);
    if (w == 2)
        return b + c;
    if (p == 0)
        p = 0.44999999999999996 * d; // 0.3 * 1.5 as a double
    double s = 0;
    ElasticShape(c, p, a, s);
    double v = w - 1;
    if (w < 1)
        return b - 0.5 * a * Exp2(10 * v) * std::sin((v * d - s) * kTwoPi / p);
    return a * Exp2(-10 * v) * std::sin((v * d - s) * kTwoPi / p) * 0.5 + c + b;
}

double EaseInBack(double t, double b, double c, double d, double a, double)
{
    double s = Overshoot(a, kBackOvershoot);
    double u = t / d;
    return c * Square(u) * ((s + 1) * u - s) + b;
}

double EaseOutBack(double t, double b, double c, double d, double a, double)
{
    double s = Overshoot(a, kBackOvershoot);
    double v = t / d - 1;
    return c * (Square(v) * ((s + 1) * v + s) + 1) + b;
}

double EaseInOutBack(double t, double b, double c, double d, double a, double)
{
    double s = Overshoot(a, kBackInOutOvershoot) * 1.525;
    double w = Half(t, d);
    if (w < 1)
        return (c / 2) * Square(w) * ((s + 1) * w - s) + b;
    double v = w - 2;
    return (c / 2) * (Square(v) * ((s + 1) * v + s) + 2) + b;
}

double EaseOutBounce(double t, double b, double c, double d, double, double)
{
    double u = t / d;
    if (u < 1 / 2.75)
        return c * (kBounce * Square(u)) + b;
    if (u < 2 / 2.75) {
        double v = u - 1.5 / 2.75;
        return c * (kBounce * Square(v) + 0.75) + b;
    }
    if (u < 2.5 / 2.75) {
        double v = u - 2.25 / 2.75;
        return c * (kBounce * Square(v) + 0.9375) + b;
    }
    double v = u - 2.625 / 2.75;
    return c * (kBounce * Square(v) + 0.984375) + b;
}

double EaseInBounce(double t, double b, double c, double d, double a, double p)
{
    return c - EaseOutBounce(d - t, 0, c, d, a, p) + b;
}

double EaseInOutBounce(double t, double b, double c, double d, double a, double p)
{
    if (t < d / 2)
        return EaseInBounce(2 * t, 0, c, d, a, p) * 0.5 + b;
    return EaseOutBounce(2 * t - d, 0, c, d, a, p) * 0.5 + c * 0.5 + b;
}

namespace {

struct EasingFamily {
    const char16_t* name;
    KVEasingFunction in;
    KVEasingFunction out;
    KVEasingFunction inOut;
};

constexpr EasingFamily kFamilies[] = {
    {u"Quad", EaseInQuad, EaseOutQuad, EaseInOutQuad},
    {u"Cubic", EaseInCubic, EaseOutCubic, EaseInOutCubic},
    {u"Quart", EaseInQuart, EaseOutQuart, EaseInOutQuart},
    {u"Quint", EaseInQuint, EaseOutQuint, EaseInOutQuint},
    {u"Sine", EaseInSine, EaseOutSine, EaseInOutSine},
    {u"Expo", EaseInExpo, EaseOutExpo, EaseInOutExpo},
    {u"Circ", EaseInCirc, EaseOutCirc, EaseInOutCirc},
    {u"Elastic", EaseInElastic, EaseOutElastic, EaseInOutElastic},
    {u"Back", EaseInBack, EaseOutBack, EaseInOutBack},
    {u"Bounce", EaseInBounce, EaseOutBounce, EaseInOutBounce},
};

} // namespace

KVEasingFunction LookupEasingFunction(const KVString& equation, const KVString& ease)
{
    for (const EasingFamily& family : kFamilies) {
        if (!EqualsIgnoringCase(equation, family.name))
            continue;
        if (EqualsIgnoringCase(ease, u"In"))
            return family.in;
        if (EqualsIgnoringCase(ease, u"Out"))
            return family.out;
        if (EqualsIgnoringCase(ease, u"InOut"))
            return family.inOut;
        break;
    }
    return EaseLinear;
}
