// The Mouse object (tag 17): pointer-event listeners, and pointer visibility through the host.
#pragma once

#include "script/library/KVRenderActionListenerObject.h"

class KVActionRuntime;

class KVRenderActionMouse : public KVRenderActionListenerObject {
public:
    KVRenderActionMouse() : KVRenderActionListenerObject(kActionMouse) {}

    static KVRenderActionMouse* Find(KVActionRuntime& runtime);
    // 3 "onMouseMove", 4 "onMouseDown", 5 "onMouseUp" on every listener.
    void BroadcastEvent(int eventKind);
    // Shows or hides the pointer; answers whether it was hidden before.
    bool SetPointerShown(KVActionRuntime& runtime, bool show);

private:
    bool m_pointerHidden = false;
};
