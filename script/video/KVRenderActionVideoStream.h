// The display object of an embedded video stream: decodes the frame its ratio names and draws it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/KVRect.h"
#include "media/video/KVRenderCodecVideo.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "player/surface/KVRenderBitmap.h"

class KVRenderVideoStreamDef;

class KVRenderActionVideoStream : public KVRenderActionDisplayObject {
public:
    KVRenderActionVideoStream(KVRenderer* player, KVRenderActionDisplayObject* parent,
                              const KVRenderPlaceObject* placement, KVRenderDictionary* dictionary);
    ~KVRenderActionVideoStream() override;

    // Attaches a stream: sizes the picture, makes the decoder for its codec and shows the frame of
    // the current ratio. Null closes the decoder and frees the picture.
    bool SetDefinition(KVRenderDefinition* definition) override;
    // A placement that only moves the ratio keeps matrix, colour and name; a new ratio decodes
    // that frame and repaints the picture's area.
    void ApplyPlacement(const KVRenderPlaceObject& placement, KVRenderDefinition* definition) override;
    void Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
              const KVRenderColorTransform& parentColor) override;

    const KVRenderBitmap& GetSurface() const { return m_surface; }
    const KVRect& GetChangedRect() const { return m_changed; }
    uint16_t GetFrameWidth() const { return m_width; }
    uint16_t GetFrameHeight() const { return m_height; }
    bool HasDecoder() const { return m_decoder != nullptr; }
    // A frame was decoded since the stream was attached.
    bool HasPicture() const { return m_hasPicture; }

private:
    KVRenderVideoStreamDef* GetStream() const;
    void CloseDecoder();
    // Decodes the frame tag of the ratio, when there is one and a decoder.
    void DecodeFrame(int32_t ratio);
    // The changed picture area, in stage twips, into the dirty region.
    void InvalidateChanged();

    KVRenderBitmap m_surface;
    KVRect m_changed;
    uint16_t m_height = 0;
    uint16_t m_width = 0;
    bool m_hasPicture = false;
    std::unique_ptr<KVRenderCodecVideo> m_decoder;
};
