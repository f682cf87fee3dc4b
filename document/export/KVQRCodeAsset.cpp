// ImportQRCodeAsset and GenerateQRCodeAsset: a rendered QR code becomes an image asset of the theme.
#include "document/export/KVQRCodeAsset.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/library/KVOAssetBase.h"
#include "core/geometry/KVRect.h"
#include "document/export/KVExportHost.h"
#include "document/export/KVExportStrings.h"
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

KVOAsset* GenerateQRCodeAsset(KVOAssetBase& theme, const KVString& title, const KVString& text, KVExportHost& host)
{
    if (title.IsEmpty() || text.IsEmpty())
        return nullptr;
    KVMemoryDIB picture;
    KVOAsset* asset = RenderQRCode(text, picture) ? ImportQRCodeAsset(theme, picture, title, title, text) : nullptr;
    if (!asset)
        host.ShowExportError(KVExportStrings::Format(KVExportStrings::kQRCodeNotMade));
    return asset;
}

KVOAsset* ImportTourQRCodeAsset(KVOAssetBase& theme, const KVString& tourAddress)
{
    KVMemoryDIB picture;
    if (!RenderQRCode(tourAddress, picture))
        return nullptr;
    KVString label;
    label.Format(u"Virtual Tour URL: \"%s\"", tourAddress.GetString());
    return ImportQRCodeAsset(theme, picture, u"KVQRCode", label, label);
}
