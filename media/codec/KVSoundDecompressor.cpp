// The decoder factory and the source view of a sound definition.
#include "media/codec/KVSoundDecompressor.h"

#include "media/codec/KVADPCMDecompressor.h"
#include "media/codec/KVPCMDecompressor.h"
#include "media/codec/KVRenderCodecMP3.h"
#include "media/codec/KVRenderCodecNellymoser.h"
#include "media/sound/KVSoundFormat.h"
#include "swf/tags/KVRenderSoundDef.h"

KVSoundSource SoundSourceOf(const KVRenderSoundDef& definition)
{
    return {definition.GetSampleData(), definition.GetSampleDataLength(), definition.m_format & 0xFF};
}

std::unique_ptr<KVSoundDecompressor> CreateSoundDecompressor(uint32_t compression)
{
    switch (compression) {
    case kvsound::kPCMNative:
    case kvsound::kPCMLittleEndian:
        return std::make_unique<KVPCMDecompressor>();
    case kvsound::kADPCM:
        return std::make_unique<KVADPCMDecompressor>();
    case kvsound::kMP3: {
        auto codec = std::make_unique<KVRenderCodecMP3>();
        return codec->IsReady() ? std::move(codec) : nullptr;
    }
    case kvsound::kNellymoser: {
        auto codec = std::make_unique<KVRenderCodecNellymoser>();
        return codec->IsReady() ? std::move(codec) : nullptr;
    }
    default:
        // Nellymoser at 16 and 8 kHz (0x40, 0x50) and anything unknown do not play.
        return nullptr;
    }
}
