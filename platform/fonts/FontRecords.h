// The records a font enumeration reports for each face: its logical-font description with full
// name and style, and its text metrics, laid out field for field as the stored font records expect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvp {

inline constexpr int kFaceNameSize = 32;       // characters, terminator included
inline constexpr int kFullFaceNameSize = 64;

// Output precision an enumeration reports for outline (TrueType-class) faces.
inline constexpr uint8_t kOutputPrecisionOutline = 3;
inline constexpr uint8_t kOutputPrecisionRaster = 1;
inline constexpr uint8_t kClipPrecisionStroke = 2;
inline constexpr uint8_t kQualityDraft = 1;

// Character sets.
inline constexpr uint8_t kCharsetAnsi = 0;
inline constexpr uint8_t kCharsetDefault = 1;
inline constexpr uint8_t kCharsetSymbol = 2;

// Pitch and family byte of a logical font.
inline constexpr uint8_t kPitchDefault = 0;
inline constexpr uint8_t kPitchFixed = 1;
inline constexpr uint8_t kPitchVariable = 2;
inline constexpr uint8_t kFamilyRoman = 0x10;
inline constexpr uint8_t kFamilySwiss = 0x20;
inline constexpr uint8_t kFamilyModern = 0x30;

// Pitch and family byte of text metrics (its pitch bit means "variable").
inline constexpr uint8_t kMetricVariablePitch = 0x01;
inline constexpr uint8_t kMetricVector = 0x02;
inline constexpr uint8_t kMetricTrueType = 0x04;

// Face flags of the enumeration's text metrics.
inline constexpr uint32_t kFaceItalic = 0x00000001;
inline constexpr uint32_t kFaceBold = 0x00000020;
inline constexpr uint32_t kFaceRegular = 0x00000040;
inline constexpr uint32_t kFacePostScriptOutlines = 0x00020000;
inline constexpr uint32_t kFaceTrueTypeOutlines = 0x00040000;

// Font types handed to enumeration callbacks.
inline constexpr uint32_t kFontTypeRaster = 0x0001;
inline constexpr uint32_t kFontTypeTrueType = 0x0004;

// A logical-font description (92 bytes stored).
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char16_t faceName[kFaceNameSize] = {};
};

// The enumeration's face record: the description, the full name and the style name (284 bytes).
struct EnumLogFont {
    LogFont logFont;
    char16_t fullName[kFullFaceNameSize] = {};
    char16_t style[kFaceNameSize] = {};
};

// The enumeration's text metrics (76 bytes stored, with three padding bytes after the
// character set). Lengths are in the face's design units.
struct NewTextMetric {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = 0;
    int32_t overhang = 0;
    int32_t digitizedAspectX = 0;
    int32_t digitizedAspectY = 0;
    char16_t firstChar = 0;
    char16_t lastChar = 0;
    char16_t defaultChar = 0;
    char16_t breakChar = 0;
    uint8_t italic = 0;
    uint8_t underlined = 0;
    uint8_t struckOut = 0;
    uint8_t pitchAndFamily = 0;
    uint8_t charSet = 0;
    uint32_t flags = 0;
    uint32_t sizeEM = 0;
    uint32_t cellHeight = 0;
    uint32_t avgWidth = 0;
};

// One face as the enumeration reports it.
struct FontFaceRecord {
    EnumLogFont face;
    NewTextMetric metric;
    uint32_t fontType = 0;
};

// A zero-terminated copy into a fixed field, cut to fit.
template <int N>
void CopyFaceText(char16_t (&field)[N], std::u16string_view text)
{
    const size_t n = text.size() < static_cast<size_t>(N - 1) ? text.size() : static_cast<size_t>(N - 1);
    for (size_t i = 0; i < static_cast<size_t>(N); ++i)
        field[i] = i < n ? text[i] : u'\0';
}

// The text of a fixed field, up to its terminator.
template <int N>
std::u16string_view FaceText(const char16_t (&field)[N])
{
    size_t n = 0;
    while (n < static_cast<size_t>(N) && field[n] != 0)
        ++n;
    return std::u16string_view(field, n);
}

} // namespace kvp
