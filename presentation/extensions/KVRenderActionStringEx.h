// The player's String extension: a slice that reads as a number when it is one, and the reading
// of "MM/DD/YYYY hh:mm:ss.mmm" texts as Dates.
#pragma once

#include "script/library/KVRenderActionString.h"

class KVRenderActionContext;

class KVRenderActionStringEx : public KVRenderActionString {
public:
    // The "allocator" of String in the player: an empty String object (its prototype comes from
    // the class that constructs it).
    static void Allocate(KVRenderActionContext& context, int argumentCount);
    // Puts "KVSlice" and "KVFormatAsDate" on an object.
    static void RegisterMethods(KVRenderActionObject& target);
};

// The number the characters first .. end - 1 of the text read as (decimal digits; what remains of
// a shorter text); NaN when end does not exceed first or the characters are no number.
double NumberAtColumns(const KVString& text, int first, int end);
