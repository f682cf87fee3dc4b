// A font of the theme dictionary.
#pragma once

#include "assets/base/KVOAsset.h"

class KVOAssetFont : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetFont)
public:
    KVOAssetFont();
    void Serialize(KVArchive& ar) override { SerializeVersionOneAsset(ar); }
};
