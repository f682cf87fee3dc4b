// A sound file imported as a source: converted in the background into one event sound.
#pragma once

#include <memory>

#include "assets/sources/KVOAssetSource.h"

class KVConversionJob;
class KVRenderCodecAudioConverter;

class KVOAssetSourceSound : public KVOAssetSource {
    KV_DECLARE_SERIAL(KVOAssetSourceSound)
public:
    KVOAssetSourceSound();
    ~KVOAssetSourceSound() override;

    // The converter's stream flags of the file; 0 when it holds no usable sound.
    static uint32_t ProbeFile(const KVString& path);
    // A file whose extension names a sound format.
    static bool IsSoundFile(const KVString& path);

    int32_t GetQualityPreset() const { return m_qualityPreset; }
    void SetQualityPreset(int32_t preset) { m_qualityPreset = preset; }

    bool IsBusy() override;
    // Starts the conversion and returns once it reported first: true when the sound exists by
    // then. The sound enters the dictionary when the UI thread delivers the job's end.
    bool Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId) override;
    // Converts the file again; the new sound replaces the old one under its id at the end.
    bool Reimport(KVRenderDictionary* dictionary) override;
    KVConversionState DeliverConversion(KVStringList& messages) override;
    void Serialize(KVArchive& ar) override;

private:
    bool StartJob(const KVString& nativePath, KVRenderDictionary* dictionary, int32_t soundId, bool replace);

    int32_t m_qualityPreset = 2;
    KVRef<KVRenderDictionary> m_target;
    KVRef<KVRenderDictionary> m_converted;
    int32_t m_wantedId = 0;
    bool m_replacing = false;
    std::unique_ptr<KVRenderCodecAudioConverter> m_converter;
    // Last, so that it is destroyed (cancelled and joined) before what its worker uses.
    std::unique_ptr<KVConversionJob> m_job;
};
