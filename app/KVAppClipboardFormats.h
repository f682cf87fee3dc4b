// The application's seven private clipboard formats, registered once at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/ui/ClipboardFormats.h"

inline constexpr std::array<std::string_view, 7> kClipboardFormatNames{
    "KVThemeAssetClipboardFormat",         "KVThemeAssetArrayClipboardFormat",
    "KVMediaOrderClipboardFormat",         "KVPresentationSectionClipboardFormat",
    "KVPresentationLayoutClipboardFormat", "KVTextFieldBlockClipboardFormat",
    "KVElementLifetimeClipboardFormat",
};

struct KVAppClipboardFormatIds {
    uint16_t themeAsset = 0;
    uint16_t themeAssetArray = 0;
    uint16_t mediaOrder = 0;
    uint16_t presentationSection = 0;
    uint16_t presentationLayout = 0;
    uint16_t textFieldBlock = 0;
    uint16_t elementLifetime = 0;
};

// Registers the seven names in their order and returns their ids.
KVAppClipboardFormatIds RegisterClipboardFormats(kvp::ClipboardFormats& formats);
