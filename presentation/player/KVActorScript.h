// Calls between the player and theme script: methods called only when they are script
// functions, the object form of setInterval and the report of a finished sequence action.
#pragma once

#include <vector>

#include "script/value/KVRenderActionObject.h"

class KVActionRuntime;
class KVRenderActionMovieClip;

namespace KVActorScript {

// Calls object.name() when the member is a function; false otherwise.
bool CallIfFunction(KVActionRuntime& runtime, KVRenderActionObject& object, const char16_t* name);
// Calls object.name(argument, flag) when the member is a script or native function.
bool CallMethod(KVActionRuntime& runtime, KVRenderActionObject& object, const KVString& name,
                const KVRenderActionObject& argument, bool flag, KVRenderActionObject* result = nullptr);
// setInterval(object, method, period, arguments...): the id in `id`.
void SetMethodInterval(KVActionRuntime& runtime, KVRenderActionObject& object, const char16_t* method, double period,
                       const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject& id);
// _root.mPresentationMovieClip.KVSequenceCallback(clip, variables), when both exist.
void NotifySequenceCallback(KVActionRuntime& runtime, KVRenderActionMovieClip& clip,
                            const KVRenderActionObject& variables);
// The analysis marker: a String object "__KVAnalyzing__" carrying "mActionID" -1 and
// "__KVActionName__", so that theme code comparing its variables with the text recognises it and
// can still read which action runs.
KVRenderActionObject MakeAnalysisMarker(KVActionRuntime& runtime, const KVString& action);
// The actor's sequence method run with a fresh analysis marker instead of variables; the marker,
// or undefined when the actor has no such method.
KVRenderActionObject AnalyzeAction(KVActionRuntime& runtime, KVRenderActionMovieClip& clip, const KVString& action,
                                   bool jump);
// The walk over the named clips inside an actor: movie clips the player did not name itself and
// whose symbol has a class name. From GetFirstNamedClip(actor), GetNextNamedClip(actor, last)
// visits in display-list order the named clips that hold no further named clip; null at the end.
KVRenderActionMovieClip* GetFirstNamedClip(KVRenderActionMovieClip& clip);
KVRenderActionMovieClip* GetNextNamedClip(KVRenderActionMovieClip& root, KVRenderActionMovieClip* current);
// A member as a movie clip, or null.
KVRenderActionMovieClip* ClipMember(KVRenderActionObject& object, const KVString& name);
KVRenderActionMovieClip* AsMovieClip(const KVRenderActionObject& value);

} // namespace KVActorScript
