// KVRenderCodecNellymoser: pending input across blocks, decoded a chunk of whole 64-byte blocks at
// a time.
#include "media/codec/KVRenderCodecNellymoser.h"

#include <algorithm>
#include <cstring>

#include "media/sound/KVSoundFormat.h"

KVRenderCodecNellymoser::KVRenderCodecNellymoser()
    : m_decoder(KVAVAudioDecoder::Kind::Nellymoser, 22050, 1)
{
}

int32_t KVRenderCodecNellymoser::Init(const KVSoundSource& source, bool, int32_t framesToSkip)
{
    // The unread rest of the old input, then the new data.
    std::vector<uint8_t> pending(m_pending.begin() + static_cast<ptrdiff_t>(m_pendingOffset), m_pending.end());
    if (source.data && source.length > 0)
        pending.insert(pending.end(), source.data, source.data + source.length);
    m_pending = std::move(pending);
    m_pendingOffset = 0;
    m_channels = kvsound::Channels(source.format);
    static constexpr int32_t kChunkByRate[4] = {0, 128, 256, 512};
    m_chunkSize = kChunkByRate[kvsound::RateCode(source.format)];
    if (framesToSkip > 0)
        Decode(nullptr, framesToSkip);
    return 0;
}

int32_t KVRenderCodecNellymoser::Decode(uint8_t* buffer, int32_t frames)
{
    if (frames <= 0)
        return 0;
    int32_t frameSize = 2 * m_channels;
    int32_t wanted = frames * frameSize;
    int32_t served = 0;
    m_decoded.Serve(buffer, served, wanted);
    if (m_chunkSize == 0) {
        // 5512 Hz has no chunk size here: it plays silence of the requested length.
        if (buffer)
            std::memset(buffer + served, 0, static_cast<size_t>(wanted - served));
        return frames;
    }
    while (served < wanted) {
        size_t left = m_pending.size() - m_pendingOffset;
        // Only whole blocks: a shorter rest cannot be decoded and is left unread.
        size_t chunk = std::min(left, static_cast<size_t>(m_chunkSize)) / kBlockBytes * kBlockBytes;
        if (chunk == 0)
            break;
        int32_t got = m_decoder.DecodePacket(m_pending.data() + m_pendingOffset, static_cast<int32_t>(chunk),
                                             m_channels, m_decoded.Data(), kDecodedBytes / frameSize);
        m_pendingOffset += chunk;
        m_decoded.Keep(got, frameSize);
        if (got <= 0)
            break;
        m_decoded.Serve(buffer, served, wanted);
    }
    if (buffer && served < wanted)
        std::memset(buffer + served, 0, static_cast<size_t>(wanted - served));
    return served / frameSize;
}
