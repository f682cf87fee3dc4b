// Bitmap fills: a bitmap character id, its matrix, the repeat/clip kind and where the id sits in
// the shape's tag body (so a renumbered id can be patched in place).
#include "player/shape/KVFillStyleBitmap.h"

#include "core/file/KVArchive.h"
#include "swf/bitmap/KVRenderBitmapDef.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVFillStyleBitmap, KVFillStyle)

bool KVFillStyleBitmap::UpdateTransparency()
{
    m_transparent = m_bitmap && m_bitmap->MayHaveAlpha() ? 1 : 0;
    return m_transparent != 0;
}

void KVFillStyleBitmap::ReadSWF(KVArchive& ar)
{
    m_idOffset = static_cast<int32_t>(ar.GetPosition());
    m_bitmapId = ar.ReadWord();
    ReadSWFMatrix(ar, m_matrix);
}

void KVFillStyleBitmap::WriteSWF(KVArchive& ar) const
{
    ar.WriteWord(static_cast<uint16_t>(m_bitmapId));
    WriteSWFMatrix(ar, m_matrix);
}
