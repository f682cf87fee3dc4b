// KVRenderVideoFrame: frame bytes kept as read, with the decoder's trailer in memory only.
#include "swf/tags/KVRenderVideoFrame.h"

#include <cstring>
#include <vector>

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVRenderVideoFrame, KVRenderControlTag, kTagVideoFrame, kKVTagSchema)

namespace {

constexpr uint8_t kTrailer[KVRenderVideoFrame::kTrailerSize] = {0x00, 0x00, 0xFC, 0x00, 0x00, 0xFC,
                                                                0x00, 0x00, 0xFC, 0x00, 0x00, 0xFC};

} // namespace

KVRenderVideoFrame::KVRenderVideoFrame(const void* bytes, uint32_t length, int32_t streamId, int32_t frameNumber)
    : KVRenderControlTag(kTagVideoFrame), m_frameNumber(frameNumber), m_streamId(streamId)
{
    SetFrameBytes(static_cast<const uint8_t*>(bytes), bytes ? length : 0);
}

KVRenderVideoFrame::KVRenderVideoFrame(const KVRenderVideoFrame& other)
    : KVRenderControlTag(other), m_frameNumber(other.m_frameNumber), m_streamId(other.m_streamId)
{
    if (other.m_data) {
        m_data = std::make_unique<uint8_t[]>(other.m_dataLength);
        std::memcpy(m_data.get(), other.m_data.get(), other.m_dataLength);
        m_dataLength = other.m_dataLength;
    }
}

KVRenderVideoFrame::~KVRenderVideoFrame() = default;

void KVRenderVideoFrame::SetFrameBytes(const uint8_t* bytes, uint32_t length)
{
    if (length > UINT32_MAX - kTrailerSize)
        length = 0;
    m_dataLength = length + kTrailerSize;
    m_data = std::make_unique<uint8_t[]>(m_dataLength);
    if (length != 0)
        std::memcpy(m_data.get(), bytes, length);
    std::memcpy(m_data.get() + length, kTrailer, kTrailerSize);
}

void KVRenderVideoFrame::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(m_streamId));
        ar.WriteWord(static_cast<uint16_t>(m_frameNumber));
        if (GetFrameByteCount() != 0)
            ar.Write(m_data.get(), GetFrameByteCount());
        return;
    }
    m_streamId = ar.ReadWord();
    m_frameNumber = ar.ReadWord();
    std::vector<uint8_t> bytes = ar.ReadRestOfTag();
    SetFrameBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

KVRenderControlTag* KVRenderVideoFrame::Clone() const
{
    auto* copy = new KVRenderVideoFrame(*this);
    copy->EnableUndo();
    return copy;
}

bool KVRenderVideoFrame::Execute(KVRenderActionMovieClip*, int32_t, bool)
{
    return true;
}

void KVRenderVideoFrame::RemapCharacterIds(const KVRenderIdMap& idMap)
{
    m_streamId = RemapId(idMap, m_streamId);
}
