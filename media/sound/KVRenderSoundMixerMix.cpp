// KVRenderSoundMixer::MixSounds: decodes each playing sound's share of one buffer, converts it to
// the output format, applies envelope and mixing matrix, and sums the voices.
#include <algorithm>
#include <cstring>

#include "media/sound/KVRenderSoundInstance.h"
#include "media/sound/KVRenderSoundMixer.h"
#include "media/sound/KVSoundBlock.h"
#include "media/sound/KVSoundFormat.h"
#include "media/sound/KVSoundStreamClip.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace {

// A clip's stream that keeps handing over empty blocks must not hold the mixer thread forever.
constexpr int kMaxBlockRequests = 64;

// The stream's click suppression: from silence to full level over the first 1024 44.1 kHz samples.
constexpr KVRenderSoundEnvelopePoint kFadeIn[2] = {{0, 0, 0}, {1024, 32768, 32768}};

} // namespace

bool KVRenderSoundMixer::MixSounds(int32_t bufferIndex)
{
    Guard guard(*this);
    if (bufferIndex < 0 || bufferIndex >= kMaxBuffers || !m_buffers[static_cast<size_t>(bufferIndex)])
        return false;
    m_mixing = true;
    RemoveStopped();
    if (!m_playing) {
        m_mixing = false;
        return false;
    }
    if (m_muted) {
        FillSilence(bufferIndex);
        m_mixing = false;
        return true;
    }
    uint8_t* blocks[kScratchBlocks];
    int32_t taken = 0;
    for (KVRenderSoundInstance* r = m_playing; r; r = r->m_next) {
        if (r->m_stopped || !r->m_definition || !r->m_decoder)
            continue;
        uint8_t* block = TakeScratchBlock();
        MixRecord(*r, block, bufferIndex);
        if (block)
            blocks[taken++] = block;
    }
    SumBlocks(blocks, taken, bufferIndex);
    m_nextScratch = 0;
    m_mixing = false;
    return true;
}

void KVRenderSoundMixer::MixRecord(KVRenderSoundInstance& record, uint8_t* block, int32_t bufferIndex)
{
    uint32_t sourceFormat = kvsound::DecodedFormat(record.m_definition->m_format);
    int32_t frames = kvsound::kQuantum44 >> kvsound::RateShift(sourceFormat);
    if (record.m_streamClip)
        DecodeStream(record, block, frames, bufferIndex);
    else
        DecodeEvent(record, block, frames);

    if (block) {
        int32_t frameSize = kvsound::FrameSize(sourceFormat);
        std::array<uint8_t, 4> last{};
        std::memcpy(last.data(), block + (frames - 1) * frameSize, static_cast<size_t>(frameSize));
        if (!record.m_hasPreviousFrame) {
            std::memcpy(record.m_previousFrame.data(), block, static_cast<size_t>(frameSize));
            record.m_hasPreviousFrame = true;
        }
        ConvertSoundBlock(block, kvsound::kQuantum44, sourceFormat, m_outputFormat, record.m_previousFrame.data());
        record.m_previousFrame = last;
    }
    if (record.m_soundInfo.GetEnvelopeCount() > 0) {
        if (block)
            ApplySoundEnvelope(m_outputFormat, block, kvsound::kQuantum44, record.m_envelopePosition,
                               &record.m_soundInfo.GetEnvelopePoint(0), record.m_soundInfo.GetEnvelopeCount());
        record.m_envelopePosition += kvsound::kQuantum44;
    }
    if (block)
        ApplyMixingMatrix(m_outputFormat, block, m_framesPerBuffer, record.m_matrix);
}

