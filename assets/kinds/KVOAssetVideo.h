// An imported video: a sprite that shows one video stream.
#pragma once

#include "assets/base/KVOAsset.h"

class KVRenderSpriteDef;
class KVRenderVideoStreamDef;

class KVOAssetVideo : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetVideo)
public:
    KVOAssetVideo();

    KVRenderActionMovieClip* CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                 int32_t instanceId) override;
    int32_t GetDuration() override;
    void Analyze() override;
    void UpdateDetailsText() override;
    void RefreshPreview() override;
    void Serialize(KVArchive& ar) override { SerializeVersionOneAsset(ar); }

private:
    // The sprite and its stream, or false.
    bool FindStream(KVRenderSpriteDef*& sprite, KVRenderVideoStreamDef*& stream);
};
