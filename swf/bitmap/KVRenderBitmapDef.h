// The bitmap character of every SWF bitmap tag, its bytes kept exactly as read.
#pragma once

#include <memory>

#include "player/surface/KVRenderBitmap.h"

#include <cstdint>

#include "swf/model/KVRenderDefinition.h"

// The stored bytes are the record's data after the character id (and after the alpha offset of
// DefineBitsJPEG3); they are written back unchanged. Pixels are decoded from them on first use.
class KVRenderBitmapDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderBitmapDef)
public:
    static constexpr uint16_t kCachedBitmapKind = 1028;

    KVRenderBitmapDef();
    // An empty bitmap (cached bitmaps); the option word is kept as the alpha offset.
    KVRenderBitmapDef(int32_t id, KVRenderDictionary* dictionary, uint16_t kind, uint32_t option);

    void Serialize(KVArchive& ar) override;
    KVRenderDefinition* Clone() const override;
    // DefineBits also needs the movie's JPEG tables, written before it.
    void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter) override;

    // DefineBits only: becomes a self-contained DefineBitsJPEG2 whose data is the dictionary's
    // JPEG tables stream followed by the image stream (no re-encoding, nothing lost).
    void ConvertToJPEG2();

    // A JPEG bitmap compressed again at the quality (1..100). DefineBitsJPEG2 stays one;
    // DefineBits, whose tables are shared with the movie's other DefineBits, becomes a
    // self-contained DefineBitsJPEG2; DefineBitsJPEG3 keeps its alpha bytes as they are. The old
    // bytes are replaced only when they decode and the new ones are not longer (for DefineBits:
    // than the tables and the image together), so a damaged record, a PNG or GIF in a JPEG
    // record, or a picture already smaller than the new encoding stays as it was. Returns whether
    // the bytes changed.
    bool ReencodeJPEG(int quality);

    uint32_t GetAlphaOffset() const { return m_alphaOffset; }
    // The JPEG part of the bytes (DefineBitsJPEG3: up to the alpha data), never past their end.
    uint32_t GetJPEGLength() const;
    // Whether the pixels may carry alpha (the kinds whose data has an alpha channel).
    bool MayHaveAlpha() const;

    // The decoded pixels, decoded on first use and kept while the bitmap is placed; null when the
    // bytes cannot be decoded.
    const KVRenderBitmap* GetBitmap();
    // The last instance going away frees the decoded pixels.
    void DetachInstance() override;
    // A one-frame sprite showing the picture as a filled rectangle centred on the origin, fitted
    // into the target rectangle (twips) when larger than it or when forced; it and its shape
    // enter the dictionary, the shape under the first free id above the sprite's.
    KVRenderSpriteDef* CreateSprite(KVRenderDictionary* dictionary, int32_t id, const KVString& instanceName,
                                    const KVRect& contentRect, const KVRect& targetRect, bool force) override;

private:
    // Tables stream (when any) + image stream, kind 21.
    void JoinTables(const KVRenderDefinition* tables);

    // Forgets decoded pixels when the bytes change.
    void DropPixels();

    uint32_t m_alphaOffset = 0;
    std::unique_ptr<KVRenderBitmap> m_pixels;
    bool m_decodeFailed = false;
};
