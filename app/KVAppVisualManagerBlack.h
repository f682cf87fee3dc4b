// The grey look: the dark look's drawing with a grey palette.
#pragma once

#include "app/KVAppVisualManager.h"

class KVAppVisualManagerBlack : public KVAppVisualManager {
public:
    explicit KVAppVisualManagerBlack(bool backgroundPicture = false);
    Overlay StatusBarOverlay() const override { return {{8, 9, 9, 7}, 20, 255, false}; }
    Overlay ToolBarOverlay() const override;
    Overlay RibbonBarOverlay() const override;
    // The status bar takes its opaque overlay straight over the picture.
    int StatusBarHighlight() const override { return 0; }
    bool OverlaysWholeToolBar() const override { return false; }
};
