// The silver look: the aqua drawing with silver accents; its face colour follows the system's
// inactive caption colour.
#pragma once

#include "app/KVAppVisualManagerAqua.h"

class KVAppVisualManagerSilver : public KVAppVisualManagerAqua {
public:
    KVAppVisualManagerSilver();
    uint32_t GetFaceColor() const override;
};
