// Nellymoser sounds: libavcodec's decoder fed in chunks by rate; stream blocks given to Init one
// after another form one input stream.
#pragma once

#include <memory>
#include <vector>

#include "media/codec/KVAVAudioDecoder.h"
#include "media/codec/KVDecodedFrames.h"
#include "media/codec/KVSoundDecompressor.h"

class KVRenderCodecNellymoser : public KVSoundDecompressor {
public:
    KVRenderCodecNellymoser();

    bool IsReady() const { return m_decoder.IsReady(); }
    int32_t Decode(uint8_t* buffer, int32_t frames) override;
    int32_t Init(const KVSoundSource& source, bool firstBlock, int32_t framesToSkip) override;

private:
    static constexpr int32_t kDecodedBytes = 192000;
    static constexpr int32_t kBlockBytes = 64;

    KVDecodedFrames m_decoded{kDecodedBytes};
    int32_t m_chunkSize = 0;
    std::vector<uint8_t> m_pending;
    size_t m_pendingOffset = 0;
    int32_t m_channels = 1;
    KVAVAudioDecoder m_decoder;
};
