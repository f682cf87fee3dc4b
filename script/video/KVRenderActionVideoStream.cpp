// KVRenderActionVideoStream: the decoder per placed stream, frame decoding on ratio changes, drawing.
#include "script/video/KVRenderActionVideoStream.h"

#include "media/video/KVRenderCodecSorenson.h"
#include "media/video/KVRenderCodecVP6.h"
#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/raster/KVBitmapRasterizer.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

namespace {

// SWF video codec ids.
constexpr uint8_t kCodecSorenson = 2;
constexpr uint8_t kCodecVP6 = 4;
constexpr uint8_t kCodecVP6Alpha = 5;

// Placement flags other than move and ratio: a record with none of them only steps the video.
constexpr uint16_t kNotRatioOnly = 0x7FEE;

std::unique_ptr<KVRenderCodecVideo> MakeDecoder(uint8_t codecId)
{
    switch (codecId) {
    case kCodecSorenson:
        return std::make_unique<KVRenderCodecSorenson>();
    case kCodecVP6:
        return std::make_unique<KVRenderCodecVP6>();
    case kCodecVP6Alpha: {
        auto decoder = std::make_unique<KVRenderCodecVP6>();
        decoder->SetFlags(KVRenderCodecVideo::kFlagAlpha);
        return decoder;
    }
    default:
        return nullptr;
    }
}

} // namespace

KVRenderActionVideoStream::KVRenderActionVideoStream(KVRenderer* player, KVRenderActionDisplayObject* parent,
                                                     const KVRenderPlaceObject* placement,
                                                     KVRenderDictionary* dictionary)
    : KVRenderActionDisplayObject(player, parent, placement, dictionary)
{
    SetType(kActionVideo);
}

KVRenderActionVideoStream::~KVRenderActionVideoStream()
{
    CloseDecoder();
    m_surface.FreePixels();
}

KVRenderVideoStreamDef* KVRenderActionVideoStream::GetStream() const
{
    return dynamic_cast<KVRenderVideoStreamDef*>(m_definition);
}

void KVRenderActionVideoStream::CloseDecoder()
{
    if (m_decoder)
        m_decoder->Close();
    m_decoder.reset();
}

bool KVRenderActionVideoStream::SetDefinition(KVRenderDefinition* definition)
{
    // The base counts the new definition before the old one lets go.
    if (!KVRenderActionDisplayObject::SetDefinition(definition))
        return false;
    CloseDecoder();
    m_changed = KVRect();
    m_hasPicture = false;
    auto* stream = GetStream();
    if (!stream) {
        m_width = m_height = 0;
        m_surface.FreePixels();
        Invalidate();
        return true;
    }
    m_width = stream->GetWidth();
    m_height = stream->GetHeight();
    m_surface.SetSize(m_width, m_height);
    m_surface.Erase();
    m_decoder = MakeDecoder(stream->m_codecId);
    if (m_decoder) {
        m_decoder->SetTarget(&m_surface);
        m_decoder->Open();
        DecodeFrame(m_ratio);
    }
    Invalidate();
    return true;
}

void KVRenderActionVideoStream::DecodeFrame(int32_t ratio)
{
    auto* stream = GetStream();
    const KVRenderVideoFrame* frame = stream ? stream->GetFrame(ratio) : nullptr;
    if (frame && m_decoder && m_decoder->Decode(m_changed, frame, ratio).left != kKVRectUnset)
        m_hasPicture = true;
}

void KVRenderActionVideoStream::ApplyPlacement(const KVRenderPlaceObject& placement, KVRenderDefinition* definition)
{
    const int32_t before = m_ratio;
    if ((placement.m_flags & kNotRatioOnly) == 0) {
        if (placement.HasFlag(KVRenderPlaceObject::kHasRatio) && placement.m_ratio != m_ratio)
            m_ratio = placement.m_ratio;
    } else {
        KVRenderActionDisplayObject::ApplyPlacement(placement, definition);
    }
    if (m_ratio != before && GetStream())
        DecodeFrame(m_ratio);
    InvalidateChanged();
}

void KVRenderActionVideoStream::InvalidateChanged()
{
    if (!m_player || !m_visible || m_changed.left == kKVRectUnset)
        return;
    constexpr int32_t twips = KVBitmapRasterizer::kTwipsPerPixel;
    const KVRect local(m_changed.left * twips, m_changed.top * twips, m_changed.right * twips,
                       m_changed.bottom * twips);
    KVRect stage;
    GetWorldMatrix().TransformRect(stage, local);
    m_player->InvalidateRect(stage);
}

void KVRenderActionVideoStream::Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
                                     const KVRenderColorTransform& parentColor)
{
    auto* stream = GetStream();
    if (!stream || !pass.Shows(m_visible) || !m_hasPicture || m_surface.GetPixelCount() == 0)
        return;
    KVRenderColorTransform color = parentColor;
    color.Concat(m_colorTransform);
    color.UpdateIdentityFlag();
    KVShapeDrawParams params;
    params.owner = this;
    params.matrix = m_matrix;
    params.matrix.Concat(parentWorld);
    params.colorTransform = color.IsIdentity() ? nullptr : &color;
    params.ratio = m_ratio;
    KVBitmapRasterizer::DrawVideoFrame(&m_surface, *stream, pass.target, params);
}