void KVRenderSoundMixer::DecodeStream(KVRenderSoundInstance& r, uint8_t* block, int32_t frames, int32_t bufferIndex)
{
    uint32_t format = kvsound::DecodedFormat(r.m_definition->m_format);
    int32_t frameSize = kvsound::FrameSize(format);
    uint8_t silence = kvsound::SilenceByte(format);
    uint8_t* out = block;
    auto advance = [&](int32_t n) {
        if (out)
            out += n * frameSize;
    };
    uint32_t& counter = r.m_contributed[static_cast<size_t>(bufferIndex)];
    counter = 0;
    int32_t remaining = frames;
    int requests = 0;
    while (remaining > 0) {
        int32_t n = std::min(remaining, r.m_blockSamplesLeft);
        if (n > 0) {
            int32_t m = n;
            if (r.m_silence) {
                if (out)
                    std::memset(out, silence, static_cast<size_t>(n * frameSize));
            } else {
                m = std::clamp(r.m_decoder->Decode(out, n), 0, n);
            }
            if (!r.m_noData)
                counter += static_cast<uint32_t>(m);
            advance(m);
            r.m_blockSamplesLeft -= m;
            remaining -= m;
            if (m < n) {
                // The block held less than it said: the rest counts as played.
                r.m_playedSamples += r.m_blockSamplesLeft;
                r.m_blockSamplesLeft = 0;
            }
            continue;
        }
        r.m_noData = !r.m_streamClip->OnStreamBlockNeeded(r);
        bool starved = ++requests > kMaxBlockRequests;
        if (r.m_stopped || starved) {
            if (out)
                std::memset(out, silence, static_cast<size_t>(remaining * frameSize));
            break;
        }
        if (r.m_blockSamplesLeft > 0) {
            r.m_silence = false;
        } else if (r.m_mp3BlockPending) {
            r.m_mp3BlockPending = false;
            if (r.m_seekSamples < 0) {
                // A negative seek pads silence.
                r.m_blockSamplesLeft = -r.m_seekSamples;
                r.m_seekSamples = 0;
            }
            r.m_silence = true;
        } else {
            // No block: one frame of silence.
            r.m_blockSamplesLeft = static_cast<int32_t>(std::min<uint32_t>(r.m_definition->m_sampleCount, INT32_MAX));
            r.m_silence = true;
            if (r.m_blockSamplesLeft <= 0) {
                if (out)
                    std::memset(out, silence, static_cast<size_t>(remaining * frameSize));
                break;
            }
        }
    }
    if (r.m_fadePending) {
        r.m_fadePending = false;
        if (block)
            ApplySoundEnvelope(format, block, kvsound::kQuantum44, 0, kFadeIn, 2);
    }
}

void KVRenderSoundMixer::DecodeEvent(KVRenderSoundInstance& r, uint8_t* block, int32_t frames)
{
    uint32_t format = kvsound::DecodedFormat(r.m_definition->m_format);
    int32_t frameSize = kvsound::FrameSize(format);
    uint8_t* out = block;
    int32_t remaining = frames;
    while (remaining > 0) {
        int32_t n = std::min(remaining, r.m_endSample - r.m_currentSample);
        if (n <= 0) {
            int32_t loops = static_cast<int32_t>(r.m_soundInfo.GetLoopCount()) - 1;
            r.m_soundInfo.SetLoopCount(static_cast<uint32_t>(std::max(loops, 0)));
            if (loops > 0) {
                int32_t shift = kvsound::RateShift(format);
                r.m_currentSample = static_cast<int32_t>(r.m_soundInfo.GetInPoint() >> shift);
                r.m_decoder->Init(SoundSourceOf(*r.m_definition), true, static_cast<int32_t>(r.m_definition->m_seekSamples));
                r.m_decoder->Decode(nullptr, r.m_currentSample);
                continue;
            }
            if (out)
                std::memset(out, kvsound::SilenceByte(format), static_cast<size_t>(remaining * frameSize));
            r.m_stopped = true;
            break;
        }
        r.m_decoder->Decode(out, n);
        r.m_currentSample += n;
        if (out)
            out += n * frameSize;
        remaining -= n;
    }
}

void KVRenderSoundMixer::SumBlocks(uint8_t* const* blocks, int32_t count, int32_t bufferIndex)
{
    uint8_t* target = reinterpret_cast<uint8_t*>(m_buffers[static_cast<size_t>(bufferIndex)].get());
    int32_t samples = m_framesPerBuffer * kvsound::Channels(m_outputFormat);
    if (count == 0) {
        FillSilence(bufferIndex);
        return;
    }
    if (count == 1) {
        std::memcpy(target, blocks[0], static_cast<size_t>(m_bufferSize));
        return;
    }
    if (kvsound::Is16Bit(m_outputFormat)) {
        auto* out = reinterpret_cast<int16_t*>(target);
        for (int32_t i = 0; i < samples; ++i) {
            int32_t sum = 0;
            for (int32_t b = 0; b < count; ++b)
                sum += reinterpret_cast<const int16_t*>(blocks[b])[i];
            out[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        }
        return;
    }
    for (int32_t i = 0; i < samples; ++i) {
        int32_t sum = 128;
        for (int32_t b = 0; b < count; ++b)
            sum += blocks[b][i] - 128;
        target[i] = static_cast<uint8_t>(std::clamp(sum, 0, 255));
    }
}
