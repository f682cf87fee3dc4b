// The cost of mixing one second of 8 voices (rate conversion, envelopes, pans, one ADPCM and one
// MP3-free mix of PCM formats) on the offline mixer, against the second of sound it produces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/object/KVObject.h"
#include "media/codec/KVRenderCodecADPCMEncoder.h"
#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "media/sound/KVRenderSoundInstance.h"
#include "swf/RegisterEngineClasses.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace {

constexpr int32_t kBuffersPerSecond = 22050 / 512 + 1;  // 44 buffers of 512 frames at 22050 Hz

std::unique_ptr<KVRenderSoundDef> MakeSound(uint32_t format, int32_t frames)
{
    int32_t rate = format & 0x0C ? 11025 << (((format >> 2) & 3) - 1) : 5512;
    int32_t channels = (format & 1) ? 2 : 1;
    std::vector<int16_t> pcm(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(12000 * std::sin(static_cast<double>(i) * 440.0 * 6.283 / rate));
    std::vector<uint8_t> bytes;
    if ((format & 0xF0) == 0x10) {
        KVRenderCodecADPCMEncoder encoder(channels == 2, false, 4);
        encoder.Encode(pcm.data(), frames, false);
        uint32_t size = 0;
        const uint8_t* data = encoder.GetOutput(&size);
        bytes.assign(data, data + size);
    } else if (format & 0x02) {
        for (int16_t s : pcm) {
            bytes.push_back(static_cast<uint8_t>(s & 0xFF));
            bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
        }
    } else {
        for (int16_t s : pcm)
            bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
    }
    auto definition = std::make_unique<KVRenderSoundDef>(1, nullptr, format, static_cast<uint32_t>(frames), 0);
    definition->SetTagData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return definition;
}

void BM_MixOneSecondOfEightVoices(benchmark::State& state)
{
    static bool registered = [] {
        RegisterCoreClasses();
        RegisterEngineClasses();
        return true;
    }();
    (void)registered;
    // 5.5, 11, 22 and 44 kHz; 8- and 16-bit; mono and stereo; two ADPCM voices.
    const uint32_t formats[8] = {0x3F, 0x3A, 0x37, 0x30, 0x1E, 0x19, 0x3B, 0x3D};
    std::vector<std::unique_ptr<KVRenderSoundDef>> sounds;
    for (uint32_t format : formats)
        sounds.push_back(MakeSound(format, 50000));
    const KVRenderSoundEnvelopePoint envelope[3] = {{0, 0, 32768}, {22050, 32768, 0}, {44100, 16000, 16000}};

    for (auto _ : state) {
        state.PauseTiming();
        KVRenderOfflineSoundMixer mixer;
        mixer.Reset();
        for (size_t i = 0; i < sounds.size(); ++i) {
            auto* record = new KVRenderSoundInstance;
            record->AddRef();
            record->SetSoundDef(sounds[i].get());
            record->SetPan(static_cast<int32_t>(i) * 25 - 100);
            record->SetVolume(60);
            if (i % 2 == 0)
                record->m_soundInfo.SetEnvelope(envelope, 3);
            mixer.StartSound(record);
            record->Release();
        }
        state.ResumeTiming();
        mixer.Render(kBuffersPerSecond);
        benchmark::DoNotOptimize(mixer.GetOutput().data());
        state.PauseTiming();
        mixer.Shutdown();
        state.ResumeTiming();
    }
    // The figure to read: seconds of sound mixed per second of work.
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBuffersPerSecond * 512 / 22050,
                           benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_MixOneSecondOfEightVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
