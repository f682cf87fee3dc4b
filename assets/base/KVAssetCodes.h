// Change codes, asset kinds, flags and string-table ids of the theme asset model.
#pragma once

#include <cstdint>

#include "core/geometry/KVRect.h"
#include "core/undo/KVChangeListener.h"

namespace kvasset {

// A rectangle any of whose coordinates is unset.
inline bool IsUnsetRect(const KVRect& r)
{
    return r.left == kKVRectUnset || r.top == kKVRectUnset || r.right == kKVRectUnset || r.bottom == kKVRectUnset;
}

// Change codes.
inline constexpr KVChangeCode kThemeAssetChanged = 7100;
inline constexpr KVChangeCode kSourceUpdateBegin = 7101;
inline constexpr KVChangeCode kSourceUpdateEnd = 7102;
inline constexpr KVChangeCode kSourceRemoveBegin = 7103;
inline constexpr KVChangeCode kSourceRemoveEnd = 7104;
inline constexpr KVChangeCode kBackgroundColor = 7150;
inline constexpr KVChangeCode kFrameRate = 7151;
inline constexpr KVChangeCode kAspectsChanged = 7152;
inline constexpr KVChangeCode kAspectRemoved = 7153;
inline constexpr KVChangeCode kDefaultAspect = 7154;
inline constexpr KVChangeCode kOperatingMode = 7156;
inline constexpr KVChangeCode kThemeId = 7157;
inline constexpr KVChangeCode kVersion = 7158;
inline constexpr KVChangeCode kDesignerName = 7159;
inline constexpr KVChangeCode kDesignerCompany = 7160;
inline constexpr KVChangeCode kDesignerContact = 7161;
inline constexpr KVChangeCode kDesignerNotes = 7162;
inline constexpr KVChangeCode kFirstBlob = 7164;
inline constexpr KVChangeCode kSecondBlob = 7165;
inline constexpr KVChangeCode kAutoIncrement = 7166;
inline constexpr KVChangeCode kRealEstate = 7167;
inline constexpr KVChangeCode kDefaultContainer = 7168;
inline constexpr KVChangeCode kDefaultContainerSize = 7169;
inline constexpr KVChangeCode kDefaultMediaPrefix = 7170;
inline constexpr KVChangeCode kUseCount = 7200;
inline constexpr KVChangeCode kOwner = 7202;
inline constexpr KVChangeCode kChildChanged = 7203;
inline constexpr KVChangeCode kDesignValues = 7204;
inline constexpr KVChangeCode kDesignValuesApplied = 7205;
inline constexpr KVChangeCode kDesignMarker = 7206;
inline constexpr KVChangeCode kDetails = 7207;
inline constexpr KVChangeCode kDataKey = 7208;
inline constexpr KVChangeCode kContainerType = 7300;
inline constexpr KVChangeCode kDesignRefreshed = 7400;
inline constexpr KVChangeCode kElementMarker = 7401;
inline constexpr KVChangeCode kDefaultDuration = 7800;
inline constexpr KVChangeCode kMenuPrompt = 7801;
inline constexpr KVChangeCode kShortName = 7802;
inline constexpr KVChangeCode kDataMode = 7803;
inline constexpr KVChangeCode kFileName = 7900;
inline constexpr KVChangeCode kFileStatus = 7901;
inline constexpr KVChangeCode kFileData = 8200;
inline constexpr KVChangeCode kPresentationAssetId = 8300;

// Asset kinds.
inline constexpr int32_t kKindPlain = -1;
inline constexpr int32_t kKindBase = 0;
inline constexpr int32_t kKindSource = 1;
inline constexpr int32_t kKindDesignElement = 2;
inline constexpr int32_t kKindImage = 3;
inline constexpr int32_t kKindSound = 4;
inline constexpr int32_t kKindVideo = 5;
inline constexpr int32_t kKindMovieClip = 6;
inline constexpr int32_t kKindFont = 7;
inline constexpr int32_t kKindContainer = 10;
inline constexpr int32_t kKindSequenceAction = 11;
inline constexpr int32_t kFolderDisplayedMedia = 13;
inline constexpr int32_t kFolderImportedMedia = 14;
inline constexpr int32_t kFolderSources = 15;
inline constexpr int32_t kFolderActors = 16;
inline constexpr int32_t kFolderInternalActors = 17;
inline constexpr int32_t kFolderMedia = 18;
inline constexpr int32_t kFolderSounds = 19;
inline constexpr int32_t kFolderVideos = 20;
inline constexpr int32_t kFolderMovieClips = 21;
inline constexpr int32_t kFolderFonts = 22;
inline constexpr int32_t kFolderContainers = 23;
inline constexpr int32_t kFolderSequenceActions = 24;

// Asset flags.
inline constexpr uint32_t kFlagShown = 0x1;
inline constexpr uint32_t kFlagGroup = 0x4;
inline constexpr uint32_t kFlagFromDefinition = 0x8;
inline constexpr uint32_t kFlagCopyOnly = 0x20;
inline constexpr uint32_t kFlagInteractive = 0x10000;

// Source ids.
inline constexpr uint32_t kFirstDocumentSourceId = 0x8000000;
inline constexpr uint32_t kFirstLoadedSourceId = 0x10000000;
inline constexpr uint32_t kFirstThemeRangeId = 0x20000;

// String-table ids.
inline constexpr uint32_t kStrTheme = 601;
inline constexpr uint32_t kStrAssetSource = 602;
inline constexpr uint32_t kStrImage = 603;
inline constexpr uint32_t kStrSound = 604;
inline constexpr uint32_t kStrVideo = 605;
inline constexpr uint32_t kStrActor = 606;
inline constexpr uint32_t kStrMovieClip = 607;
inline constexpr uint32_t kStrFont = 608;
inline constexpr uint32_t kStrContentContainer = 609;
inline constexpr uint32_t kStrSequenceAction = 610;
inline constexpr uint32_t kStrAssetFolder = 612;
inline constexpr uint32_t kStrSourceFiles = 613;
inline constexpr uint32_t kStrMedia = 614;
inline constexpr uint32_t kStrSounds = 615;
inline constexpr uint32_t kStrVideos = 616;
inline constexpr uint32_t kStrMovieClips = 618;
inline constexpr uint32_t kStrFonts = 619;
inline constexpr uint32_t kStrContainers = 620;
inline constexpr uint32_t kStrSequenceActions = 621;
inline constexpr uint32_t kStrCustomActions = 622;
inline constexpr uint32_t kStrTextContainer = 630;
inline constexpr uint32_t kStrMediaContainer = 631;
inline constexpr uint32_t kStrActors = 640;
inline constexpr uint32_t kStrMiscellaneous = 641;
inline constexpr uint32_t kStrDisplayedMedia = 642;
inline constexpr uint32_t kStrImportedMedia = 643;
inline constexpr uint32_t kStrInternalActors = 647;
inline constexpr uint32_t kStrIDXMedia = 648;
inline constexpr uint32_t kStrFontFallback = 701;
inline constexpr uint32_t kStrAnalyzing = 900;
inline constexpr uint32_t kStrMerging = 901;
inline constexpr uint32_t kStrSoundElement = 1500;
inline constexpr uint32_t kStrPointPicker = 1501;
inline constexpr uint32_t kStrPresentationClip = 1502;
inline constexpr uint32_t kStrDefaultAspect = 1600;
inline constexpr uint32_t kStrImportAssets = 12100;
inline constexpr uint32_t kStrAddFont = 12102;
inline constexpr uint32_t kStrAlreadyImported = 20002;
inline constexpr uint32_t kStrImageDetails = 27626;
inline constexpr uint32_t kStrSoundDetails = 27627;
inline constexpr uint32_t kStrVideoDetails = 27628;
inline constexpr uint32_t kStrMovieDetails = 27629;
inline constexpr uint32_t kStrNoDetails = 27625;

} // namespace kvasset
