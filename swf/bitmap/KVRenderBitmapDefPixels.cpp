// The decoded pixels of a bitmap character, made when first drawn and freed with its last placement.
#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVBitmapDecoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"

const KVRenderBitmap* KVRenderBitmapDef::GetBitmap()
{
    if (!m_pixels && !m_decodeFailed) {
        auto pixels = std::make_unique<KVRenderBitmap>();
        if (KVBitmapDecoder::Decode(*this, *pixels) == KVBitmapDecodeStatus::ok)
            m_pixels = std::move(pixels);
        else
            m_decodeFailed = true;  // broken bytes are not decoded again on every frame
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

void KVRenderBitmapDef::DropPixels()
{
    m_pixels.reset();
    m_decodeFailed = false;
}
