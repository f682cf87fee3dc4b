// The asset child list.
#include "assets/base/KVOAssetList.h"

#include "assets/base/KVOAsset.h"

KVOAsset* KVOAssetList::GetAssetAt(KVPOSITION pos) const
{
    return dynamic_cast<KVOAsset*>(GetAt(pos));
}

KVOAsset* KVOAssetList::GetNextAsset(KVPOSITION& pos) const
{
    return dynamic_cast<KVOAsset*>(GetNext(pos));
}
