// A video file imported as a source: converted in the background into a video stream and the
// sprite that shows it.
#pragma once

#include <memory>

#include "assets/sources/KVOAssetSource.h"

class KVConversionJob;
class KVRenderCodecVideoConverter;

class KVOAssetSourceVideo : public KVOAssetSource {
    KV_DECLARE_SERIAL(KVOAssetSourceVideo)
public:
    KVOAssetSourceVideo();
    ~KVOAssetSourceVideo() override;

    // The converter's stream flags of the file; 0 when it holds no usable video.
    static uint32_t ProbeFile(const KVString& path);
    // A file whose extension names a video format.
    static bool IsVideoFile(const KVString& path);

    int32_t GetQualityPreset() const { return m_qualityPreset; }
    void SetQualityPreset(int32_t preset) { m_qualityPreset = preset; }
    int32_t GetConversionSetting() const { return m_conversionSetting; }

    bool IsBusy() override;
    // Starts the conversion and returns once it reported first: true when the stream and sprite
    // exist by then. They enter the dictionary when the UI thread delivers the job's end.
    bool Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId) override;
    // Converts the file again; the new content replaces the old under its ids at the end.
    bool Reimport(KVRenderDictionary* dictionary) override;
    KVConversionState DeliverConversion(KVStringList& messages) override;
    void Serialize(KVArchive& ar) override;

private:
    bool StartJob(const KVString& nativePath, KVRenderDictionary* dictionary, int32_t streamId, int32_t spriteId,
                  bool replace);

    int32_t m_qualityPreset = 2;
    int32_t m_conversionSetting = 2;
    KVRef<KVRenderDictionary> m_target;
    KVRef<KVRenderDictionary> m_converted;
    int32_t m_wantedStreamId = 0;
    int32_t m_wantedSpriteId = 0;
    bool m_replacing = false;
    // Written by the worker at its first report, read after Import's wait.
    KVRect m_streamBounds;
    std::unique_ptr<KVRenderCodecVideoConverter> m_converter;
    // Last, so that it is destroyed (cancelled and joined) before what its worker uses.
    std::unique_ptr<KVConversionJob> m_job;
};
