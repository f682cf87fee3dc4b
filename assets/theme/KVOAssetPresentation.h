// The media tree of one tour: its imported source files and its displayed media folders.
#pragma once

#include "assets/base/KVOAsset.h"
#include "core/object/KVUniqueID.h"

class KVOAssetPresentation : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetPresentation)
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr const char16_t* kDefaultAssetsLinkage = u"__KVDefaultAssets";
    static constexpr const char16_t* kIDXAssetsLinkage = u"__KVIDXAssets";

    KVOAssetPresentation();
    ~KVOAssetPresentation() override;

    void CreateDefaultAssetsFolder(bool withSoundsAndVideos, bool removeExisting);
    void CreateIDXAssetsFolder();
    KVOAsset* GetDefaultAssets();
    bool HasBusySources();
    // Only undo calls it.
    void SetID(const uint8_t* bytes, int size);
    const KVUniqueID& GetID() const { return m_presentationAssetId; }
    KVOAsset* GetSourceFolder() const { return m_sourceFolder; }
    KVOAsset* GetDisplayedMediaFolder() const { return m_displayedMediaFolder; }
    int32_t GetAssetWord() const { return m_assetWord; }

    virtual void ResolveFolders();
    void Serialize(KVArchive& ar) override;
    void ApplyUndo(KVUndoData& record) override;

private:
    int32_t m_assetWord = 0;
    KVOAsset* m_displayedMediaFolder = nullptr;
    KVOAsset* m_sourceFolder = nullptr;
    KVUniqueID m_presentationAssetId;
};
