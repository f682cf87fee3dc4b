// Reads SWF files into a dictionary and root sprite, and writes them back (plain or compressed).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry/KVRect.h"
#include "core/object/KVObject.h"
#include "core/string/KVString.h"
#include "core/undo/KVRef.h"

class KVArchive;
class KVFile;
class KVRenderDictionary;
class KVRenderer;
class KVRenderSpriteDef;

class KVRenderSWFFilter : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSWFFilter)
public:
    static constexpr uint16_t kWriteVersion = 8;
    // Files at or below this size are written plain even when compression is asked for.
    static constexpr uint32_t kCompressThreshold = 1024;

    KVRenderSWFFilter();
    KVRenderSWFFilter(const KVRenderSWFFilter&) = delete;
    KVRenderSWFFilter& operator=(const KVRenderSWFFilter&) = delete;
    ~KVRenderSWFFilter() override;

    // The loads return false for a file that cannot be opened or a header that is not accepted;
    // a movie whose header was accepted keeps what was read before any later failure.
    bool LoadFile(const KVString& path, int32_t level, KVRenderer* renderer, KVRenderDictionary* dictionary,
                  KVRenderSpriteDef* target, bool selfDelete);
    // The caller's buffer is read in place; it stays the caller's.
    bool LoadMemory(const uint8_t* buffer, size_t length, int32_t level, KVRenderer* renderer,
                    KVRenderDictionary* dictionary, KVRenderSpriteDef* target, bool selfDelete);
    // Built-in movies by resource id and type name.
    bool LoadResource(uint32_t resourceId, const KVString& resourceType, int32_t level, KVRenderer* renderer,
                      KVRenderDictionary* dictionary, KVRenderSpriteDef* target, bool selfDelete);

    void Serialize(KVArchive& ar) override;
    void OnUnregisteredTag(KVArchive& ar, uint32_t code, uint32_t length) override;

    void SaveFile(const KVString& path, KVRenderDictionary* dictionary, uint32_t backgroundColor,
                  const KVRect& frameRect, uint32_t frameRate, bool compress, bool selfDelete);
    void WriteDictionary(KVArchive& ar, KVRenderDictionary* dictionary, uint32_t backgroundColor,
                         const KVRect& frameRect, uint32_t frameRate, bool compress, bool selfDelete);

    // Header values after a load.
    uint32_t GetInputSize() const { return m_inputSize; }
    uint32_t GetDeclaredLength() const { return m_declaredLength; }
    uint16_t GetVersion() const { return m_version; }
    uint32_t GetFrameCount() const { return m_frameCount; }
    uint32_t GetFrameRate() const { return m_frameRate; }
    uint32_t GetBackgroundColor() const { return m_backgroundColor; }
    const KVRect& GetFrameRect() const { return m_frameRect; }
    // The movie's ScriptLimits record: nested calls and seconds per frame; 0 where it has none.
    uint16_t GetMaxRecursionDepth() const { return m_maxRecursionDepth; }
    uint16_t GetScriptTimeoutSeconds() const { return m_scriptTimeoutSeconds; }
    bool GetSuccess() const { return m_success; }
    bool IsEndSeen() const { return m_endSeen; }
    KVRenderDictionary* GetDictionary() const { return m_dictionary; }
    KVRenderSpriteDef* GetTargetSprite() const { return m_target; }
    int32_t GetLevel() const { return m_level; }
    KVRenderer* GetRenderer() const { return m_renderer; }

    // Record handlers of the root stream (also used by the handler table).
    void SetEndSeen() { m_endSeen = true; }
    void SetBackgroundColor(uint32_t color);
    void SetScriptLimits(uint16_t depth, uint16_t seconds)
    {
        m_maxRecursionDepth = depth;
        m_scriptTimeoutSeconds = seconds;
    }

private:
    bool LoadFromFile(KVFile& file, uint64_t size);
    void ReadMovieHeader(KVArchive& ar);
    void ReadBody(KVArchive& ar);
    void ReadTags(KVArchive& ar);
    void TakeObject(KVObject* object);
    void WriteMovie(KVArchive& ar);
    void WriteBody(KVArchive& ar);
    bool Finish(bool result);

    uint32_t m_inputSize = 0;
    uint32_t m_declaredLength = 0;
    uint16_t m_version = 0;
    bool m_selfDelete = false;
    KVRenderSpriteDef* m_target = nullptr;
    KVRenderDictionary* m_dictionary = nullptr;
    int32_t m_level = -1;
    uint32_t m_frameCount = 0;
    uint32_t m_frameRate = 0;
    KVRenderer* m_renderer = nullptr;
    bool m_endSeen = false;
    uint32_t m_backgroundColor = 0xFFFFFFFF;
    uint16_t m_maxRecursionDepth = 0;
    uint16_t m_scriptTimeoutSeconds = 0;
    KVRect m_frameRect;
    bool m_success = false;
    bool m_compress = false;
    KVString m_outputFolder;
};

// An empty movie to load into: a dictionary holding a root sprite, both keeping undo. `root`, when
// given, receives the sprite.
KVRef<KVRenderDictionary> CreateMovieDictionary(KVRenderSpriteDef** root = nullptr);
