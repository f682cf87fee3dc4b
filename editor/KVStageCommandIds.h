// Command ids the stage view answers, and the string ids of its undo group names.
#pragma once

#include <cstdint>

namespace kvstage {

// Playback, navigation and sound.
inline constexpr uint32_t kResumePlayback = 33227;
inline constexpr uint32_t kPausePlayback = 33228;
inline constexpr uint32_t kPlayCurrentScene = 33276;
inline constexpr uint32_t kPlayFromBeginning = 33282;
inline constexpr uint32_t kPlayFromCurrentScene = 33283;
inline constexpr uint32_t kGoToNextScene = 33284;
inline constexpr uint32_t kGoToPreviousScene = 33285;
inline constexpr uint32_t kStopPlayback = 33288;
inline constexpr uint32_t kToggleSound = 33316;
inline constexpr uint32_t kGoToBeginning = 33642;
inline constexpr uint32_t kGoToEnd = 33643;
inline constexpr uint32_t kGoToPreviousAct = 33711;
inline constexpr uint32_t kGoToNextAct = 33713;

// Scenes.
inline constexpr uint32_t kAddPoint = 33217;

// Actors.
inline constexpr uint32_t kMoveToFront = 33223;
inline constexpr uint32_t kMoveToBack = 33224;
inline constexpr uint32_t kMoveUp = 33225;
inline constexpr uint32_t kMoveBack = 33226;
inline constexpr uint32_t kDeleteActor = 33221;
inline constexpr uint32_t kRemoveSelection = 33317;
inline constexpr uint32_t kAddSoundVolume = 33320;
inline constexpr uint32_t kAddSoundBalance = 33321;
inline constexpr uint32_t kTransformActor = 33337;
inline constexpr uint32_t kAddContentAction = 33365;
inline constexpr uint32_t kResetContent = 33750;
inline constexpr uint32_t kRemoveSoundContent = 33751;
inline constexpr uint32_t kRemoveLinkContent = 33752;
inline constexpr uint32_t kEditCopy = 57634;
inline constexpr uint32_t kEditCut = 57635;
inline constexpr uint32_t kEditPaste = 57637;

// Context menus.
inline constexpr uint32_t kActorMenu = 323;
inline constexpr uint32_t kSoundActorMenu = 381;
inline constexpr uint32_t kEditMenu = 5009;
inline constexpr uint32_t kContainerMenu = 5010;

// Undo group names (string table).
inline constexpr uint32_t kDeleteActorName = 12202;
inline constexpr uint32_t kRemoveActorName = 12203;
inline constexpr uint32_t kTransformActorName = 12204;
inline constexpr uint32_t kCutActorName = 12206;
inline constexpr uint32_t kRemoveSoundName = 12231;
inline constexpr uint32_t kChangeActorTransformName = 12350;

// Warnings.
inline constexpr uint32_t kRemoveOnAddPointWarning = 22021;
inline constexpr uint32_t kRemoveSoundOnAddPointWarning = 22022;
inline constexpr uint32_t kLockedActorWarning = 22060;
inline constexpr uint32_t kContainedActorWarning = 22070;

} // namespace kvstage
