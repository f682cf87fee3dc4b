// How the mixer sees the script objects that own sounds: their parents, and whether they are
// buttons (whose sounds stop and scale apart from their clip's).
#pragma once

class KVRenderActionObject;

namespace kvsound {

// The display object's parent, or null (a clip answers through its script-runtime interface).
KVRenderActionObject* OwnerParent(KVRenderActionObject* owner);
bool IsButtonOwner(const KVRenderActionObject* owner);
// True when ancestor lies strictly above object.
bool OwnerLiesBelow(KVRenderActionObject* object, KVRenderActionObject* ancestor);

} // namespace kvsound
