// Optional messages: each owns one bit of the warning flags and is shown only while its bit is
// set; ticking "Don't show this message again." clears the bit and saves the flags.
#pragma once

#include <cstdint>
#include <string>

// Warning-flag bits of the optional messages.
namespace KVWarningFlags {
inline constexpr uint32_t kDropOutsideMediaPalette = 0x1;
inline constexpr uint32_t kRemoveSoundOnAddPoint = 0x4;
inline constexpr uint32_t kActInUse = 0x8;
inline constexpr uint32_t kBranchAtAutoPlay = 0x10;
inline constexpr uint32_t kTransformOnAddScene = 0x20;
inline constexpr uint32_t kSecondTransform = 0x40;
inline constexpr uint32_t kDuplicateAssetNames = 0x80;
inline constexpr uint32_t kSharedResourcesRecovered = 0x100;
inline constexpr uint32_t kLockedActor = 0x200;
inline constexpr uint32_t kMaximumPointSize = 0x400;
inline constexpr uint32_t kNestedMediaDelete = 0x1000;
inline constexpr uint32_t kAutoSaveWaitsForSave = 0x2000;
inline constexpr uint32_t kReadOnlyNoAutoSave = 0x4000;
inline constexpr uint32_t kTermsOfUse = 0x8000;
inline constexpr uint32_t kOverwriteSocialShare = 0x10000;
inline constexpr uint32_t kLargePicture = 0x20000;
inline constexpr uint32_t kPrintService = 0x40000;
inline constexpr uint32_t kMaximumElements = 0x100000;
} // namespace KVWarningFlags

// Shows the message when the application has a main window and the bit is set in *flags; the
// dialog's result, or -1 when nothing was shown. Bit 0x8000 runs the terms-of-use dialog instead,
// and a Yes there clears the bit.
int ShowWarningMessage(uint32_t bit, uint32_t* flags, const std::string& text, uint32_t captionId,
                       uint32_t templateId, uint32_t iconWord);
// The same with the text taken from the string table.
int ShowWarningMessageById(uint32_t textId, uint32_t* flags, uint32_t bit, uint32_t captionId, uint32_t templateId,
                           uint32_t iconWord);
