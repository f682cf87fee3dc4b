// Streamed and event sound of the media converters, in MP3 or SWF ADPCM.
#include "media/import/KVConverterSound.h"

#include <cmath>
#include <memory>

#include "media/codec/KVRenderCodecADPCMEncoder.h"
#include "media/import/KVConverterProgress.h"
#include "platform/mediaio/Mp3Encoder.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"
#include "swf/tags/KVRenderSoundStreamHead.h"

namespace kvmedia {

namespace {

constexpr uint32_t kStereo = 0x1;
constexpr uint32_t k16Bit = 0x2;
constexpr uint32_t kADPCM = 0x10;
constexpr uint32_t kMP3 = 0x20;
constexpr size_t kMaxBlockBytes = 0xFFFF;
constexpr int kADPCMBlockFrames = 4096;

// One unit of the MP3 stream: whole MP3 frames covering `samples` sample frames.
struct Chunk {
    std::vector<uint8_t> bytes;
    int samples = 0;
};

int ChunkSamples(const KVConverterPCM& pcm)
{
    return pcm.chunkReference > 24000 ? 1152 : 576;
}

int BitRate(const KVConverterPCM& pcm)
{
    return pcm.chunkReference * pcm.channels;
}

// Encodes all the PCM and groups the MP3 frames into chunks of the chunk length.
bool EncodeMP3Chunks(const KVConverterPCM& pcm, std::vector<Chunk>& chunks, int& chunkSamples,
                     KVConverterProgress& progress, double base, double span)
{
    kvp::Mp3Encoder encoder;
    if (!encoder.Open(pcm.rate, pcm.channels, BitRate(pcm)))
        return false;
    const int frameSamples = encoder.GetFrameSamples();
    chunkSamples = std::max(ChunkSamples(pcm), frameSamples);
    const int framesPerChunk = std::max(1, chunkSamples / frameSamples);
    chunkSamples = framesPerChunk * frameSamples;
    const int64_t total = pcm.GetFrameCount();
    const int64_t n = total / chunkSamples + 1;
    std::vector<std::vector<uint8_t>> frames;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t first = i * chunkSamples;
        const int64_t count = std::min<int64_t>(chunkSamples, total - first);
        if (!encoder.Encode(pcm.samples.data() + first * pcm.channels, count, i == n - 1, frames))
            return false;
        if (!progress.Report((double(i) / double(n) * span + base) * 100.0))
            return false;
    }
    for (size_t i = 0; i < frames.size(); i += size_t(framesPerChunk)) {
        Chunk chunk;
        for (size_t k = i; k < frames.size() && k < i + size_t(framesPerChunk); ++k) {
            chunk.bytes.insert(chunk.bytes.end(), frames[k].begin(), frames[k].end());
            chunk.samples += frameSamples;
        }
        chunks.push_back(std::move(chunk));
    }
    return true;
}

uint32_t PlaybackFormat(const KVConverterPCM& pcm)
{
    return (pcm.channels == 2 ? kStereo : 0) | k16Bit | uint32_t(pcm.rateIndex) * 4;
}

// The head goes on frame 0; the blocks are set frame by frame from there.
bool AddHead(KVRenderSpriteDef& sprite, KVRenderSoundStreamHead* head)
{
    if (sprite.GetBuildFrame() != 0 || sprite.GetFrameCount() == 0) {
        delete head;
        return false;
    }
    head->EnableUndo();
    return sprite.AddTag(head);
}

void SetBlock(KVRenderSpriteDef& sprite, int32_t frame, std::unique_ptr<KVRenderSoundStreamBlock> block)
{
    if (frame == 0)
        block->SetFirstBlock(true);
    sprite.SetSoundStreamBlock(block.release());
    sprite.NextBuildFrame();
}

} // namespace

bool CanEncodeMP3(const KVConverterPCM& pcm)
{
    kvp::Mp3Encoder probe;
    return probe.Open(pcm.rate, pcm.channels, BitRate(pcm));
}

bool EncodeSoundStreamMP3(KVRenderSpriteDef& sprite, double frameRate, const KVConverterPCM& pcm,
                          KVConverterProgress& progress)
{
    if (pcm.samples.empty() || frameRate <= 0)
        return true;
    std::vector<Chunk> chunks;
    int chunkSamples = ChunkSamples(pcm);
    if (!EncodeMP3Chunks(pcm, chunks, chunkSamples, progress, 0.95, 0.4))
        return false;

    auto* head = new KVRenderSoundStreamHead;
    head->m_playbackFormat = PlaybackFormat(pcm);
    head->m_streamFormat = head->m_playbackFormat | kMP3;
    if (!AddHead(sprite, head))
        return false;

    const int32_t frames = sprite.GetFrameCount();
    const double perFrame = pcm.rate / frameRate;
    double due = 0.0;
    double emitted = 0.0;
    size_t next = 0;
    for (int32_t f = 0; f < frames; ++f) {
        due += perFrame;
        auto block = std::make_unique<KVRenderSoundStreamBlock>();
        if (!(due <= emitted + chunkSamples || next >= chunks.size())) {
            std::vector<uint8_t> bytes;
            int samples = 0;
            do {
                const Chunk& chunk = chunks[next++];
                const int count = chunk.bytes.empty() ? 0 : chunk.samples;
                bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
                samples += count;
                emitted += count;
            } while (emitted + chunkSamples < due && next < chunks.size());
            if (bytes.size() > kMaxBlockBytes || samples > 0xFFFF)
                return false;
            block->m_sampleCount = uint16_t(samples);
            block->m_seekSamples = uint16_t(std::clamp(std::lround(due - emitted), 0L, 0xFFFFL));
            block->SetData(bytes.data(), uint16_t(bytes.size()));
        }
        SetBlock(sprite, f, std::move(block));
    }
    head->m_streamSampleCount = frames > 0 ? uint32_t(emitted / frames) : 0;
    return true;
}

