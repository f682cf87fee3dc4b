// A QR code picture put into a theme as an image asset with a definition the theme can place.
#pragma once

#include "core/pixels/KVMemoryDIB.h"
#include "core/string/KVString.h"

class KVOAsset;
class KVOAssetBase;

// Imports the picture under `importName` (replacing the picture of an asset of that name), names
// the asset `assetName` and keys it with `dataKey`, both undoable; an image asset's definition
// is copied under "__" + importName + "__" for the theme's scripts. The asset, or null when the
// import failed.
KVOAsset* ImportQRCodeAsset(KVOAssetBase& theme, const KVMemoryDIB& picture, const KVString& importName,
                            const KVString& assetName, const KVString& dataKey);

// The generator command: renders the text's QR code and imports it under the title, keyed with the
// text. Null, with nothing changed, when the title or the text is empty or cannot be encoded.
KVOAsset* GenerateQRCodeAsset(KVOAssetBase& theme, const KVString& title, const KVString& text);
