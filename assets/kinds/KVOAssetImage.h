// An imported picture: one bitmap definition of the theme dictionary.
#pragma once

#include "assets/base/KVOAsset.h"

class KVOAssetImage : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetImage)
public:
    KVOAssetImage();

    // Exports a fitted copy named "__<definition>__<suffix>.KV__"; the out name gets it.
    bool ExportDefinition(KVString& outName, const KVRect& bounds, const KVRect& fitBounds, int32_t fit,
                          const KVString& suffix);
    KVRenderActionMovieClip* CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                 int32_t instanceId) override;
    void RemoveExports(KVRenderDictionary* dictionary) override;
    void UpdateDetailsText() override;
    void RefreshPreview() override;
    void Serialize(KVArchive& ar) override { SerializeVersionOneAsset(ar); }

private:
    bool CapturePixelThumbnail();
};
