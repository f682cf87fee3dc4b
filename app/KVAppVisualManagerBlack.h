// The grey look: the dark look's drawing with a grey palette.
#pragma once

#include "app/KVAppVisualManager.h"

class KVAppVisualManagerBlack : public KVAppVisualManager {
public:
    explicit KVAppVisualManagerBlack(bool backgroundPicture = false);
    Overlay StatusBarOverlay() const override { return {{8, 9, 9, 7}, 20, 255, false}; }
    Overlay ToolBarOverlay() const override;
};
