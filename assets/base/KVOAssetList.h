// The child list of every asset: an undoable list of assets in name order.
#pragma once

#include "core/undo/KVNamedUndoObjectList.h"

class KVOAsset;

class KVOAssetList : public KVNamedUndoObjectList {
public:
    explicit KVOAssetList(int blockSize = 32) : KVNamedUndoObjectList(blockSize) {}
    // The assets leave without a record.
    ~KVOAssetList() override { RemoveAll(false); }

    KVOAsset* GetAssetAt(KVPOSITION pos) const;
    KVOAsset* GetNextAsset(KVPOSITION& pos) const;
};
