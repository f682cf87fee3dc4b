// Command ids, message numbers and resource ids of the application shell.
#pragma once

#include <cstdint>

namespace KVAppIds {

// Commands.
inline constexpr uint32_t kFileNew = 57600;
inline constexpr uint32_t kFileOpen = 57601;
inline constexpr uint32_t kFilePrintSetup = 57606;
inline constexpr uint32_t kEditUndo = 57643;
inline constexpr uint32_t kEditRedo = 57644;
inline constexpr uint32_t kAppAbout = 57664;
inline constexpr uint32_t kAppExit = 57665;
inline constexpr uint32_t kHelpFinder = 57667;
inline constexpr uint32_t kHelp = 57670;
inline constexpr uint32_t kCloseFile = 33362;
inline constexpr uint32_t kSaveAndCloseFile = 33363;
inline constexpr uint32_t kCustomizeKeyboard = 33364;
inline constexpr uint32_t kVideoTutorials = 33718;
inline constexpr uint32_t kHomePage = 33719;
inline constexpr uint32_t kWorkspaceFirst = 33560;
inline constexpr uint32_t kWorkspacePresentations = 33560;
inline constexpr uint32_t kWorkspaceAuthoring = 33561;
inline constexpr uint32_t kWorkspacePublish = 33562;
inline constexpr uint32_t kWorkspaceResources = 33563;
inline constexpr uint32_t kWorkspaceHelp = 33564;
inline constexpr uint32_t kWorkspaceLast = 33599;
inline constexpr uint32_t kLookFirst = 9100;
inline constexpr uint32_t kLookLast = 9200;
inline constexpr uint32_t kLookDefault = 9113;
inline constexpr uint32_t kCancelOperation = 32859;
inline constexpr uint32_t kFontFace = 32790;

// Status bar elements.
inline constexpr uint32_t kActPane = 15102;
inline constexpr uint32_t kScenePane = 15100;
inline constexpr uint32_t kSparePane = 32780;
inline constexpr uint32_t kProgressText = 32781;
inline constexpr uint32_t kProgressBar = 32782;

// Private messages.
inline constexpr uint32_t kMsgUpdateAssetFromSource = 0x662;
inline constexpr uint32_t kMsgRemoveAssetSource = 0x66C;
inline constexpr uint32_t kMsgRemoveAssetSources = 0x66D;
inline constexpr uint32_t kMsgBuildFontList = 0x658;

// Window timers.
inline constexpr uint32_t kProgressTimer = 1;
inline constexpr uint32_t kMovieTimer = 100;

// Built-in movies (type "_______").
inline constexpr uint16_t kMovieDeviceFonts = 155;
inline constexpr uint16_t kMoviePlaceholderContent = 376;
inline constexpr uint16_t kMoviePlaceholderSound = 535;
inline constexpr uint16_t kMovieCaption = 487;
inline constexpr uint16_t kMovieTitle = 491;
inline constexpr uint16_t kMovieAbout = 520;
inline constexpr uint16_t kMovieSplash = 522;
inline constexpr uint16_t kTermsOfUse = 533;
inline constexpr const char16_t* kMovieType = u"_______";

} // namespace KVAppIds
