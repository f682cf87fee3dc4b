// DefineVideoStream: the video character, with a table of its frame tags by frame number.
#pragma once

#include <cstdint>
#include <vector>

#include "core/undo/KVRef.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/tags/KVRenderVideoFrame.h"

class KVRenderVideoStreamDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderVideoStreamDef)
public:
    KVRenderVideoStreamDef() { SetKind(kTagDefineVideoStream); }
    KVRenderVideoStreamDef(int32_t id, KVRenderDictionary* dictionary, uint16_t frameCount, uint16_t width,
                           uint16_t height);
    ~KVRenderVideoStreamDef() override;

    void Serialize(KVArchive& ar) override;
    // Same size, codec and flags, and a frame table of the same size with no entries.
    KVRenderDefinition* Clone() const override;
    // A sprite that plays the stream frame by frame, scaled down to the target when larger.
    KVRenderSpriteDef* CreateSprite(KVRenderDictionary* dictionary, int32_t id, const KVString& instanceName,
                                    const KVString& exportName, const KVRect& contentRect, const KVRect& targetRect,
                                    bool force, bool cover, bool downsample) override;

    // Puts the tag into the table at the number, growing the table when needed.
    void StoreFrame(KVRenderVideoFrame* frame, int32_t frameNumber);
    // Stores the tag and, with a sprite, appends it to that frame, after a placement that moves
    // the video to the frame (from frame 1 on).
    void AddFrame(KVRenderVideoFrame* frame, int32_t frameNumber, KVRenderSpriteDef* sprite);
    // Null when out of range or empty.
    KVRenderVideoFrame* GetFrame(int32_t n) const;
    int32_t GetFrameCount() const { return static_cast<int32_t>(m_frames.size()); }

    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }
    void SetSize(uint16_t width, uint16_t height);

    uint8_t m_codecId = 0;      // the SWF CodecID
    uint8_t m_videoFlags = 0;   // deblocking and smoothing

private:
    // The tags belong to the sprite frames that hold them; the table keeps a reference so that
    // an entry never outlives its tag.
    std::vector<KVRef<KVRenderVideoFrame>> m_frames;
    uint16_t m_height = 0;
    uint16_t m_width = 0;
};
