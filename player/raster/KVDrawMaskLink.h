// Linking an object's cached mask records behind the clip record of the pass, once.
#pragma once

#include "player/raster/KVShapeRasterizer.h"

// The mask records go behind the clip record's own next links (unless already there); returns
// the first record, which the edges of a drawn mask carry.
inline KVRasterFillStyle* LinkMaskRecords(const KVShapeDrawParams& params)
{
    KVRasterFillStyle* records = params.maskRecords;
    if (params.clip && records) {
        KVRasterFillStyle* tail = params.clip;
        int guard = 0;
        while (tail->next && tail->next != records && guard++ < (1 << 16))
            tail = tail->next;
        tail->next = records;
    }
    return records;
}
