// The sizes of PDF pages: the page in points and the picture each stop is drawn at.
#pragma once

#include <cstdint>

class KVPresentationAspect;

struct KVPdfPageLayout {
    static constexpr int32_t kRenderScale = 3;
    static constexpr int32_t kMaxRenderSide = 3200;

    int32_t stageWidth = 0;   // pixels
    int32_t stageHeight = 0;
    double pageWidth = 0;     // points: 72 to 100 pixels
    double pageHeight = 0;
    int32_t renderWidth = 0;  // pixels of each page's picture
    int32_t renderHeight = 0;

    // Three times the stage, each side capped, then fitted back to the stage's ratio.
    static KVPdfPageLayout ForAspect(const KVPresentationAspect& aspect);
};
