// The request record sent to the web sharing service, and its encoded form.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

struct KVUploadRequest {
    KVString account;
    KVString sharingId;
    KVString listingTitle;
    KVString listingDescription;
    uint32_t stageWidth = 0;
    uint32_t stageHeight = 0;
    uint32_t backgroundColour = 0;  // 0x00BBGGRR
    uint32_t swfLength = 0;
    uint32_t pngLength = 0;

    // The record of an upload request. The stage size is in twips (whole pixels taken, rounded
    // toward zero); the colour is a model colour 0xRRGGBBAA.
    static KVUploadRequest ForUpload(const KVString& account, const KVString& sharingId, const KVString& title,
                                     const KVString& description, int32_t stageWidthTwips,
                                     int32_t stageHeightTwips, uint32_t colourRGBA, uint32_t swfLength,
                                     uint32_t pngLength);
    // The record of a status request: account and share id, everything else empty or zero.
    static KVUploadRequest ForStatus(const KVString& account, const KVString& sharingId);

    // "account:id:title:description:width:height:colour:swf:png".
    KVString Format() const;
    // The formatted record, request-encoded.
    KVString Encode() const;
};
