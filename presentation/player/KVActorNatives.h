// The natives the presentation player gives theme script: the actor methods and the presentation
// clip's methods on MovieClip.prototype, and the classes "__KVMovieClip" and "__KVActor".
#pragma once

class KVActionRuntime;
class KVRenderActionObject;

namespace KVActorNatives {

// The actor natives ("KVAddActorInterval" ... "KVCallSequenceCallback") on a prototype.
void RegisterActorMethods(KVRenderActionObject& prototype);
// The presentation natives ("KVSequenceCallback" ... "KVIgnoreMouseClick") on a prototype.
void RegisterPresentationMethods(KVRenderActionObject& prototype);
// "__KVMovieClip" and "__KVActor", both inheriting MovieClip.prototype.
void DefineActorClasses(KVActionRuntime& runtime);

} // namespace KVActorNatives
