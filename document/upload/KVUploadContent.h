// What the document hands to the upload: the published bytes and the texts of the request.
#pragma once

#include <cstdint>
#include <span>

#include "core/string/KVString.h"

struct KVUploadContent {
    std::span<const uint8_t> swf;  // the compressed movie
    std::span<const uint8_t> png;  // the preview picture
    KVString pointTexts;           // the per-stop "&T%d=%s&D%d=%s" texts, already encoded
    KVString listingTitle;
    KVString listingDescription;
    int32_t stageWidthTwips = 0;
    int32_t stageHeightTwips = 0;
    uint32_t backgroundColour = 0;  // 0xRRGGBBAA
};
