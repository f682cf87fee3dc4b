// The video decoders of embedded SWF video: the base that a video display object drives, and the
// copy of a decoded picture into the object's pixel surface.
#pragma once

#include <cstdint>

#include "core/geometry/KVRect.h"

class KVRenderBitmap;
class KVRenderVideoFrame;

class KVRenderCodecVideo {
public:
    static constexpr uint32_t kFlagAlpha = 0x1;   // the stream carries an alpha channel (codec 5)

    // Prepares the codec library once per process.
    static void Initialize();

    KVRenderCodecVideo() = default;
    KVRenderCodecVideo(const KVRenderCodecVideo&) = delete;
    KVRenderCodecVideo& operator=(const KVRenderCodecVideo&) = delete;
    virtual ~KVRenderCodecVideo();

    virtual void Close() {}
    virtual void Open() {}
    // Decodes the frame into the target and returns the rectangle it changed, in pixels; the
    // unset rectangle when nothing was drawn. The frame number is not used.
    virtual KVRect Decode(KVRect& changed, const KVRenderVideoFrame* frame, int32_t frameNumber);

    // Takes the frame size from the surface; a null surface keeps the size.
    void SetTarget(KVRenderBitmap* target);
    KVRenderBitmap* GetTarget() const { return m_target; }
    uint16_t GetFrameWidth() const { return m_frameWidth; }
    uint16_t GetFrameHeight() const { return m_frameHeight; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }

protected:
    // Copies a decoded picture (rows of B, G, R, A bytes, top row first) into the target, over the
    // area both share. With premultiply, a picture with any alpha below 255 flags the surface
    // transparent and is premultiplied; otherwise the surface is flagged opaque.
    void CopyPicture(const uint8_t* bgra, int32_t width, int32_t height, bool premultiply);
    // A target with pixels and a frame size that is not zero.
    bool HasFrameSize() const;
    // The frame's bytes without the in-memory trailer; false for a missing or empty frame.
    bool TakePayload(const KVRenderVideoFrame* frame);

    KVRenderBitmap* m_target = nullptr;   // not owned
    KVRect m_changed;
    uint16_t m_frameHeight = 0;
    uint16_t m_frameWidth = 0;
    const uint8_t* m_lastPayload = nullptr;
    uint32_t m_lastPayloadSize = 0;
    uint32_t m_flags = 0;
    uint32_t m_codedWidth = 0;
    uint32_t m_codedHeight = 0;
};
