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
    // Pictures the program makes itself (imports, snapshots, strips) are stored as JPEG at this quality.
    static constexpr int kMadeQuality = 100;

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

    // The decoded pixels while the bitmap has an instance use (null without one, so that a reader
    // that never attaches cannot leave pixels behind), decoded on first use and kept until the last
    // use goes; null when the bytes cannot be decoded. Decoding sets the bounds to the picture's
    // size centred on the origin, as it is drawn.
    const KVRenderBitmap* GetBitmap();
    // The last instance going away frees the decoded pixels.
    void DetachInstance() override;
    // Pixels given directly (a picture drawn by the program): width x height of the source from its
    // top-left corner; the bounds centred on the origin, or from (0, 0) with topLeft. They are kept
    // until the last instance use goes.
    void SetPixels(const KVRenderBitmap& source, int32_t width, int32_t height, bool topLeft);

    // The surface's colour as a JPEG (DefineBitsJPEG2) at the quality; with reverse rows the last
    // row comes first. False, bytes unchanged, when nothing could be encoded.
    bool EncodeJPEG(const KVRenderBitmap& surface, int quality, bool reverseRows);
    // The same followed by the alpha lane deflated (DefineBitsJPEG3); a plain JPEG when deflating
    // fails.
    bool EncodeJPEGWithAlpha(const KVRenderBitmap& surface, int quality, bool reverseRows);

    // A one-frame sprite showing the picture as a filled rectangle centred on the origin, fitted
    // into the target rectangle (twips) when larger than it or when forced (cover: filling it);
    // it and its shape enter the dictionary, the shape under the first free id above the
    // sprite's. With downsample and a target, a picture larger than the pixels the target shows
    // (the content rectangle's share of it, at most twice) is first replaced by a scaled copy,
    // a new bitmap under the next free id, registered under the export name when one is given.
    KVRenderSpriteDef* CreateSprite(KVRenderDictionary* dictionary, int32_t id, const KVString& instanceName,
                                    const KVString& exportName, const KVRect& contentRect, const KVRect& targetRect,
                                    bool force, bool cover, bool downsample) override;

private:
    // Tables stream (when any) + image stream, kind 21.
    void JoinTables(const KVRenderDefinition* tables);
    // The wrapper of CreateSprite, built while this bitmap is held.
    KVRenderSpriteDef* WrapInSprite(KVRenderDictionary* dictionary, int32_t id, const KVString& instanceName,
                                    const KVString& exportName, const KVRect& contentRect, const KVRect& targetRect,
                                    bool force, bool cover, bool downsample);
    // A copy of the pixels scaled to the target in the dictionary, or null when none is needed.
    KVRenderBitmapDef* MakeDownsampledCopy(KVRenderDictionary* dictionary, int32_t spriteId, const KVString& exportName,
                                           const KVRect& contentRect, const KVRect& targetRect, bool force, bool cover);

    // Forgets decoded pixels when the bytes change.
    void DropPixels();

    uint32_t m_alphaOffset = 0;
    std::unique_ptr<KVRenderBitmap> m_pixels;
    bool m_decodeFailed = false;
};
