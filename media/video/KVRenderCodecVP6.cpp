// KVRenderCodecVP6: VP6 frames decoded upright, alpha pictures premultiplied into the surface.
#include "media/video/KVRenderCodecVP6.h"

KVRenderCodecVP6::KVRenderCodecVP6()
{
    Initialize();
}

KVRenderCodecVP6::~KVRenderCodecVP6()
{
    KVRenderCodecVP6::Close();
}

void KVRenderCodecVP6::Close()
{
    m_decoder.Close();
}

void KVRenderCodecVP6::Open()
{
    m_codedWidth = m_frameWidth;
    m_codedHeight = m_frameHeight;
    // SWF and FLV store VP6 rows top down; the library's FLV variants decode them upright. A damaged
    // frame is not shown rather than shown concealed.
    kvp::VideoCodec codec = (m_flags & kFlagAlpha) ? kvp::VideoCodec::VP6Alpha : kvp::VideoCodec::VP6;
    m_decoder.Open(codec, static_cast<int>(m_codedWidth), static_cast<int>(m_codedHeight), true);
}

KVRect KVRenderCodecVP6::Decode(KVRect& changed, const KVRenderVideoFrame* frame, int32_t frameNumber)
{
    m_changed = KVRect::Unset();
    if (HasFrameSize() && TakePayload(frame) &&
        m_decoder.Decode(m_lastPayload, m_lastPayloadSize) == kvp::VideoDecoder::Result::Picture) {
        CopyPicture(m_decoder.GetBGRA(), m_decoder.GetWidth(), m_decoder.GetHeight(), true);
        m_changed = KVRect(0, 0, m_frameWidth, m_frameHeight);
    }
    changed = m_changed;
    return m_changed;
}
