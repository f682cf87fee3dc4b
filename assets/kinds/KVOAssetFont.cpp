// Font assets.
#include "assets/kinds/KVOAssetFont.h"

#include "assets/base/KVAssetCodes.h"

KV_IMPLEMENT_SERIAL(KVOAssetFont, KVOAsset, 10005, kKVSchemaVersionable | 1)

KVOAssetFont::KVOAssetFont()
{
    SetKind(kvasset::kKindFont);
    LoadTypeName(kvasset::kStrFont);
}
