// Change and undo codes of the presentation model.
#pragma once

#include "core/undo/KVChangeListener.h"

// Presentation.
inline constexpr KVChangeCode kKVPresentationStopChanged = 5000;
inline constexpr KVChangeCode kKVPresentationSectionAdded = 5002;
inline constexpr KVChangeCode kKVPresentationSectionRemoved = 5004;
inline constexpr KVChangeCode kKVPresentationCellSizeChanged = 5005;
inline constexpr KVChangeCode kKVPresentationLayoutAdded = 5008;
inline constexpr KVChangeCode kKVPresentationStopLayoutChanged = 5009;
inline constexpr KVChangeCode kKVPresentationLayoutRemoved = 5010;
inline constexpr KVChangeCode kKVPresentationStackingChanged = 5011;
inline constexpr KVChangeCode kKVPresentationPlaybackRebuilding = 5012;
inline constexpr KVChangeCode kKVPresentationPlaybackRebuilt = 5013;
inline constexpr KVChangeCode kKVPresentationLayoutReplaced = 5014;
inline constexpr KVChangeCode kKVPresentationActorFlag1 = 5015;
inline constexpr KVChangeCode kKVPresentationActorFlag2 = 5016;
inline constexpr KVChangeCode kKVPresentationActorFlag4 = 5017;
inline constexpr KVChangeCode kKVPresentationActorFlags = 5018;
inline constexpr KVChangeCode kKVPresentationPlayEnded = 5099;

// Points.
inline constexpr KVChangeCode kKVPointActionsChanged = 5100;
inline constexpr KVChangeCode kKVPointAutoPlay = 5101;
inline constexpr KVChangeCode kKVPointActionMoved = 5102;
inline constexpr KVChangeCode kKVPointActionRemoved = 5103;
inline constexpr KVChangeCode kKVPointSnapshotStored = 5104;

// Point actions.
inline constexpr KVChangeCode kKVActionOwnedRecord = 5200;
inline constexpr KVChangeCode kKVActionPosition = 5201;
inline constexpr KVChangeCode kKVActionDuration = 5202;
inline constexpr KVChangeCode kKVActionStartTime = 5203;
inline constexpr KVChangeCode kKVActionVariable = 5207;
inline constexpr KVChangeCode kKVActionMatrix = 5208;
inline constexpr KVChangeCode kKVActionAlpha = 5209;

// Playback states.
inline constexpr KVChangeCode kKVStateUpdated = 5401;

// Action data.
inline constexpr KVChangeCode kKVDataContainerName = 5500;
inline constexpr KVChangeCode kKVDataURL = 5503;
inline constexpr KVChangeCode kKVDataURLChanged = 5504;
inline constexpr KVChangeCode kKVDataURLUnchanged = 5505;
inline constexpr KVChangeCode kKVDataSoundName = 5506;
inline constexpr KVChangeCode kKVDataSoundNameChanged = 5507;
inline constexpr KVChangeCode kKVDataSoundNameUnchanged = 5508;
inline constexpr KVChangeCode kKVDataSoundLoops = 5509;
inline constexpr KVChangeCode kKVDataSoundLoopsChanged = 5510;
inline constexpr KVChangeCode kKVDataSoundLoopsUnchanged = 5511;
inline constexpr KVChangeCode kKVDataSoundLoopFlag = 5512;
inline constexpr KVChangeCode kKVDataSoundLoopFlagChanged = 5513;
inline constexpr KVChangeCode kKVDataSoundLoopFlagUnchanged = 5514;
inline constexpr KVChangeCode kKVDataSoundBalance = 5515;
inline constexpr KVChangeCode kKVDataSoundBalanceChanged = 5516;
inline constexpr KVChangeCode kKVDataSoundBalanceUnchanged = 5517;
inline constexpr KVChangeCode kKVDataSoundVolume = 5518;
inline constexpr KVChangeCode kKVDataSoundVolumeChanged = 5519;
inline constexpr KVChangeCode kKVDataSoundVolumeUnchanged = 5520;
inline constexpr KVChangeCode kKVDataMedia = 5600;
inline constexpr KVChangeCode kKVDataMediaChanged = 5601;
inline constexpr KVChangeCode kKVDataMediaUnchanged = 5602;
inline constexpr KVChangeCode kKVDataMediaRect = 5603;
inline constexpr KVChangeCode kKVDataText = 5700;
inline constexpr KVChangeCode kKVDataTextChanged = 5701;
inline constexpr KVChangeCode kKVDataTextUnchanged = 5702;
inline constexpr KVChangeCode kKVDataFieldFlags = 5704;
inline constexpr KVChangeCode kKVDataEffectDuration = 6104;
inline constexpr KVChangeCode kKVDataTransformAlpha = 6300;
inline constexpr KVChangeCode kKVDataTransformRotation = 6301;
inline constexpr KVChangeCode kKVDataTransformScaleX = 6302;
inline constexpr KVChangeCode kKVDataTransformScaleY = 6303;
inline constexpr KVChangeCode kKVDataTransformX = 6304;
inline constexpr KVChangeCode kKVDataTransformY = 6305;
inline constexpr KVChangeCode kKVDataTransformPivotX = 6306;
inline constexpr KVChangeCode kKVDataTransformPivotY = 6307;
inline constexpr KVChangeCode kKVDataTransformDuration = 6308;

// Acts.
inline constexpr KVChangeCode kKVSectionUndoNothing = 6400;
inline constexpr KVChangeCode kKVSectionPointAdded = 6401;
inline constexpr KVChangeCode kKVSectionPointRemoved = 6402;
inline constexpr KVChangeCode kKVSectionPointChanged = 6404;
inline constexpr KVChangeCode kKVSectionThumbnail = 6407;

// Aspects.
inline constexpr KVChangeCode kKVAspectSize = 6500;

// Layouts.
inline constexpr KVChangeCode kKVLayoutSection = 6600;
inline constexpr KVChangeCode kKVLayoutCascade = 6601;
inline constexpr KVChangeCode kKVLayoutParent = 6602;
inline constexpr KVChangeCode kKVLayoutNested = 6603;
inline constexpr KVChangeCode kKVLayoutNestedRemoved = 6604;
inline constexpr KVChangeCode kKVLayoutContextsUndone = 6605;
inline constexpr KVChangeCode kKVLayoutMovedBeside = 6606;
inline constexpr KVChangeCode kKVLayoutContextMade = 6608;
inline constexpr KVChangeCode kKVLayoutContextRemoved = 6609;
inline constexpr KVChangeCode kKVLayoutValue = 6610;
inline constexpr KVChangeCode kKVLayoutAspect = 6611;
inline constexpr KVChangeCode kKVLayoutBackground = 6612;

// Layout contexts.
inline constexpr KVChangeCode kKVContextChanged = 6700;
inline constexpr KVChangeCode kKVContextSnapshot = 6702;
inline constexpr KVChangeCode kKVContextPrint = 6703;
inline constexpr KVChangeCode kKVContextValue = 6704;
