// A file kept as its bytes, either in memory or as an embedded movie definition.
#pragma once

#include <vector>

#include "assets/sources/KVOAssetSource.h"

class KVOAssetSourceBlob : public KVOAssetSource {
    KV_DECLARE_SERIAL(KVOAssetSourceBlob)
public:
    KVOAssetSourceBlob();

    const std::vector<uint8_t>& GetData() const { return m_data; }
    // Each records the old bytes (8200) unless nothing changes.
    void SetFromFile(const KVString& path);
    void Reload();
    void Clear();
    void SetData(const uint8_t* bytes, size_t size);

    bool Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId) override;
    bool Reimport(KVRenderDictionary* dictionary) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

private:
    bool StoreMovie(KVRenderDictionary* dictionary, int32_t id, const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> m_data;
};
