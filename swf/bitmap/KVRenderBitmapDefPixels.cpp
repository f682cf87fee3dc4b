// The decoded pixels of a bitmap character, made when first drawn and freed with its last placement.
#include "player/raster/KVBitmapRasterizer.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVBitmapDecoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"

const KVRenderBitmap* KVRenderBitmapDef::GetBitmap()
{
    // Pixels are kept for holders only: the last detach is what frees them.
    if (GetInstanceUses() <= 0)
        return nullptr;
    if (!m_pixels && !m_decodeFailed && GetTagLength() > 0) {
        auto pixels = std::make_unique<KVRenderBitmap>();
        if (KVBitmapDecoder::Decode(*this, *pixels) == KVBitmapDecodeStatus::ok) {
            SetBounds(KVBitmapRasterizer::BitmapBounds(pixels->GetWidth(), pixels->GetHeight()));
            m_pixels = std::move(pixels);
        } else {
            m_decodeFailed = true;  // broken bytes are not decoded again on every frame
        }
    }
    return m_pixels.get();
}

void KVRenderBitmapDef::DetachInstance()
{
    // The base deletes a definition that nothing holds any more: the pixels go first.
    if (GetInstanceUses() <= 1)
        DropPixels();
    KVRenderDefinition::DetachInstance();
}

void KVRenderBitmapDef::SetPixels(const KVRenderBitmap& source, int32_t width, int32_t height, bool topLeft)
{
    auto pixels = std::make_unique<KVRenderBitmap>();
    pixels->CopyFrom(source, KVRect(0, 0, width, height));
    const int32_t twips = KVBitmapRasterizer::kTwipsPerPixel;
    SetBounds(topLeft ? KVRect(0, 0, width * twips, height * twips) : KVBitmapRasterizer::BitmapBounds(width, height));
    m_pixels = std::move(pixels);
    m_decodeFailed = false;
}

void KVRenderBitmapDef::DropPixels()
{
    m_pixels.reset();
    m_decodeFailed = false;
}
