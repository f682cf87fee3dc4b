// A short PCM tone exported from a test movie, the StartSound tags that play it, and reading the
// mixer's 16-bit stereo output.
#pragma once

#include <cstdint>
#include <vector>

#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/model/KVRenderStartSound.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "tests/engine/media/MediaTestSupport.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {

constexpr uint32_t kOutputFormat = 0x0B;  // 22050 Hz, 16-bit, stereo
constexpr uint32_t kToneFormat = 0x3A;    // PCM, 22050 Hz, 16-bit, mono
constexpr int32_t kToneFrames = 2205;     // 100 ms
constexpr int32_t kToneId = 40;

inline int16_t ToneSample(int32_t i)
{
    return static_cast<int16_t>(((i * 37) % 4000) - 2000 + (i % 2 ? 3 : -3));
}

inline void AddToneSound(TestMovie& movie, int32_t id, const char16_t* exportName)
{
    std::vector<int16_t> samples(kToneFrames);
    for (int32_t i = 0; i < kToneFrames; ++i)
        samples[static_cast<size_t>(i)] = ToneSample(i);
    std::vector<uint8_t> bytes = BytesOf(samples);
    auto* sound = new KVRenderSoundDef(id, movie.GetDictionary(), kToneFormat, kToneFrames, 0);
    sound->EnableUndo();
    sound->SetTagData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    movie.GetDictionary()->SetAt(id, sound);
    movie.GetDictionary()->SetName(KVString(exportName), id);
}

inline void AddStartSound(KVRenderSpriteDef* sprite, int32_t frame, int32_t id)
{
    auto* tag = new KVRenderStartSound(id);
    tag->EnableUndo();
    sprite->GetFrame(frame)->AddTag(tag);
}

inline std::vector<int16_t> Samples16(const std::vector<uint8_t>& bytes)
{
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return out;
}

} // namespace kvtest
