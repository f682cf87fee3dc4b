// An embedded SWF movie: a whole movie kept as its bytes, with the dictionary parsed from them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/undo/KVRef.h"
#include "swf/model/KVRenderDefinition.h"

class KVRenderDictionary;

class KVRenderSWFDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderSWFDef)
public:
    KVRenderSWFDef();
    // Copies the bytes and parses them.
    KVRenderSWFDef(int32_t id, KVRenderDictionary* dictionary, const void* bytes, int32_t length);
    ~KVRenderSWFDef() override;

    // Own format: the movie's bytes fill the record. SWF: the record stays empty and the bytes
    // go to a file of their own in the output folder, named by the class name.
    void Serialize(KVArchive& ar) override;
    bool Draw(KVRenderer* player, const KVRenderMatrix& matrix, const KVRenderColorTransform& cxform,
              int32_t ratio) override;
    // Not parsed until GetDictionary.
    KVRenderDefinition* Clone() const override;

    // Parses the stored bytes into a new nested dictionary and root sprite.
    void Parse();
    // The movie's own dictionary, parsed on first use (GetDictionary is the owning one).
    KVRenderDictionary* GetMovieDictionary();
    // Null until parsed.
    KVRenderDictionary* GetParsedDictionary() const { return m_nested.get(); }
    KVRenderDefinition* GetRootSprite() const { return m_root; }
    uint32_t GetInputSize() const { return m_inputSize; }
    uint32_t GetFrameRate() const { return m_frameRate; }
    uint32_t GetBackgroundColor() const { return m_backgroundColor; }

    // The class name reduced to one file-name component, or empty when nothing safe remains.
    static KVString SafeFileName(const KVString& className);

private:
    void WriteMovieFile(KVArchive& ar) const;

    KVRef<KVRenderDictionary> m_nested;
    uint32_t m_inputSize = 0;
    uint32_t m_frameRate = 0;
    uint32_t m_backgroundColor = 0xFFFFFFFF;
    KVRenderDefinition* m_root = nullptr;
};
