// The easing equations of the player's tweens and their lookup by equation and ease name.
#pragma once

#include "core/string/KVString.h"

// t elapsed time, b start value, c change, d duration (t and d in one unit); a and p are the
// amplitude (or the back overshoot) and period, read only by the elastic and back equations.
using KVEasingFunction = double (*)(double t, double b, double c, double d, double a, double p);

double EaseLinear(double t, double b, double c, double d, double a, double p);
double EaseInQuad(double t, double b, double c, double d, double a, double p);
double EaseOutQuad(double t, double b, double c, double d, double a, double p);
double EaseInOutQuad(double t, double b, double c, double d, double a, double p);
double EaseInCubic(double t, double b, double c, double d, double a, double p);
double EaseOutCubic(double t, double b, double c, double d, double a, double p);
double EaseInOutCubic(double t, double b, double c, double d, double a, double p);
double EaseInQuart(double t, double b, double c, double d, double a, double p);
double EaseOutQuart(double t, double b, double c, double d, double a, double p);
double EaseInOutQuart(double t, double b, double c, double d, double a, double p);
double EaseInQuint(double t, double b, double c, double d, double a, double p);
double EaseOutQuint(double t, double b, double c, double d, double a, double p);
double EaseInOutQuint(double t, double b, double c, double d, double a, double p);
double EaseInSine(double t, double b, double c, double d, double a, double p);
double EaseOutSine(double t, double b, double c, double d, double a, double p);
double EaseInOutSine(double t, double b, double c, double d, double a, double p);
double EaseInExpo(double t, double b, double c, double d, double a, double p);
double EaseOutExpo(double t, double b, double c, double d, double a, double p);
double EaseInOutExpo(double t, double b, double c, double d, double a, double p);
double EaseInCirc(double t, double b, double c, double d, double a, double p);
double EaseOutCirc(double t, double b, double c, double d, double a, double p);
double EaseInOutCirc(double t, double b, double c, double d, double a, double p);
double EaseInElastic(double t, double b, double c, double d, double a, double p);
double EaseOutElastic(double t, double b, double c, double d, double a, double p);
double EaseInOutElastic(double t, double b, double c, double d, double a, double p);
double EaseInBack(double t, double b, double c, double d, double a, double p);
double EaseOutBack(double t, double b, double c, double d, double a, double p);
double EaseInOutBack(double t, double b, double c, double d, double a, double p);
double EaseInBounce(double t, double b, double c, double d, double a, double p);
double EaseOutBounce(double t, double b, double c, double d, double a, double p);
double EaseInOutBounce(double t, double b, double c, double d, double a, double p);

// The equation an equation name ("Linear", "Quad" ... "Bounce") and an ease name ("In", "Out",
// "InOut") select, both matched without regard to ASCII case; anything unknown gives EaseLinear.
KVEasingFunction LookupEasingFunction(const KVString& equation, const KVString& ease);
