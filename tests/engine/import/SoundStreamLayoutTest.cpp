// How the converters share streamed sound out over sprite frames: MP3 chunks with their seek
// samples, ADPCM blocks following the running total of samples due.
#include <gtest/gtest.h>

#include <cmath>

#include "media/import/KVConverterProgress.h"
#include "media/import/KVConverterSound.h"
#include "media/import/KVMediaCodecs.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"
#include "swf/tags/KVRenderSoundStreamHead.h"

namespace {

KVConverterPCM Tone(int rateIndex, int channels, double seconds)
{
    KVConverterPCM pcm;
    pcm.rateIndex = rateIndex;
    pcm.rate = kvmedia::kSoundRates[rateIndex];
    pcm.chunkReference = kvmedia::kChunkReference[rateIndex];
    pcm.channels = channels;
    const int frames = int(seconds * pcm.rate);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(int16_t(6000 * std::sin(i * 0.07 * (c + 1))));
    return pcm;
}

const KVRenderSoundStreamBlock* Block(const KVRenderSpriteDef& sprite, int n)
{
    return dynamic_cast<const KVRenderSoundStreamBlock*>(sprite.GetSoundStreamBlock(n));
}

TEST(ConverterSoundStream, MP3ChunksFallDueWithTheirSeekSamples)
{
    ProbeMediaCodecs(483, KVString(u"C"));
    if (!IsMP3EncoderPresent())
        GTEST_SKIP() << "no MP3 encoder in this FFmpeg";
    KVRenderSpriteDef sprite(1, 25, nullptr);
    KVConverterProgress progress;
    ASSERT_TRUE(kvmedia::EncodeSoundStreamMP3(sprite, 25.0, Tone(2, 1, 1.0), progress));
    const KVRenderSoundStreamBlock* first = Block(sprite, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsFirstBlock());
    EXPECT_EQ(first->GetLength(), 0);
    const struct {
        int frame;
        uint16_t samples;
        uint16_t seek;
    } expected[] = {{1, 1152, 612}, {2, 1152, 342}};
    for (const auto& e : expected) {
        const KVRenderSoundStreamBlock* block = Block(sprite, e.frame);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->IsFirstBlock());
        EXPECT_EQ(block->m_sampleCount, e.samples) << "frame " << e.frame;
        EXPECT_EQ(block->m_seekSamples, e.seek) << "frame " << e.frame;
        EXPECT_GT(block->GetLength(), 0);
    }
    int total = 0;
    for (int n = 0; n < 25; ++n)
        total += Block(sprite, n)->m_sampleCount;
    // Blocks lag what is due by less than a chunk or two: a chunk goes out only once it is overdue.
    EXPECT_GT(total, 22050 - 2 * 1152);
    auto* head = dynamic_cast<KVRenderSoundStreamHead*>(sprite.GetFrame(0)->GetTagAt(0));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_streamFormat, 0x20u | 2u << 2 | 2u);
    EXPECT_EQ(head->m_streamSampleCount, uint32_t(total / 25));
}

TEST(ConverterSoundStream, ADPCMBlocksFollowTheRunningTotal)
{
    const struct {
        double frameRate;
        int frames;
        std::vector<uint16_t> counts;
    } cases[] = {
        {25.0, 4, {882, 882, 882, 882}},
        {29.97, 4, {735, 736, 736, 735}},
    };
    for (const auto& c : cases) {
        KVRenderSpriteDef sprite(1, c.frames, nullptr);
        KVConverterProgress progress;
        ASSERT_TRUE(kvmedia::EncodeSoundStreamADPCM(sprite, c.frameRate, Tone(2, 2, 1.0), 4, progress));
        for (int n = 0; n < c.frames; ++n) {
            const KVRenderSoundStreamBlock* block = Block(sprite, n);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->m_sampleCount, c.counts[size_t(n)]) << c.frameRate << " frame " << n;
            EXPECT_EQ(block->IsFirstBlock(), n == 0);
        }
        auto* head = dynamic_cast<KVRenderSoundStreamHead*>(sprite.GetFrame(0)->GetTagAt(0));
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->m_streamFormat, 0x10u | 2u << 2 | 2u | 1u);
    }
}

// A cancel while the blocks are made ends the sound step with false.
TEST(ConverterSoundStream, CancelStopsTheBlocks)
{
    KVRenderSpriteDef sprite(1, 10, nullptr);
    KVConverterProgress progress;
    progress.Set([](uintptr_t, int) { return 0; }, 0);
    progress.Start();
    EXPECT_FALSE(kvmedia::EncodeSoundStreamADPCM(sprite, 10.0, Tone(1, 1, 1.0), 3, progress));
}

} // namespace
