// A picture imported as a bitmap definition; very large pictures are scaled down.
#pragma once

#include "assets/sources/KVOAssetSource.h"

class KVMemoryDIB;

class KVOAssetSourceImage : public KVOAssetSource {
    KV_DECLARE_SERIAL(KVOAssetSourceImage)
public:
    // Pictures wider or higher than this are scaled to fit a square of this side.
    static constexpr int32_t kMaxImageSide = 3200;

    KVOAssetSourceImage();

    static bool IsImageFile(const KVString& path);
    // The picture itself when it fits, else a scaled copy; null when scaling fails.
    static std::unique_ptr<KVMemoryDIB> FitToLimit(std::unique_ptr<KVMemoryDIB> picture);

    // The module resource of that id and type, decoded (no scaling).
    bool MakeUniqueFileName(uint32_t resourceId, const KVString& resourceType, KVRenderDictionary* dictionary,
                            const KVString& name) override;
    bool Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId) override;
    bool Reimport(KVRenderDictionary* dictionary) override;
    bool ImportBitmap(const KVMemoryDIB& picture, KVRenderDictionary* dictionary, int32_t characterId,
                      const KVString& name);
    bool ImportEncoded(const uint8_t* bytes, size_t size, KVRenderDictionary* dictionary, int32_t characterId,
                       const KVString& name);
    // Replaces the bitmap and its derived copies by the picture; `oversize` tells the caller to
    // warn that the picture was scaled down.
    bool ReplaceImage(KVRenderDictionary* dictionary, const KVMemoryDIB& picture, bool* oversize);

    void ApplyUndo(KVUndoData& record) override;
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void Serialize(KVArchive& ar) override { SerializeVersionOneSource(ar); }

private:
    bool StoreBitmap(const KVMemoryDIB& picture, KVRenderDictionary* dictionary, int32_t id, const KVString& path,
                     const KVString& name);
    bool ReplaceWith(KVRenderDictionary* dictionary, std::unique_ptr<KVMemoryDIB> picture, bool exported);
    void RefreshOwnAsset(bool details);
};
