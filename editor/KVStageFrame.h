// What the stage view asks of the frame around it: contextual ribbon categories, the transform
// rotation slider, the timeline, warnings, idle command updates and the playback windows. Every
// call has a default that does nothing, so a view without a frame (or before one is joined) works.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVPresentationPointAction;

class KVStageFrame {
public:
    // Contextual categories of the main frame's ribbon.
    static constexpr uint32_t kSoundTools = 190;
    static constexpr uint32_t kSoundVolumeTools = 191;
    static constexpr uint32_t kSoundBalanceTools = 192;
    static constexpr uint32_t kTransformTools = 193;
    static constexpr uint32_t kContainerTools = 202;
    static constexpr uint32_t kSoundActorTools = 203;

    virtual ~KVStageFrame() = default;

    // Id 0 hides every contextual category.
    virtual void ShowContextCategory(uint32_t id, bool activate) { (void)id, (void)activate; }
    virtual void HideContextCategory(uint32_t id) { (void)id; }
    // The ribbon's "Transform Rotation" slider (command 25003).
    virtual void SetRotationSlider(int32_t degrees) { (void)degrees; }
    // Another ribbon control by command id: a slider's position or an edit's text.
    virtual void SetRibbonValue(uint32_t commandId, int32_t value) { (void)commandId, (void)value; }
    virtual void SetRibbonText(uint32_t commandId, const KVString& text) { (void)commandId, (void)text; }
    // What a ribbon slider or edit sending its command holds: the slider's position and whether
    // its thumb is still held, or the edit's text. False without such a control.
    virtual bool GetRibbonSlider(uint32_t commandId, int32_t& value, bool& thumbHeld)
    {
        (void)commandId, (void)value, (void)thumbHeld;
        return false;
    }
    virtual bool GetRibbonText(uint32_t commandId, KVString& text) { (void)commandId, (void)text; return false; }
    // The key-tip text of the visible ribbon element with the command id (empty without one).
    virtual KVString GetRibbonKeyTip(uint32_t commandId) { (void)commandId; return {}; }
    // The system beep of a refused entry.
    virtual void Beep() {}
    // The timeline's selection: the actor (-1 for none) and the action (null for none).
    virtual void TimelineSelectActor(int32_t actorId) { (void)actorId; }
    virtual void TimelineSelectAction(KVPresentationPointAction* action) { (void)action; }
    // An optional warning of the string table with its warning bit.
    virtual void ShowWarning(uint32_t textId, uint32_t warningBit) { (void)textId, (void)warningBit; }
    // The application's idle processing: command states and the ribbon.
    virtual void RunIdleUpdate() {}
    virtual void ResetStageZoom() {}
    // The point preview and the timeline's windows are disabled while the presentation plays.
    virtual void SetPlaybackWindowsEnabled(bool enabled) { (void)enabled; }
    // The view has switched to the act map (the frame's command states follow).
    virtual void EnterLayoutEditMode() {}
};
