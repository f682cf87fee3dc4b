// The operators of the interpreter on script values: equality, ordering and addition.
#pragma once

#include "script/value/KVRenderActionObject.h"

class KVRenderActionContext;

// ===: the same kind and value (numbers of any numeric tag compare as numbers).
bool StrictEquals(const KVRenderActionObject& a, const KVRenderActionObject& b);
// ==: with the conversions of the movie's version (objects through valueOf).
bool LooseEquals(KVRenderActionContext& context, const KVRenderActionObject& a, const KVRenderActionObject& b);
// a < b: a boolean, or undefined when a number is NaN.
KVRenderActionObject LessThan(KVRenderActionContext& context, const KVRenderActionObject& a,
                              const KVRenderActionObject& b);
// a + b: text when either primitive is text, else a number.
KVRenderActionObject AddValues(KVRenderActionContext& context, const KVRenderActionObject& a,
                               const KVRenderActionObject& b);
// Code-unit order of two texts.
int CompareTexts(const KVString& a, const KVString& b);

// What a script reaches through an object a reference gave (which has already looked for the
// clip now at its path): a clip still gone from the stage stands for nothing (null); any other
// object for itself.
KVRenderActionObject* ReferredObject(KVRenderActionContext& context, KVRenderActionObject* object);
// A value as conversions, instanceof and call targets see it: a clip that has left the stage
// is the clip now at its path, or undefined; any other value is itself.
KVRenderActionObject LiveValue(KVRenderActionContext& context, const KVRenderActionObject& value);

// A member read by a script: the member, else what the object's __resolve function answers for
// the name. False when neither gives anything.
bool GetMemberOrResolve(KVRenderActionContext& context, const KVRenderActionObject& object,
                        const KVRenderActionObject& name, KVRenderActionObject& result);
