// Drawing static text: each record's glyph shapes placed along its baseline in its colour.
#pragma once

#include <cstdint>

#include "player/raster/KVShapeRasterizer.h"

class KVRasterizer;
class KVRenderTextDef;

class KVTextRasterizer {
public:
    // Draws the text's records in a new layer of the target's rasterizer (the text must be in use,
    // so that its records and fonts are parsed). Records whose font is missing draw nothing. A
    // style given by the caller, or an owner override (hit tests), replaces the records' colours.
    static bool Draw(KVRenderTextDef& text, const KVShapeDrawTarget& target, const KVShapeDrawParams& params,
                     KVRasterFillStyle* style = nullptr);

    // The solid style of one record colour: key (layer << 16) + index, the object's owner, blend
    // mode and clip; without a colour transform alpha from 250 on hides what lies below.
    static KVRasterFillStyle* MakeRecordStyle(KVRasterizer& rasterizer, const KVShapeDrawParams& params,
                                              uint32_t color, uint32_t layer, int index);
};
