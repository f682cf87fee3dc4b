// An imported movie clip or embedded movie, with the frame its preview shows.
#pragma once

#include "assets/base/KVOAsset.h"

class KVOAssetMovieClip : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetMovieClip)
public:
    KVOAssetMovieClip();

    int32_t GetLargestArea() const { return m_largestArea; }
    int32_t GetPreviewFrame() const { return m_previewFrame; }
    int32_t GetFramePeriod() const { return m_framePeriod; }
    // How many frames the preview analysis scans for these frame counts.
    static int32_t ScanFrameCount(int32_t total, int32_t longest);
    // Finds the frame with the largest visible area; false without a preview player or definition.
    bool AnalyzePreview();

    // Publishing: needs the theme's movie player actor; a copy as "__<definition>__<actor>__".
    bool ExportDefinition(KVString& outName, const KVRect& targetRect, bool force, const KVString& copyName,
                          const KVString& actorName);
    KVRenderActionMovieClip* CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                 int32_t instanceId) override;
    void Analyze() override;
    void UpdateDetailsText() override;
    void RefreshPreview() override;
    void Serialize(KVArchive& ar) override;

private:
    int32_t m_largestArea = 0;
    int32_t m_previewFrame = 0;
    int32_t m_framePeriod = 0;
    uint32_t m_runtimeWord = 0;
};
