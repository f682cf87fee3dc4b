// The streams of a tour file (kvos) and of a theme file (kvot), and the open flags used on them.
#pragma once

#include <cstdint>

namespace KVDocumentStreams {

// Saved streams, in the order they are written.
inline constexpr const char16_t* kVersion = u"KVVersion";
inline constexpr const char16_t* kPresentation = u"KVPresentation";
inline constexpr const char16_t* kPresentationAsset = u"KVPresentationAsset";
inline constexpr const char16_t* kPresentationTheme = u"KVPresentationTheme";
inline constexpr const char16_t* kPreviewSnapshot = u"KVPreviewSnapshot";
inline constexpr const char16_t* kPreviewPresentation = u"KVPreviewPresentation";
// Auto-save copies of the first three.
inline constexpr const char16_t* kAutoSaveVersion = u"KVASVersion";
inline constexpr const char16_t* kAutoSavePresentation = u"KVASPresentation";
inline constexpr const char16_t* kAutoSavePresentationAsset = u"KVASPresentationAsset";
// Theme references of older files.
inline constexpr const char16_t* kThemeAsset = u"KVThemeAsset";
inline constexpr const char16_t* kThemeInfo = u"KVThemeInfo";
// The version stream's tag.
inline constexpr const char16_t* kTag = u"kvos";

// Theme file streams.
inline constexpr const char16_t* kThemeInformation = u"THIN";
inline constexpr const char16_t* kThemeAssets = u"THAS";
inline constexpr const char16_t* kThemePresentationAsset = u"PRAS";
inline constexpr const char16_t* kThemePresentation = u"PR";

// Stream open flags: written (create, write, binary), the theme reference written with the top
// bit set (no meaning to the storage), and read.
inline constexpr uint32_t kWriteStream = 0x81002;
inline constexpr uint32_t kWriteThemeStream = 0x80081002;
inline constexpr uint32_t kReadStream = 0x80001;
// Whole files: read (others may read too), created anew, changed in place.
inline constexpr uint32_t kReadFile = 0x80021;
inline constexpr uint32_t kCreateFile = 0x81012;
inline constexpr uint32_t kChangeFile = 0x82014;

} // namespace KVDocumentStreams
