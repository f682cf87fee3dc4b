// MP3 sounds: libavcodec's layer III decoder behind a buffer of one decoded frame, serving
// requests of any size.
#pragma once

#include <memory>

#include "media/codec/KVAVAudioDecoder.h"
#include "media/codec/KVDecodedFrames.h"
#include "media/codec/KVSoundDecompressor.h"

class KVRenderCodecMP3 : public KVSoundDecompressor {
public:
    KVRenderCodecMP3();

    bool IsReady() const { return m_decoder.IsReady(); }
    int32_t Decode(uint8_t* buffer, int32_t frames) override;
    int32_t Init(const KVSoundSource& source, bool firstBlock, int32_t framesToSkip) override;

private:
    static constexpr int32_t kDecodedBytes = 16384;

    const uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_inputOffset = 0;
    KVDecodedFrames m_decoded{kDecodedBytes};
    int32_t m_channels = 1;
    KVAVAudioDecoder m_decoder;
};
