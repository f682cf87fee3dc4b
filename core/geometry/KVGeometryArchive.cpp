// Points and rectangles through the archive.
#include "core/geometry/KVGeometryArchive.h"

#include <algorithm>

#include "core/file/KVArchive.h"

void WritePointToArchive(KVArchive& ar, const KVPoint& point)
{
    ar.FlushBits();
    ar.WriteDWord(static_cast<uint32_t>(point.x));
    ar.WriteDWord(static_cast<uint32_t>(point.y));
}

void ReadPointFromArchive(KVArchive& ar, KVPoint& point)
{
    ar.ResetBits();
    point.x = static_cast<int32_t>(ar.ReadDWord());
    point.y = static_cast<int32_t>(ar.ReadDWord());
}

void WriteSWFRect(KVArchive& ar, const KVRect& rect)
{
    int bits = 0;
    if (!rect.IsEmpty()) {
        for (int32_t v : {rect.left, rect.right, rect.top, rect.bottom})
            bits = std::max(bits, KVArchive::CountBitsSigned(v));
    }
    if (bits == 0 || bits >= 32) {
        ar.WriteBits(0, 5);
        return;
    }
    ar.WriteBits(bits, 5);
    for (int32_t v : {rect.left, rect.right, rect.top, rect.bottom})
        ar.WriteBits(v, bits);
}

void ReadSWFRect(KVArchive& ar, KVRect& rect)
{
    const int bits = static_cast<int>(ar.ReadUBits(5));
    if (bits == 0) {
        rect = KVRect();
        return;
    }
    rect.left = ar.ReadSBits(bits);
    rect.right = ar.ReadSBits(bits);
    rect.top = ar.ReadSBits(bits);
    rect.bottom = ar.ReadSBits(bits);
}
