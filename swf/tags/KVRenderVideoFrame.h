// VideoFrame: the compressed data of one frame of an embedded video stream.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/model/KVRenderControlTag.h"

class KVRenderVideoFrame : public KVRenderControlTag {
    KV_DECLARE_SERIAL(KVRenderVideoFrame)
public:
    // Appended to every frame in memory, so that a decoder may read a little past the data.
    static constexpr uint32_t kTrailerSize = 12;

    KVRenderVideoFrame() : KVRenderControlTag(kTagVideoFrame) {}
    // Copies the bytes and appends the trailer.
    KVRenderVideoFrame(const void* bytes, uint32_t length, int32_t streamId, int32_t frameNumber);
    KVRenderVideoFrame(const KVRenderVideoFrame& other);
    ~KVRenderVideoFrame() override;

    void Serialize(KVArchive& ar) override;
    KVRenderControlTag* Clone() const override;
    bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) override;
    void RemapCharacterIds(const KVRenderIdMap& idMap) override;

    // The frame's bytes followed by the trailer.
    const uint8_t* GetData() const { return m_data.get(); }
    // The frame's byte count plus the trailer.
    uint32_t GetDataLength() const { return m_dataLength; }
    uint32_t GetFrameByteCount() const { return m_dataLength >= kTrailerSize ? m_dataLength - kTrailerSize : 0; }

    int32_t m_frameNumber = -1;
    int32_t m_streamId = 0;

private:
    void SetFrameBytes(const uint8_t* bytes, uint32_t length);

    uint32_t m_dataLength = 0;
    std::unique_ptr<uint8_t[]> m_data;
};
