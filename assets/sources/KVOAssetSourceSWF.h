// A movie imported into a dictionary, with its background colour and stage size.
#pragma once

#include "assets/sources/KVOAssetSource.h"

class KVOAssetSourceSWF : public KVOAssetSource {
    KV_DECLARE_SERIAL(KVOAssetSourceSWF)
public:
    KVOAssetSourceSWF();

    // True when the text after the last '.' is "swf" in any letter case.
    static bool IsSWFFile(const KVString& path);
    // Reads a movie into the dictionary's root sprite and plays it once so that its
    // initialisation runs; gives the header's colour and stage size.
    static bool ReadMovie(const KVString& nativePath, const uint8_t* bytes, size_t size, uint32_t resourceId,
                          const KVString& resourceType, KVRenderDictionary* dictionary, uint32_t& color,
                          int32_t& width, int32_t& height);

    uint32_t GetBackgroundColor() const { return m_backgroundColor; }
    int32_t GetStageWidth() const { return m_width; }
    int32_t GetStageHeight() const { return m_height; }

    bool LoadIntoDictionary(KVRenderDictionary* dictionary);
    bool MakeUniqueFileName(uint32_t resourceId, const KVString& resourceType, KVRenderDictionary* dictionary,
                            const KVString& name) override;
    bool Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId) override;
    bool Reimport(KVRenderDictionary* dictionary) override;
    void Serialize(KVArchive& ar) override;

private:
    uint32_t m_backgroundColor = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
