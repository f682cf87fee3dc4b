// KVRenderCodecMP3: splits the data into whole frames and hands them to libavcodec one by one.
#include "media/codec/KVRenderCodecMP3.h"

#include <algorithm>
#include <cstring>

#include "media/codec/KVMP3FrameHeader.h"
#include "media/sound/KVSoundFormat.h"

KVRenderCodecMP3::KVRenderCodecMP3() : m_decoder(KVAVAudioDecoder::Kind::MP3, 44100, 2) {}

int32_t KVRenderCodecMP3::Init(const KVSoundSource& source, bool firstBlock, int32_t framesToSkip)
{
    m_data = source.data;
    m_length = source.data ? source.length : 0;
    m_channels = kvsound::Channels(source.format);
    m_inputOffset = 0;
    m_decoded.Clear();
    // A sound's start (and a loop's restart) decodes from a clean state; the later blocks of a
    // stream keep the overlap and bit reservoir of the blocks before them.
    if (firstBlock)
        m_decoder.Flush();
    if (framesToSkip > 0)
        Decode(nullptr, framesToSkip);
    return 0;
}

int32_t KVRenderCodecMP3::Decode(uint8_t* buffer, int32_t frames)
{
    if (frames <= 0)
        return 0;
    int32_t frameSize = 2 * m_channels;
    int32_t wanted = frames * frameSize;
    int32_t served = 0;
    m_decoded.Serve(buffer, served, wanted);
    while (served < wanted && m_inputOffset < m_length) {
        KVMP3FrameHeader header;
        uint32_t start = FindMP3Frame(m_data, m_length, m_inputOffset, header);
        // No further header, or a frame cut short by the end of the data: nothing more to play.
        if (start >= m_length || header.frameLength > static_cast<int32_t>(m_length - start)) {
            m_inputOffset = m_length;
            break;
        }
        m_inputOffset = start + static_cast<uint32_t>(header.frameLength);
        int32_t got = m_decoder.DecodePacket(m_data + start, header.frameLength, m_channels, m_decoded.Data(),
                                             kDecodedBytes / frameSize);
        m_decoded.Keep(got, frameSize);
        m_decoded.Serve(buffer, served, wanted);
    }
    if (buffer && served < wanted)
        std::memset(buffer + served, 0, static_cast<size_t>(wanted - served));
    return served / frameSize;
}
