// Decoding and fitting of fetched listing photos.
#include "listing/KVListingPhoto.h"

#include <cmath>

namespace KVListingPhoto {

bool Decode(const uint8_t* data, size_t size, KVMemoryDIB& surface)
{
    if (!data || size == 0)
        return false;
    KVMemoryDIB decoded;
    int status = 0;
    KVString reason;
    KVString description;
    if (!decoded.LoadFromMemory(data, size, &status, &reason, &description) || !decoded.IsValid() ||
        decoded.GetWidth() <= 0 || decoded.GetHeight() <= 0)
        return false;
    return surface.CopyFrom(decoded);
}

std::unique_ptr<KVMemoryDIB> Fit(const KVMemoryDIB& photo, int32_t containerWidthTwips, int32_t containerHeightTwips,
                                 bool crop)
{
    const int32_t width = containerWidthTwips / 20;
    const int32_t height = containerHeightTwips / 20;
    if (width <= 0 || height <= 0 || !photo.IsValid() || photo.GetWidth() <= 0 || photo.GetHeight() <= 0)
        return nullptr;
    if (!crop)
        return photo.CreateScaledCopy(width, height, true, false, true, 0, KVMemoryDIB::kFilterTriangle);
    const double photoRatio = double(photo.GetWidth()) / double(photo.GetHeight());
    const double containerRatio = double(width) / double(height);
    int32_t targetWidth = width;
    int32_t targetHeight = height;
    if (photoRatio < containerRatio)
        targetHeight = static_cast<int32_t>(std::floor(width / photoRatio + 0.5));
    else
        targetWidth = static_cast<int32_t>(std::floor(height * photoRatio + 0.5));
    return photo.CreateResized(targetWidth, targetHeight, false, KVMemoryDIB::kFilterTriangle);
}

} // namespace KVListingPhoto
