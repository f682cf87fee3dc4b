// What the script runtime asks of the player that hosts it; every service has a quiet default.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVRenderActionObject;

class KVActionHost {
public:
    virtual ~KVActionHost() = default;

    // trace(): the value as text for the running movie's version. Without a hook the text is dropped.
    virtual void Trace(const KVString& text) {}
    // Milliseconds since the player started (getTimer).
    virtual double GetTime() { return 0; }
    // The root clip of a level, or null.
    virtual KVRenderActionObject* GetLevel(int32_t level) { return nullptr; }
    // getURL / loadMovie / loadVariables: the request with its target clip (null for none) and the
    // method flags of the action (bit 0-1: 0 none, 1 GET, 2 POST; 0x40 load into a target; 0x80 variables).
    virtual void GetURL(const KVString& url, const KVString& target, KVRenderActionObject* clip, uint32_t flags) {}
    virtual void StopAllSounds() {}
    // The dragged clip lets go (EndDrag).
    virtual void StopDrag() {}
    // A script was stopped: its action budget ran out, its calls nested too deep or its bytes were broken.
    virtual void ReportScriptError(const KVString& message) {}
    // Extends ran in a clip's code: the player may record that the subclass depends on the superclass.
    virtual void OnExtends(KVRenderActionObject* subClass, KVRenderActionObject* superClass,
                           KVRenderActionObject* runningClip)
    {
    }
};
