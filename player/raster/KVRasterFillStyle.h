// The raster style record of one draw pass: what a filled or stroked region shows, its stacking
// key, its blend mode and clip chain.
#pragma once

#include <cstdint>

class KVRenderBitmap;
struct KVRampEntry;
struct KVRasterData;

// Largest number of resolve workers.
inline constexpr int kRasterMaxWorkers = 16;

struct KVRasterFillStyle {
    // Kinds.
    static constexpr uint16_t kKindMask = 0;          // mask records: never shown, end the visible walk
    static constexpr uint16_t kKindSolid = 1;
    static constexpr uint16_t kKindLinear = 0x10;
    static constexpr uint16_t kKindRadial = 0x12;
    static constexpr uint16_t kKindFocal = 0x13;
    static constexpr uint16_t kKindBitmapRepeat = 0x40;
    static constexpr uint16_t kKindBitmapClip = 0x41;
    static constexpr uint16_t kKindBitmapRepeatHard = 0x42;
    static constexpr uint16_t kKindBitmapClipHard = 0x43;
    // Flags.
    static constexpr uint16_t kFlagChannelTables = 0x0001;   // the record's data holds colour tables
    static constexpr uint16_t kFlagPerPixel = 0x0002;        // gradient or bitmap: sampled per pixel
    static constexpr uint16_t kFlagShowsBelow = 0x0004;      // alpha below 255, or blend 10, 11, 12

    // Premultiplied lanes B, G, R, A (0..255) of a solid style.
    uint16_t color[4] = {0, 0, 0, 0};
    // Gradients: the 256-entry ramp; bitmaps: the surface (null when the bitmap is missing).
    const KVRampEntry* ramp = nullptr;
    const KVRenderBitmap* bitmap = nullptr;
    // Inverse mapping and tables of a gradient or bitmap style.
    const KVRasterData* data = nullptr;
    // The display object that drew the style (what hit tests report).
    void* owner = nullptr;
    // (layer << 16) + style group; larger keys lie above; negative keys sort last.
    int32_t key = 0;
    uint8_t blendMode = 0;
    // The clipping shape's record that masks this style, or null.
    KVRasterFillStyle* clip = nullptr;
    // The next record made for the same object in the same call.
    KVRasterFillStyle* next = nullptr;
    // Line styles: stroke width in sub-pixels.
    int32_t strokeWidth = 0;
    uint16_t flags = 0;
    uint16_t kind = 0;
    // Gradients: the focal point (8.8 of the radius, focal kind only) and the spread mode beyond
    // the ends of the ramp (0 pad, 1 reflect, 2 repeat).
    int16_t focalPoint = 0;
    uint8_t spread = 0;

    bool IsGradient() const { return (kind & 0x10) != 0; }
    bool IsBitmap() const { return (kind & 0x40) != 0; }
    bool IsRadial() const { return kind == kKindRadial || kind == kKindFocal; }
    bool IsClippedBitmap() const { return (kind & 0x41) == 0x41; }
    bool HidesBelow() const { return (flags & kFlagShowsBelow) == 0 && blendMode == 0; }
    void SetFlag4(bool showsBelow)
    {
        flags = static_cast<uint16_t>(showsBelow ? (flags | kFlagShowsBelow) : (flags & ~kFlagShowsBelow));
    }
    void SetColor(uint16_t b, uint16_t g, uint16_t r, uint16_t a)
    {
        color[0] = b;
        color[1] = g;
        color[2] = r;
        color[3] = a;
    }
    // Every field back to its initial value (records are reused from pass to pass).
    void Reset() { *this = KVRasterFillStyle(); }
};
