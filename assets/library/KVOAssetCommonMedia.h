// A shared media library: an asset library base with an identity of its own.
#pragma once

#include "assets/library/KVOAssetBase.h"
#include "core/object/KVUniqueID.h"

class KVOAssetCommonMedia : public KVOAssetBase {
    KV_DECLARE_SERIAL(KVOAssetCommonMedia)
public:
    KVOAssetCommonMedia();

    const KVUniqueID& GetID() const { return m_commonMediaId; }
    void Serialize(KVArchive& ar) override;
    // Undo records given to a common-media asset are ignored.
    void ApplyUndo(KVUndoData&) override {}

private:
    uint32_t m_mediaWord = 0;
    KVUniqueID m_commonMediaId;
};
