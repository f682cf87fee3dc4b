// KVRenderCodecSorenson: H.263 pictures copied row for row into the surface, always opaque.
#include "media/video/KVRenderCodecSorenson.h"

KVRenderCodecSorenson::KVRenderCodecSorenson()
{
    Initialize();
}

KVRenderCodecSorenson::~KVRenderCodecSorenson()
{
    KVRenderCodecSorenson::Close();
}

void KVRenderCodecSorenson::Close()
{
    m_decoder.Close();
}

void KVRenderCodecSorenson::Open()
{
    // A damaged frame is not shown rather than shown concealed.
    m_decoder.Open(kvp::VideoCodec::SorensonH263, 0, 0, true);
}

KVRect KVRenderCodecSorenson::Decode(KVRect& changed, const KVRenderVideoFrame* frame, int32_t frameNumber)
{
    m_changed = KVRect::Unset();
    if (HasFrameSize() && TakePayload(frame) &&
        m_decoder.Decode(m_lastPayload, m_lastPayloadSize) == kvp::VideoDecoder::Result::Picture) {
        CopyPicture(m_decoder.GetBGRA(), m_decoder.GetWidth(), m_decoder.GetHeight(), false);
        m_changed = KVRect(0, 0, m_frameWidth, m_frameHeight);
    }
    changed = m_changed;
    return m_changed;
}
