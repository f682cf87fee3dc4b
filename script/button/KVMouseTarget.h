// Which display objects answer the pointer, under the player's pointer modes.
#pragma once

class KVRenderActionDisplayObject;

// Visible on the object and on every ancestor.
bool IsVisibleInChain(const KVRenderActionDisplayObject& object);
// The child of the nearest actor (an ancestor with a "KVActor" member) on the way up from the
// object, skipping over actors reached only through auto-named objects; the actor goes to actor.
// Null when the object is the actor itself or no actor lies above it.
KVRenderActionDisplayObject* FindActorBelow(KVRenderActionDisplayObject& object, KVRenderActionDisplayObject** actor);
// The object's "enabled" member as a boolean under its movie's version; undefined (the default)
// counts as enabled. A disabled button or clip still stands under the pointer but runs no
// pointer events and shows no hand.
bool IsPointerEnabled(KVRenderActionDisplayObject& object);
// Whether the object takes pointer transitions: buttons and clips with button handlers normally,
// every visible object in the all-objects mode, only objects inside a design element or an actor
// in those modes.
bool IsMouseTarget(KVRenderActionDisplayObject& object);
// The nearest object at or above the hit object that takes pointer transitions, or null.
KVRenderActionDisplayObject* FindMouseTarget(KVRenderActionDisplayObject* hit);
