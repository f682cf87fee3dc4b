// The Selection object (tag 22): the keyboard focus, its notifications, the caret blink and keys.
#pragma once

#include <deque>

#include "script/library/KVRenderActionListenerObject.h"

class KVActionFocusTarget;
class KVActionRuntime;

class KVRenderActionSelection : public KVRenderActionListenerObject {
public:
    KVRenderActionSelection() : KVRenderActionListenerObject(kActionSelection) {}

    static KVRenderActionSelection* Find(KVActionRuntime& runtime);

    // Moves the focus (null for none): onKillFocus(new) on the old object, onSetFocus(old) on the
    // new one, onSetFocus(old, new) on every listener; an object already off the stage gets no
    // handler call of its own. Always true.
    bool SetFocus(KVRenderActionObject* object);
    KVRenderActionObject* GetFocus() const { return m_focus.get(); }
    // An object being taken off the stage: when it has the focus, the focus moves to nothing,
    // with the notifications (its own onKillFocus included).
    void DropFocus(const KVRenderActionObject* object);
    // A key event (6 down, 7 up) for the focused button, movie clip or text field.
    void DispatchKey(int eventKind);
    // Flips the caret blink state; answers whether the focused object's look changed.
    bool ToggleCaret();
    // Selection.setFocus on a button, a focus-enabled clip or null (before the focus moves): queues
    // onRollOut on the focused button or clip (even when it is the target), then onRollOver on the
    // target, on the player's action queue.
    void QueueRollEvents(KVActionRuntime& runtime, KVRenderActionObject* target);
    // Runs the next roll handler whose queue entry that clip carried.
    void RunRollEvent(KVRenderActionObject* carrier);

    // The focus interface of a button, movie clip or text field, else null.
    static KVActionFocusTarget* AsFocusTarget(KVRenderActionObject* object);
    // Buttons, movie clips and text fields: they get onKillFocus and onSetFocus when the focus moves.
    static bool IsFocusable(KVRenderActionObject* object);

    void Clear() override;

private:
    struct PendingRoll {
        KVActionRef target;
        KVActionRef carrier; // the clip whose queue entry runs it
        const char16_t* handler;
    };
    bool QueueRoll(KVActionRuntime& runtime, KVRenderActionObject* target, const char16_t* handler);

    KVActionRef m_focus;
    std::deque<PendingRoll> m_pendingRolls;
    bool m_caretVisible = false;
};
