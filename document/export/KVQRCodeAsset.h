// A QR code picture put into a theme as an image asset with a definition the theme can place.
#pragma once

#include "core/pixels/KVMemoryDIB.h"
#include "core/string/KVString.h"

class KVExportHost;
class KVOAsset;
class KVOAssetTheme;

// Imports the picture under `importName` (replacing the picture of an asset of that name) into
// the tour's own media ("Media" of Tour Media, where the tour keeps it), names the asset
// `assetName` and keys it with `dataKey`, both undoable; an image asset's definition is copied
// under "__" + importName + "__" for the theme's scripts. The asset, or null when the import failed.
KVOAsset* ImportQRCodeAsset(KVOAssetTheme& theme, const KVMemoryDIB& picture, const KVString& importName,
                            const KVString& assetName, const KVString& dataKey);

// The generator command: renders the text's QR code and imports it under the title, keyed with the
// text. Null, with nothing changed, when the title or the text is empty (no message: the command
// is disabled then) or when no code could be made of the text (the user is told).
KVOAsset* GenerateQRCodeAsset(KVOAssetTheme& theme, const KVString& title, const KVString& text, KVExportHost& host);

// The upload's code of the shared tour's address: imported as "KVQRCode", named and keyed
// "Virtual Tour URL: \"<address>\""; null when none could be made.
KVOAsset* ImportTourQRCodeAsset(KVOAssetTheme& theme, const KVString& tourAddress);
