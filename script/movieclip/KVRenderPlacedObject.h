// The display object a placed definition makes, shared by clips and buttons placing their children.
#pragma once

#include "core/undo/KVRef.h"

class KVRenderActionDisplayObject;
class KVRenderActionMovieClip;
class KVRenderDefinition;
class KVRenderDictionary;
class KVRenderer;
class KVRenderPlaceObject;

// A new object of the kind the definition asks for: a movie clip for a sprite (or for no
// definition, an empty clip), a button, a video, a text field, else a plain display object.
// clip is set to the new object when it is a movie clip, else to null.
KVRef<KVRenderActionDisplayObject> CreatePlacedObject(KVRenderer& player, KVRenderActionDisplayObject* parent,
                                                      const KVRenderPlaceObject& placement,
                                                      KVRenderDictionary* dictionary,
                                                      const KVRenderDefinition* definition,
                                                      KVRenderActionMovieClip*& clip);
