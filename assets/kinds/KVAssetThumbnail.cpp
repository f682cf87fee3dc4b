// Pictures of assets taken through the theme's preview player.
#include "assets/kinds/KVAssetThumbnail.h"

#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

bool CaptureAssetThumbnail(KVOAsset& asset, const KVString& exportName,
                           const std::function<void(KVMemoryDIB&)>& decorate)
{
    KVOAssetTheme* theme = asset.GetTheme();
    KVPresentationRenderer* renderer = theme ? theme->GetPreviewRenderer() : nullptr;
    if (!renderer)
        return false;
    renderer->ResetStage();
    bool placed = PlaceFitted(*renderer, exportName, true) != nullptr;
    if (placed) {
        StepFrame(*renderer, true);
        renderer->RedrawAll();
        asset.GetThumbnail().CopyFrom(renderer->GetRasterizer().GetOutput());
        if (decorate)
            decorate(asset.GetThumbnail());
    }
    renderer->ResetStage();
    asset.UpdatePreview();
    return placed;
}
