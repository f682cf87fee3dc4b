// The object under the pointer, the object the button went down on, and the button transitions
// each pointer event sends them.
#pragma once

#include <cstdint>

#include "script/value/KVRenderActionObject.h"

class KVRenderActionDisplayObject;

class KVPointerTracker {
public:
    // One pointer event. over: the object that now takes the pointer (null for none); down: the
    // button as the event leaves it; buttonChanged: the event pressed or released it; dragging: a
    // script drag runs, so only the pressed object hears the pointer come and go while held.
    //
    // With the button up, the object left rolls out and the one reached rolls over. While it is
    // held, the pressed object hears the pointer leave (drag-out) and come back (drag-over), and
    // any other object passed over hears the same. A release over the pressed object releases it;
    // elsewhere the pressed object is released outside and the object under the pointer rolls over.
    void Update(KVRenderActionDisplayObject* over, bool down, bool buttonChanged, bool dragging);

    // Null once the object has left the stage.
    KVRenderActionDisplayObject* GetHovered() const;
    KVRenderActionDisplayObject* GetPressed() const;

    // An object leaving the player is neither under the pointer nor pressed any more.
    void Forget(const KVRenderActionObject* object);
    void Clear();

private:
    KVActionRef m_hovered;
    KVActionRef m_pressed;
};
