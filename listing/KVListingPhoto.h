// A fetched listing photo: its bytes decoded into a surface and fitted to the theme's default
// content container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/pixels/KVMemoryDIB.h"

namespace KVListingPhoto {

// Decodes the bytes (any raster format the image library reads) into the surface; false, with the
// surface left as it was, when they are not a picture.
bool Decode(const uint8_t* data, size_t size, KVMemoryDIB& surface);

// The photo fitted to a container of the size in twips (nothing when either side is not above 0):
// with crop, scaled to cover the container (the side that leaves the container filled follows the
// photo's ratio, rounded half up); without, fitted inside it with its ratio and centred on a
// surface of exactly the container's size filled with colour value 0. Null when it cannot be made.
std::unique_ptr<KVMemoryDIB> Fit(const KVMemoryDIB& photo, int32_t containerWidthTwips, int32_t containerHeightTwips,
                                 bool crop);

} // namespace KVListingPhoto
