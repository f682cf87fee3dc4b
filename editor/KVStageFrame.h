// What the stage view asks of the frame around it: contextual ribbon categories, the timeline,
// warnings, idle command updates and the playback windows (the ribbon's controls are reached
// through the view's KVStageRibbon). Every call has a default that does nothing, so a view
// without a frame (or before one is joined) works.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVPresentationPointAction;
namespace kvp {
class VisualManager;
}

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
    // The system beep of a refused entry.
    virtual void Beep() {}
    // The timeline's selection: the actor (-1 for none) and the action (null for none).
    virtual void TimelineSelectActor(int32_t actorId) { (void)actorId; }
    virtual void TimelineSelectAction(KVPresentationPointAction* action) { (void)action; }
    // An optional warning of the string table with its warning bit.
    virtual void ShowWarning(uint32_t textId, uint32_t warningBit) { (void)textId, (void)warningBit; }
    // A passing message in the status bar (why a drop was refused).
    virtual void ShowStatusMessage(const KVString& text) { (void)text; }
    // The application's idle processing: command states and the ribbon.
    virtual void RunIdleUpdate() {}
    virtual void ResetStageZoom() {}
    // The point preview and the timeline's windows are disabled while the presentation plays.
    virtual void SetPlaybackWindowsEnabled(bool enabled) { (void)enabled; }
    // The view has switched to the act map (the frame's command states follow).
    virtual void EnterLayoutEditMode() {}
    // The look the stage's own drawings follow; null: the toolkit's default look.
    virtual const kvp::VisualManager* GetLook() const { return nullptr; }
    // The application look's two colours of the frame around the stage (COLORREF words: top and
    // left, bottom and right); false without the application's own look.
    virtual bool GetStageFrameColors(uint32_t& topLeft, uint32_t& bottomRight) const
    {
        (void)topLeft, (void)bottomRight;
        return false;
    }
};
