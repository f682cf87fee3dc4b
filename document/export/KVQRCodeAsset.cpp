// ImportQRCodeAsset and GenerateQRCodeAsset: a rendered QR code becomes an image asset of the theme.
#include "document/export/KVQRCodeAsset.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/library/KVImportCategoryScope.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/geometry/KVRect.h"
#include "document/export/KVExportHost.h"
#include "document/export/KVExportStrings.h"
#include "document/export/KVQRCode.h"

namespace {

// The picture's source goes with the tour's own sources for the length of the import.
class SourceFolderScope {
public:
    SourceFolderScope(KVOAssetBase& theme, KVOAsset* folder)
        : m_theme(theme), m_saved(theme.GetFolder(KVOAssetBase::kSourceFolder))
    {
        if (folder)
            m_theme.SetFolder(KVOAssetBase::kSourceFolder, folder);
    }
    ~SourceFolderScope() { m_theme.SetFolder(KVOAssetBase::kSourceFolder, m_saved); }
    SourceFolderScope(const SourceFolderScope&) = delete;
    SourceFolderScope& operator=(const SourceFolderScope&) = delete;

private:
    KVOAssetBase& m_theme;
    KVOAsset* m_saved;
};

} // namespace

KVOAsset* ImportQRCodeAsset(KVOAssetTheme& theme, const KVMemoryDIB& picture, const KVString& importName,
                            const KVString& assetName, const KVString& dataKey)
{
    // Filed with the tour's media, the code is saved with the tour and shows in its Media tab.
    KVOAssetPresentation* tourAssets = theme.GetPresentationAsset();
    KVOAsset* asset = nullptr;
    {
        SourceFolderScope intoTourSources(theme, tourAssets ? tourAssets->GetSourceFolder() : nullptr);
        KVImportCategoryScope intoTourMedia(theme, tourAssets ? tourAssets->GetDefaultAssets() : nullptr);
        asset = theme.ImportImage(picture, importName);
    }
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

KVOAsset* GenerateQRCodeAsset(KVOAssetTheme& theme, const KVString& title, const KVString& text, KVExportHost& host)
{
    if (title.IsEmpty() || text.IsEmpty())
        return nullptr;
    KVMemoryDIB picture;
    KVOAsset* asset = RenderQRCode(text, picture) ? ImportQRCodeAsset(theme, picture, title, title, text) : nullptr;
    if (!asset)
        host.ShowExportError(KVExportStrings::Format(KVExportStrings::kQRCodeNotMade));
    return asset;
}

KVOAsset* ImportTourQRCodeAsset(KVOAssetTheme& theme, const KVString& tourAddress)
{
    KVMemoryDIB picture;
    if (!RenderQRCode(tourAddress, picture))
        return nullptr;
    KVString label;
    label.Format(u"Virtual Tour URL: \"%s\"", tourAddress.GetString());
    return ImportQRCodeAsset(theme, picture, u"KVQRCode", label, label);
}
