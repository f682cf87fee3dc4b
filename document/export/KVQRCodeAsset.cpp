// ImportQRCodeAsset and GenerateQRCodeAsset: a rendered QR code becomes an image asset of the theme.
#include "document/export/KVQRCodeAsset.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/library/KVOAssetBase.h"
#include "core/geometry/KVRect.h"
#include "document/export/KVQRCode.h"

KVOAsset* ImportQRCodeAsset(KVOAssetBase& theme, const KVMemoryDIB& picture, const KVString& importName,
                            const KVString& assetName, const KVString& dataKey)
{
    KVOAsset* asset = theme.ImportImage(picture, importName);
    if (!asset)
        return nullptr;
    asset->SetName(assetName.GetString());
    asset->SetDataKey(dataKey);
    if (asset->GetKind() == kvasset::kKindImage) {
        KVString exportName;
        exportName.Format(u"__%s__", importName.GetString());
        asset->CopyDefinitionAs(exportName, KVString(), KVRect(), false);
    }
    return asset;
}

KVOAsset* GenerateQRCodeAsset(KVOAssetBase& theme, const KVString& title, const KVString& text)
{
    if (title.IsEmpty() || text.IsEmpty())
        return nullptr;
    KVMemoryDIB picture;
    if (!RenderQRCode(text, picture))
        return nullptr;
    return ImportQRCodeAsset(theme, picture, title, title, text);
}
