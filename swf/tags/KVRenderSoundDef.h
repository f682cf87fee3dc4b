// DefineSound: an event sound whose sample data is kept as read.
#pragma once

#include <cstdint>

#include "swf/model/KVRenderDefinition.h"

class KVRenderSoundDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderSoundDef)
public:
    static constexpr uint32_t kCompressionMask = 0xF0;
    static constexpr uint32_t kCompressionMP3 = 0x20;

    KVRenderSoundDef() { SetKind(kTagDefineSound); }
    KVRenderSoundDef(int32_t id, KVRenderDictionary* dictionary, uint32_t format, uint32_t sampleCount,
                     uint32_t seekSamples);

    void Serialize(KVArchive& ar) override;
    KVRenderDefinition* Clone() const override;

    bool IsMP3() const { return (m_format & kCompressionMask) == kCompressionMP3; }
    // The sample data (the stored tag bytes).
    const uint8_t* GetSampleData() const { return GetTagData(); }
    uint32_t GetSampleDataLength() const { return GetTagLength(); }

    // The SWF sound byte: compression bits 4-7, rate bits 2-3, 16-bit bit 1, stereo bit 0.
    uint32_t m_format = 0;
    uint32_t m_sampleCount = 0;
    // The MP3 SeekSamples word; 0 for other compressions.
    uint32_t m_seekSamples = 0;
};
