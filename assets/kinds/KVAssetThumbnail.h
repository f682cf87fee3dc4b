// Pictures of assets taken through the theme's preview player.
#pragma once

#include <functional>

#include "core/string/KVString.h"

class KVMemoryDIB;
class KVOAsset;

// Places the exported definition alone on the preview stage, steps once and copies the surface
// into the asset's thumbnail, which `decorate` may draw on; then the asset's preview is rebuilt.
// False without a preview player or when nothing could be placed.
bool CaptureAssetThumbnail(KVOAsset& asset, const KVString& exportName,
                           const std::function<void(KVMemoryDIB&)>& decorate = {});
