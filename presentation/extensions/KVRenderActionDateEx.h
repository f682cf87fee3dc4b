// The player's Date extension: differences between dates, comparison, leap years, English day and
// month names, month lengths and texts for the moment a week, day, hour, minute or second later.
#pragma once

#include "script/library/KVRenderActionDate.h"

class KVRenderActionContext;

class KVRenderActionDateEx : public KVRenderActionDate {
public:
    // The "allocator" of Date in the player: a Date linked to Date.prototype; the Date
    // constructor then sets its value.
    static void Allocate(KVRenderActionContext& context, int argumentCount);
    // Puts the 22 natives ("KVMilliDiff" ... "KVGetYearDay") on an object.
    static void RegisterMethods(KVRenderActionObject& target);
    // ceil(((time of date - time of other) + 1000) / 1000): the span the difference natives build on.
    static double SecondSpan(const KVRenderActionDate& date, const KVRenderActionDate& other);
};
