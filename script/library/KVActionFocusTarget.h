// What the Selection object needs of a button, movie clip or text field that can hold the
// keyboard focus; the player's display objects implement it.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVActionFocusTarget {
public:
    virtual ~KVActionFocusTarget() = default;

    // The object's focused flag (display flag 0x0080) is cleared or set.
    virtual void OnKillFocus() = 0;
    virtual void OnSetFocus() = 0;
    // A key event (6 down, 7 up) for the focused object; it reads code and character from Key.
    virtual void OnFocusKey(int eventKind) = 0;
    // Shows or hides the caret; answers whether the object's look changed.
    virtual bool SetCaretVisible(bool visible) = 0;
    // "_level0.a.b"
    virtual KVString GetFocusTargetPath() = 0;

    // Text fields answer their selection; other objects keep these defaults.
    virtual bool GetTextSelection(int32_t& begin, int32_t& end, int32_t& caret) { return false; }
    // Selects from anchor to caret (either order), the caret at its own end.
    virtual void SetTextSelection(int32_t anchor, int32_t caret) {}
};
