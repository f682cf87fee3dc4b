// The request record of the web sharing service.
#include "document/upload/KVUploadRequest.h"

#include "core/util/KVRequestText.h"

KVUploadRequest KVUploadRequest::ForUpload(const KVString& account, const KVString& sharingId,
                                           const KVString& title, const KVString& description,
                                           int32_t stageWidthTwips, int32_t stageHeightTwips, uint32_t colourRGBA,
                                           uint32_t swfLength, uint32_t pngLength)
{
    KVUploadRequest request;
    request.account = account;
    request.sharingId = sharingId;
    request.listingTitle = title;
    request.listingDescription = description;
    // Integer division truncates toward zero, as the service expects.
    request.stageWidth = static_cast<uint32_t>(stageWidthTwips / 20);
    request.stageHeight = static_cast<uint32_t>(stageHeightTwips / 20);
    const uint32_t red = colourRGBA >> 24;
    const uint32_t green = (colourRGBA >> 16) & 0xFF;
    const uint32_t blue = (colourRGBA >> 8) & 0xFF;
    request.backgroundColour = red | (green << 8) | (blue << 16);
    request.swfLength = swfLength;
    request.pngLength = pngLength;
    return request;
}

KVUploadRequest KVUploadRequest::ForStatus(const KVString& account, const KVString& sharingId)
{
    KVUploadRequest request;
    request.account = account;
    request.sharingId = sharingId;
    return request;
}

KVString KVUploadRequest::Format() const
{
    KVString text;
    text.Format(u"%s:%s:%s:%s:%u:%u:%u:%u:%u", account, sharingId, listingTitle, listingDescription, stageWidth,
                stageHeight, backgroundColour, swfLength, pngLength);
    return text;
}

KVString KVUploadRequest::Encode() const
{
    return EncodeRequestText(Format());
}
