// The Selection object (tag 22): the keyboard focus, its notifications, the caret blink and keys.
#pragma once

#include "script/library/KVRenderActionListenerObject.h"

class KVActionFocusTarget;
class KVActionRuntime;

class KVRenderActionSelection : public KVRenderActionListenerObject {
public:
    KVRenderActionSelection() : KVRenderActionListenerObject(kActionSelection) {}

    static KVRenderActionSelection* Find(KVActionRuntime& runtime);

    // Moves the focus (null for none): onKillFocus(new) on the old object, onSetFocus(old) on the
    // new one, onSetFocus(old, new) on every listener. Always true.
    bool SetFocus(KVRenderActionObject* object);
    KVRenderActionObject* GetFocus() const { return m_focus.get(); }
    // A key event (6 down, 7 up) for the focused button, movie clip or text field.
    void DispatchKey(int eventKind);
    // Flips the caret blink state; answers whether the focused object's look changed.
    bool ToggleCaret();

    // The focus interface of a button, movie clip or text field, else null.
    static KVActionFocusTarget* AsFocusTarget(KVRenderActionObject* object);

    void Clear() override;

private:
    KVActionRef m_focus;
    bool m_caretVisible = false;
};
