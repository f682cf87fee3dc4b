// What the built-in objects ask of the player beyond the interpreter's host: window size and view
// refresh (Stage), key state and pointer visibility (Key, Mouse), interval timers and redraw
// requests (global functions). The player's host object implements it beside KVActionHost; a host
// that does not leaves every built-in with the quiet answers below.
#pragma once

#include <cstdint>
#include <vector>

#include "script/value/KVRenderActionObject.h"

class KVActionRuntime;

// One setInterval request, taken over by the player.
struct KVActionIntervalRequest {
    KVRenderActionObject function;   // the function to call (script or native)
    KVActionRef thisObject;          // the this object of each call, or null
    KVActionRef heldObject;          // the object of the object form, kept alive while the timer runs
    KVString methodName;             // the object form's method, looked up on it at each call
    std::vector<KVRenderActionObject> arguments;
    int32_t period = 0;              // milliseconds
    KVRenderActionObject* callingClip = nullptr; // the clip whose code asked (its frame timer may be shared)
};

class KVActionPlayerServices {
public:
    virtual ~KVActionPlayerServices() = default;

    // Stage: the host window's client size, and the movie's frame size (its frame rectangle in twips
    // divided by 20, integer division), in pixels.
    virtual void GetClientSize(int32_t& width, int32_t& height) { width = height = 0; }
    virtual void GetFrameSize(int32_t& width, int32_t& height) { width = height = 0; }
    // Scale mode or alignment changed: the view matrix is recomputed.
    virtual void RefreshView() {}

    // Key: the host's key state of a Windows virtual-key code; false without a key-state source.
    virtual bool GetKeyState(uint16_t virtualKey, bool& down, bool& toggled) { return false; }
    // Mouse: shows or hides the pointer; false without a pointer-visibility source.
    virtual bool SetPointerVisible(bool show, bool& answer) { return false; }

    // setInterval: the lowest free id from 1 up, or -1 when the player keeps no timers.
    virtual int32_t NewInterval(KVActionIntervalRequest&& request) { return -1; }
    virtual void CancelInterval(int32_t id) {}
    // updateAfterEvent: redraw once the running event is handled.
    virtual void UpdateAfterEvent() {}
};

// The services of a runtime's host, or a quiet stand-in when the host offers none.
KVActionPlayerServices& GetPlayerServices(KVActionRuntime& runtime);