bool EncodeSoundStreamADPCM(KVRenderSpriteDef& sprite, double frameRate, const KVConverterPCM& pcm, int codeBits,
                            KVConverterProgress& progress)
{
    if (pcm.samples.empty() || frameRate <= 0)
        return true;
    auto* head = new KVRenderSoundStreamHead;
    head->m_playbackFormat = PlaybackFormat(pcm);
    head->m_streamFormat = head->m_playbackFormat | kADPCM;
    if (!AddHead(sprite, head))
        return false;

    KVRenderCodecADPCMEncoder encoder(pcm.channels == 2, false, codeBits);
    const int32_t frames = sprite.GetFrameCount();
    const int64_t total = pcm.GetFrameCount();
    const double perFrame = pcm.rate / frameRate;
    double due = 0.0;
    int64_t done = 0;
    for (int32_t f = 0; f < frames; ++f) {
        due += perFrame;
        const int64_t count = std::clamp<int64_t>(int64_t(due) - done, 0, total - done);
        auto block = std::make_unique<KVRenderSoundStreamBlock>();
        if (count > 0) {
            encoder.Encode(pcm.samples.data() + done * pcm.channels, int32_t(count), false);
            uint32_t size = 0;
            const uint8_t* bytes = encoder.GetOutput(&size);
            if (size > kMaxBlockBytes || count > 0xFFFF)
                return false;
            block->m_sampleCount = uint16_t(count);
            block->SetData(bytes, uint16_t(size));
            encoder.Reset();
            done += count;
        }
        SetBlock(sprite, f, std::move(block));
        if (!progress.Report((double(f) / double(frames) * 0.4 + 0.95) * 100.0))
            return false;
    }
    head->m_streamSampleCount = frames > 0 ? uint32_t(done / frames) : 0;
    return true;
}

bool EncodeSoundMP3(KVRenderSoundDef& sound, const KVConverterPCM& pcm, KVConverterProgress& progress)
{
    if (pcm.samples.empty())
        return true;
    std::vector<Chunk> chunks;
    int chunkSamples = ChunkSamples(pcm);
    if (!EncodeMP3Chunks(pcm, chunks, chunkSamples, progress, 0.5, 0.5))
        return false;
    std::vector<uint8_t> bytes;
    for (const Chunk& chunk : chunks)
        bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    if (bytes.empty())
        return true;
    sound.m_format = k16Bit | (pcm.channels == 2 ? kStereo : 0) | uint32_t(pcm.rateIndex | 8) * 4;
    sound.m_sampleCount = uint32_t(pcm.GetFrameCount());
    sound.m_seekSamples = 0;
    sound.SetTagData(bytes.data(), uint32_t(bytes.size()));
    return true;
}

bool EncodeSoundADPCM(KVRenderSoundDef& sound, const KVConverterPCM& pcm, int codeBits,
                      KVConverterProgress& progress)
{
    if (pcm.samples.empty())
        return true;
    KVRenderCodecADPCMEncoder encoder(pcm.channels == 2, false, codeBits);
    const int64_t total = pcm.GetFrameCount();
    const int64_t blocks = (total + kADPCMBlockFrames - 1) / kADPCMBlockFrames;
    for (int64_t i = 0; i < blocks; ++i) {
        const int64_t first = i * kADPCMBlockFrames;
        const int64_t count = std::min<int64_t>(kADPCMBlockFrames, total - first);
        // One continuous stream: every block announces more to come.
        encoder.Encode(pcm.samples.data() + first * pcm.channels, int32_t(count), true);
        progress.Report((double(i) / double(blocks) * 0.5 + 0.5) * 100.0);
    }
    uint32_t size = 0;
    const uint8_t* bytes = encoder.GetOutput(&size);
    sound.m_format = uint32_t(pcm.rateIndex | 4) * 4 | k16Bit | (pcm.channels == 2 ? kStereo : 0);
    sound.m_sampleCount = uint32_t(total);
    sound.SetTagData(bytes, size);
    return true;
}

} // namespace kvmedia
