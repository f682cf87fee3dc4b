// The sections and values of the per-user settings, with their defaults.
#pragma once

#include <cstdint>
#include <string_view>

namespace KVSettingNames {

inline constexpr std::string_view kSettings = "Settings";
inline constexpr std::string_view kWarningFlags = "Warning Flags";
inline constexpr uint32_t kWarningFlagsDefault = 0xFFFFFFFF;  // every optional message shown
inline constexpr std::string_view kWarningAnswerFlags = "Warning Answer Flags";
inline constexpr uint32_t kWarningAnswerFlagsDefault = 0;
inline constexpr std::string_view kApplicationLook = "ApplicationLook";
inline constexpr uint32_t kApplicationLookDefault = 9113;
inline constexpr std::string_view kPdfQuality = "PDF Quality";
inline constexpr uint32_t kPdfQualityDefault = 100;  // percent
inline constexpr std::string_view kAutoSaveInterval = "AutoSaveInterval";
inline constexpr uint32_t kAutoSaveIntervalDefault = 300000;  // ms; 0 turns auto-save off

inline constexpr std::string_view kFolders = "Settings\\Folders";
inline constexpr std::string_view kExportFolder = "Export";
inline constexpr std::string_view kFilesFolder = "Files";
inline constexpr std::string_view kImportFolder = "Import";

// Contact details, the listing server's login ("IDXPassword" holds the encrypted form).
inline constexpr std::string_view kCommonData = "CommonData";
inline constexpr std::string_view kIdxServer = "IDXServer";
inline constexpr std::string_view kIdxUserName = "IDXUserName";
inline constexpr std::string_view kIdxPassword = "IDXPassword";
inline constexpr std::string_view kIdxAgentId = "IDXAgentID";

// One value per theme, named by the theme's id text: the path of its default presentation.
inline constexpr std::string_view kTemplates = "Templates";

} // namespace KVSettingNames
