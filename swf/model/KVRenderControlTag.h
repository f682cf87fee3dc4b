// The base of every control tag kept in a timeline frame.
#pragma once

#include <cstdint>

#include "core/collections/KVPlainList.h"
#include "core/string/KVString.h"
#include "core/undo/KVUndoObject.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderTagCode.h"

class KVRenderActionMovieClip;
class KVRenderDictionary;

// Character ids a tag uses, as a stack.
using KVRenderIdList = KVPlainList<int32_t>;

class KVRenderControlTag : public KVUndoObject {
    KV_DECLARE_RUNTIME_CLASS(KVRenderControlTag)
public:
    KVRenderControlTag() = default;
    explicit KVRenderControlTag(uint16_t code) : m_code(code) {}
    KVRenderControlTag(const KVRenderControlTag& other) : KVUndoObject(other), m_code(other.m_code) {}
    KVRenderControlTag& operator=(const KVRenderControlTag&) = delete;
    ~KVRenderControlTag() override;

    // The code word once set, so that a record is written back under the code it was read with.
    uint32_t GetClassID() const override;
    void ApplyUndo(KVUndoData& record) override;

    // A new, undo-enabled copy.
    virtual KVRenderControlTag* Clone() const = 0;
    // Runs the tag on the clip when its frame is reached; true when handled.
    virtual bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) = 0;
    virtual void RemapCharacterIds(const KVRenderIdMap& idMap) { (void)idMap; }
    virtual void ReplaceNamePrefix(const KVString& ignored, const KVString& replacement)
    {
        (void)ignored;
        (void)replacement;
    }
    // Pushes the character ids the tag uses.
    virtual void CollectDependencies(KVRenderDictionary* dictionary, KVRenderIdList& ids)
    {
        (void)dictionary;
        (void)ids;
    }

    uint16_t GetCode() const { return m_code; }
    void SetCode(uint16_t code) { m_code = code; }

protected:
    // Takes the code word from the record header being read (classes with several codes).
    void TakeCodeFromRecord(KVArchive& ar);

private:
    uint16_t m_code = kTagNone;
};

// The id through the map when present; otherwise unchanged.
int32_t RemapId(const KVRenderIdMap& idMap, int32_t id);
