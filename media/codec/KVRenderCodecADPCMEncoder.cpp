// KVRenderCodecADPCMEncoder: packet headers every 4096 frames, then successive-approximation codes.
#include "media/codec/KVRenderCodecADPCMEncoder.h"

#include <algorithm>
#include <cstdlib>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "media/codec/KVADPCMTables.h"

using namespace kvadpcm;

namespace {

constexpr int32_t kWidenChunk = 4096;
// A packet starts at the smallest step that reaches the first difference, at most index 63 so
// that it fits the 6-bit field.
constexpr int32_t kMaxStartIndex = 63;

int32_t StartIndex(int32_t difference)
{
    for (int32_t i = 0; i < kMaxStartIndex; ++i) {
        if (kStepTable[static_cast<size_t>(i)] >= difference)
            return i;
    }
    return kMaxStartIndex;
}

} // namespace

KVRenderCodecADPCMEncoder::KVRenderCodecADPCMEncoder(bool stereo, bool input8Bit, int32_t codeSize)
    : m_stereo(stereo), m_input8Bit(input8Bit), m_codeSize(std::clamp(codeSize, kMinCodeSize, kMaxCodeSize)),
      m_file(std::make_unique<KVMemoryFile>(8192)),
      m_archive(std::make_unique<KVArchive>(m_file.get(), KVArchive::modeStore | KVArchive::modeNoClose))
{
}

KVRenderCodecADPCMEncoder::~KVRenderCodecADPCMEncoder()
{
    m_archive->Close();
}

void KVRenderCodecADPCMEncoder::Encode(const void* samples, int32_t frames, bool moreToCome)
{
    if (frames > 0 && samples) {
        int32_t channels = m_stereo ? 2 : 1;
        if (!m_input8Bit) {
            EncodeFrames(static_cast<const int16_t*>(samples), frames, nullptr);
        } else {
            // Widened in chunks; a chunk also needs the frame after it for the packet header.
            const auto* bytes = static_cast<const uint8_t*>(samples);
            for (int32_t done = 0; done < frames;) {
                int32_t n = std::min(kWidenChunk, frames - done);
                int32_t withNext = std::min(n + 1, frames - done);
                m_widened.resize(static_cast<size_t>(withNext * channels));
                for (int32_t i = 0; i < withNext * channels; ++i)
                    m_widened[static_cast<size_t>(i)] =
                        static_cast<int16_t>((bytes[done * channels + i] - 128) * 256);
                EncodeFrames(m_widened.data(), n, withNext > n ? m_widened.data() + n * channels : nullptr);
                done += n;
            }
        }
    }
    if (!moreToCome)
        m_archive->Flush();
}

void KVRenderCodecADPCMEncoder::EncodeFrames(const int16_t* samples, int32_t frames, const int16_t* following)
{
    int32_t channels = m_stereo ? 2 : 1;
    for (int32_t i = 0; i < frames; ++i) {
        const int16_t* frame = samples + i * channels;
        if (m_counter == 0)
            m_archive->WriteBits(m_codeSize - 2, 2);
        ++m_counter;
        if ((m_counter & 0xFFF) == 1) {
            WriteHeader(frame, i + 1 < frames ? frame + channels : following);
            continue;
        }
        for (int32_t ch = 0; ch < channels; ++ch)
            WriteCode(ch, frame[ch]);
    }
}

void KVRenderCodecADPCMEncoder::WriteHeader(const int16_t* frame, const int16_t* nextFrame)
{
    int32_t channels = m_stereo ? 2 : 1;
    for (int32_t ch = 0; ch < channels; ++ch) {
        int32_t sample = frame[ch];
        int32_t difference = nextFrame ? std::abs(nextFrame[ch] - sample) : 0;
        m_predicted[ch] = sample;
        m_stepIndex[ch] = StartIndex(difference);
        m_archive->WriteBits(sample & 0xFFFF, 16);
        m_archive->WriteBits(m_stepIndex[ch], 6);
    }
}

void KVRenderCodecADPCMEncoder::WriteCode(int32_t channel, int32_t sample)
{
    int32_t signBit = 1 << (m_codeSize - 1);
    int32_t difference = sample - m_predicted[channel];
    int32_t code = 0;
    if (difference < 0) {
        code = signBit;
        difference = -difference;
    }
    int32_t step = kStepTable[static_cast<size_t>(m_stepIndex[channel])];
    int32_t reconstructed = 0;
    for (int32_t bit = signBit >> 1; bit != 0; bit >>= 1) {
        if (difference >= step) {
            code |= bit;
            difference -= step;
            reconstructed += step;
        }
        step >>= 1;
    }
    reconstructed += step;
    int32_t predicted = (code & signBit) ? m_predicted[channel] - reconstructed : m_predicted[channel] + reconstructed;
    m_predicted[channel] = ClampSample(predicted);
    m_stepIndex[channel] =
        ClampIndex(m_stepIndex[channel] + IndexAdjustment(m_codeSize, static_cast<uint32_t>(code & (signBit - 1))));
    m_archive->WriteBits(code, m_codeSize);
}

const uint8_t* KVRenderCodecADPCMEncoder::GetOutput(uint32_t* size)
{
    m_archive->Flush();
    uint64_t length = m_file->GetLength();
    uint64_t position = m_file->GetPosition();
    void* start = nullptr;
    m_file->Seek(0, KVFile::begin);
    m_file->GetBufferPtr(KVFile::bufferRead, static_cast<size_t>(length), &start, nullptr);
    m_file->Seek(static_cast<int64_t>(position), KVFile::begin);
    if (size)
        *size = static_cast<uint32_t>(length);
    return static_cast<const uint8_t*>(start);
}

void KVRenderCodecADPCMEncoder::Reset()
{
    m_counter = 0;
    m_archive->Flush();
    m_archive->Seek(0, KVFile::begin);
    m_file->SetLength(0);
}
