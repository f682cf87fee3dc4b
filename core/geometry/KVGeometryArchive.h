// Stored forms of points and rectangles: two u32 in the own format, the bit-packed SWF RECT.
#pragma once

#include "core/geometry/KVRect.h"

class KVArchive;

void WritePointToArchive(KVArchive& ar, const KVPoint& point);
void ReadPointFromArchive(KVArchive& ar, KVPoint& point);

// Nbits (5 bits) then xmin, xmax, ymin, ymax as signed Nbits fields. An unset rectangle, or one
// that needs 32 bits, is written as Nbits 0 alone, which reads back as the unset rectangle.
void WriteSWFRect(KVArchive& ar, const KVRect& rect);
void ReadSWFRect(KVArchive& ar, KVRect& rect);
