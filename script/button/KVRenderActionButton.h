// A placed button: the display objects of its up, over and down states, its hit area, and the
// transitions that change the state and run the button's condition actions, script handlers and sounds.
#pragma once

#include <cstdint>

#include "player/display/KVRenderActionDisplayObject.h"
#include "player/display/KVRenderDisplayList.h"
#include "script/library/KVActionFocusTarget.h"

class KVRenderButtonDef;
struct KVRenderButtonRecord;

class KVRenderActionButton : public KVRenderActionDisplayObject, public KVActionFocusTarget {
public:
    // The state shown: the button-record state flag it draws.
    enum State { kStateNone = 0, kStateUp = 1, kStateOver = 2, kStateDown = 4 };
    // The condition bits of the pointer transitions.
    static constexpr uint16_t kIdleToOverUp = 0x0001;
    static constexpr uint16_t kOverUpToIdle = 0x0002;
    static constexpr uint16_t kOverUpToOverDown = 0x0004;
    static constexpr uint16_t kOverDownToOverUp = 0x0008;
    static constexpr uint16_t kOverDownToOutDown = 0x0010;
    static constexpr uint16_t kOutDownToOverDown = 0x0020;
    static constexpr uint16_t kOutDownToIdle = 0x0040;
    static constexpr uint16_t kIdleToOverDown = 0x0080;
    static constexpr uint16_t kOverDownToIdle = 0x0100;
    // The button-sound entries, in record order.
    enum Sound { kSoundOverUpToIdle = 0, kSoundIdleToOverUp = 1, kSoundOverUpToOverDown = 2, kSoundOverDownToOverUp = 3 };

    KVRenderActionButton(KVRenderer* player, KVRenderActionDisplayObject* parent, const KVRenderPlaceObject* placement,
                         KVRenderDictionary* dictionary);

    void Clear() override;
    KVRenderButtonDef* GetButtonDef() const;
    int GetState() const { return m_state; }
    // A button on a stage shows its up state as soon as it has its definition.
    bool SetDefinition(KVRenderDefinition* definition) override;
    // Shows a state: the children of the records of that state are placed, a child that stays the
    // same character at the same depth is kept (with its members and playhead), the others are
    // unloaded. Children placed by script stay. 0 removes every timeline child.
    void SetButtonState(int state);
    KVRenderDisplayList& GetChildren() { return m_children; }
    // The first child whose instance name is the text exactly (case-sensitive), or null.
    KVRenderActionDisplayObject* FindChildByName(const KVString& name) const;

    // A script sets "enabled" to false to make the button ignore the pointer.
    bool IsEnabled();
    // "trackAsMenu" as a boolean; an undefined value is first set from the definition.
    bool IsTrackAsMenu();
    // A pointer transition by its condition bit: the state follows, the condition's actions run on
    // the parent clip, then the handler of the transition's name, then the transition's sound.
    void FireButtonCondition(uint16_t condition) override;
    // Key-down on the stage: the definition's key-press actions for the key are queued on the
    // parent clip; true when there were any.
    bool OnKeyPress(uint16_t keyCode, uint16_t character);
    // The key-press code of a key: its character from space up, else the code of a named key, or 0.
    static uint16_t KeyPressCode(uint16_t keyCode, uint16_t character);
    // A transition sound of the definition's button-sound record; false when none started.
    bool PlayButtonSound(int index);

    // ---- keyboard focus ----
    void OnKillFocus() override { SetDisplayFlag(kFocused, false); }
    void OnSetFocus() override { SetDisplayFlag(kFocused, true); }
    // Enter or Space pressed on the focused button calls its own onRelease function.
    void OnFocusKey(int eventKind) override;
    bool SetCaretVisible(bool) override { return false; }
    KVString GetFocusTargetPath() override { return GetPath(); }

    // Movies of version 5 and below have no button objects: scripts that reach a button see its
    // parent clip (its members, its path and its type).
    bool IsScriptless() const;
    KVString ToString(int version) const override;
    const char16_t* GetTypeName() const override;
    bool GetMember(const KVString& name, KVRenderActionObject& result) override;
    bool SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags = 0) override;
    bool StoresNameAsMember(const KVString& name) const override
    {
        return !IsScriptless() && KVRenderActionDisplayObject::StoresNameAsMember(name);
    }

    // Whether the stage point (twips) lies on a hit-state character: shapes, and the shapes of
    // sprites, are tested against their fills, other characters by their bounds.
    bool HitTestArea(int32_t stageX, int32_t stageY);

    // Bounds of the children shown.
    KVRect GetLocalBounds() override;
    void Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
              const KVRenderColorTransform& parentColor) override;
    void RemoveFromStage(bool seeking, bool fireUnload) override;

private:
    // Places one record's character as a child (a sprite becomes a running clip); null when the
    // character cannot be shown.
    KVRenderActionDisplayObject* PlaceRecord(const KVRenderButtonRecord& record);
    // The kept child takes the record's placement: matrix (unless a script moved it), colour, ratio.
    static void TakeRecordPlacement(KVRenderActionDisplayObject& child, const KVRenderButtonRecord& record);
    void RemoveChildObject(KVRenderActionDisplayObject& child);

    int m_state = kStateNone;
    KVRenderDisplayList m_children;
    bool m_rebuilding = false;
    // Set while the hit test draws the hit-state shapes in place of the children.
    bool m_drawingHitArea = false;
};

// Button.prototype and the global Button class; placed buttons inherit the prototype.
void InstallButtonClass(KVRenderer& player);
