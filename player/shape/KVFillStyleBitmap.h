// Bitmap fills: a bitmap character id, its matrix, the repeat/clip kind and where the id sits in
// the shape's tag body (so a renumbered id can be patched in place).
#pragma once

#include <cstdint>

#include "player/shape/KVFillStyle.h"
#include "swf/model/KVRenderMatrix.h"

class KVFillStyleBitmap : public KVFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVFillStyleBitmap)
public:
    KVFillStyleBitmap() = default;
    explicit KVFillStyleBitmap(uint8_t kind) : m_kind(kind) {}

    // Transparent when the resolved bitmap may hold alpha; an absent bitmap counts as opaque.
    bool UpdateTransparency() override;
    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVFillStyleBitmap>(*this); }
    uint32_t GetColor() const override { return 0; }
    bool IsBitmap() const override { return true; }
    // Two bitmap fills are never equal.
    bool IsEqual(const KVFillStyle&) const override { return false; }
    KVFillStyleBitmap* GetBitmapFill() override { return this; }

    bool IsClipped() const { return (m_kind & 0x41) == 0x41; }
    // Notes the id's byte position in the archive, then u16 id and MATRIX; the kind byte is the caller's.
    void ReadSWF(KVArchive& ar);
    void WriteSWF(KVArchive& ar) const;

    KVRenderBitmapDef* m_bitmap = nullptr;   // borrowed from the dictionary; attached by the shape
    int32_t m_bitmapId = -1;
    KVRenderMatrix m_matrix;
    uint8_t m_kind = kFillClippedBitmap;
    int32_t m_idOffset = -1;
};
